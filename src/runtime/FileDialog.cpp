/*
 * Fills an OPENFILENAMEW from the request, lets comdlg32's open or save function run the dialog,
 * and returns the path it left in a local buffer.
 */
#include "runtime/FileDialog.h"

#include "runtime/SystemLibrary.h"


#include <vector>

namespace tvx {

std::optional<std::wstring> AskFileName(const FileDialogRequest& request) {
    static const auto getOpenFileName =
        SystemFunction<decltype(&::GetOpenFileNameW)>(L"comdlg32.dll", "GetOpenFileNameW");
    static const auto getSaveFileName =
        SystemFunction<decltype(&::GetSaveFileNameW)>(L"comdlg32.dll", "GetSaveFileNameW");
    const auto ask = request.save ? getSaveFileName : getOpenFileName;
    if (!ask) return std::nullopt;

    // The dialog reads the initial name from this buffer and writes the chosen path over it. copy
    // adds no terminator: a longer name is cut to 1023 characters, and the zero fill ends it.
    std::vector<wchar_t> file(1024, L'\0');
    request.initialName.copy(file.data(), file.size() - 1);
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof(ofn);
    ofn.hwndOwner = request.owner;
    ofn.lpstrFilter = request.filter;
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = file.data();
    ofn.nMaxFile = static_cast<DWORD>(file.size() - 1);
    ofn.lpstrDefExt = request.defaultExtension;
    ofn.lpstrTitle = request.title;
    ofn.Flags = OFN_LONGNAMES | OFN_NOCHANGEDIR | request.flags;
    if (!ask(&ofn)) return std::nullopt;
    return std::wstring(file.data());
}

}  // namespace tvx
