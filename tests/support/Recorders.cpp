/*
 * Records what the program asks of message boxes, the shell and the notification area, and answers
 * from values a test sets beforehand. Launch, StartProgram and StartAtShellLevel build a ShellCall
 * for Record, which runs the test's hook, stores the call under a lock and picks the answer.
 * Notification calls differ: they still reach the shell, except adds told to fail.
 */
#include "support/Recorders.h"

#include "hotkeys/LaunchThread.h"
#include "support/Pump.h"

namespace tvx::test {

int RecordingMessageBoxes::Show(HWND, const std::wstring& text, const std::wstring& title, UINT style) {
    // Recorded before the hook runs, so the hook finds its own box last in shown. The answer is
    // picked after it, so the hook can still queue one.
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
    // A null pointer is stored as an empty string; the has flags keep null apart from empty.
    shell.push_back({owner, verb ? verb : L"", file, parameters ? parameters : L"", directory ? directory : L"",
                     verb != nullptr, parameters != nullptr, directory != nullptr, showCode});
    return shellResult;
}

bool WaitForLaunches(DWORD ms) {
    const bool ended = PumpUntil([] { return LaunchThreadsRunning() == 0; }, ms);
    PumpFor(0);
    return ended;
}

DWORD RecordingSystemActions::Record(ShellCall call) {
    if (duringLaunch) duringLaunch();
    call.thread = ::GetCurrentThreadId();
    // Taken after the hook, so a hook that waits does not block other launch threads here. Held
    // until the return, because shell.back() must still be this call.
    const std::lock_guard<std::mutex> held(lock_);
    shell.push_back(std::move(call));
    if (shell.back().atShellLevel) return shellLevelStarts ? 0 : ERROR_GEN_FAILURE;
    if (shell.back().direct) return startError;
    if (launchErrors.empty()) return launchError;
    // With launchErrors {5, 0} and launchError 2, successive launches answer 5, 0, 2.
    const DWORD error = launchErrors.front();
    launchErrors.pop_front();
    return error;
}

DWORD RecordingSystemActions::Launch(HWND owner, const std::wstring& verb, const std::wstring& file,
                                     const std::wstring& parameters, const std::wstring& directory, int showCode) {
    return Record({owner, verb, file, parameters, directory, true, !parameters.empty(), !directory.empty(), showCode});
}

DWORD RecordingSystemActions::StartProgram(const std::wstring& file, const std::wstring& parameters,
                                           const std::wstring& directory, int showCode) {
    return Record(
        {nullptr, L"open", file, parameters, directory, true, !parameters.empty(), !directory.empty(), showCode, true});
}

bool RecordingSystemActions::StartAtShellLevel(const std::wstring& file, const std::wstring& parameters,
                                               const std::wstring& directory, int showCode) {
    return Record({nullptr, L"open", file, parameters, directory, true, !parameters.empty(), !directory.empty(),
                   showCode, false, true}) == 0;
}

bool RecordingNotifyIcons::Notify(DWORD message, NOTIFYICONDATAW& data) {
    NotifyCall call{message, data.uFlags, data.hIcon, 0, data.uVersion, false};
    if (data.hIcon) {
        ICONINFO info{};
        if (::GetIconInfo(data.hIcon, &info)) {
            BITMAP bitmap{};
            // An icon without a color bitmap is measured by its mask, which has the same width.
            // GetIconInfo creates both bitmaps for the caller, who must delete them.
            if (::GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof(bitmap), &bitmap))
                call.iconSize = bitmap.bmWidth;
            if (info.hbmColor) ::DeleteObject(info.hbmColor);
            if (info.hbmMask) ::DeleteObject(info.hbmMask);
        }
    }
    // With failAdds 2, the first two adds are recorded as unanswered and the third reaches the
    // shell.
    if (message == NIM_ADD && failAdds > 0) {
        --failAdds;
    } else {
        call.answered = ::Shell_NotifyIconW(message, &data) != FALSE;
    }
    calls.push_back(call);
    return call.answered;
}

size_t RecordingNotifyIcons::Count(DWORD message) const {
    size_t n = 0;
    for (const auto& c : calls) n += c.message == message ? 1 : 0;
    return n;
}

}  // namespace tvx::test
