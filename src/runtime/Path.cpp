/*
 * Joins and splits paths as plain text, without asking the file system whether they exist.
 */
#include "runtime/Path.h"

namespace tvx {

std::wstring JoinPath(std::wstring folder, std::wstring_view name) {
    if (!folder.empty() && folder.back() != L'\\') folder += L'\\';
    folder += name;
    return folder;
}

std::wstring FolderOf(const std::wstring& path) {
    const size_t slash = path.find_last_of(L"\\/");
    if (slash == std::wstring::npos || slash == 0) return {};
    std::wstring folder = path.substr(0, slash);
    // "C:\a.exe" is cut to "C:", which alone would mean the current folder of that drive, so the
    // backslash goes back on.
    if (folder.back() == L':') folder += L'\\';
    return folder;
}

std::wstring FileNameOf(const std::wstring& path) {
    const size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

bool HasExtension(std::wstring_view path, std::wstring_view extension) {
    if (path.size() < extension.size()) return false;
    std::wstring_view end = path.substr(path.size() - extension.size());
    for (size_t i = 0; i < end.size(); ++i) {
        wchar_t c = end[i];
        // Only A to Z are folded, whatever the locale; extension is compared as given, so a
        // capital in it would never match.
        if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
        if (c != extension[i]) return false;
    }
    return true;
}

bool IsShortcutPath(std::wstring_view path) { return HasExtension(path, L".lnk"); }

}  // namespace tvx
