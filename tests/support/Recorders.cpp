#include "support/Recorders.h"

namespace tvx::test {

int RecordingMessageBoxes::Show(HWND, const std::wstring& text, const std::wstring& title, UINT style) {
    shown.push_back({text, title, style});
    if (duringShow) {
        auto during = std::move(duringShow);  // once, and a nested box may set its own
        duringShow = nullptr;
        during();
    }
    if (answers.empty()) return defaultAnswer;
    int answer = answers.front();
    answers.pop_front();
    return answer;
}

std::vector<std::wstring> RecordingMessageBoxes::Texts() const {
    std::vector<std::wstring> texts;
    for (const auto& box : shown) texts.push_back(box.text);
    return texts;
}

INT_PTR RecordingSystemActions::Execute(HWND owner, const wchar_t* verb, const std::wstring& file,
                                             const wchar_t* parameters, const wchar_t* directory, int showCode) {
    shell.push_back({owner, verb ? verb : L"", file, parameters ? parameters : L"", directory ? directory : L"",
                     verb != nullptr, parameters != nullptr, directory != nullptr, showCode});
    return shellResult;
}

DWORD RecordingSystemActions::Launch(HWND owner, const std::wstring& verb, const std::wstring& file,
                                     const std::wstring& parameters, const std::wstring& directory, int showCode) {
    shell.push_back({owner, verb, file, parameters, directory, true, !parameters.empty(), !directory.empty(), showCode});
    if (launchErrors.empty()) return launchError;
    const DWORD error = launchErrors.front();
    launchErrors.pop_front();
    return error;
}

DWORD RecordingSystemActions::StartProgram(const std::wstring& file, const std::wstring& parameters,
                                           const std::wstring& directory, int showCode) {
    shell.push_back(
        {nullptr, L"open", file, parameters, directory, true, !parameters.empty(), !directory.empty(), showCode, true});
    return startError;
}

}  // namespace tvx::test
