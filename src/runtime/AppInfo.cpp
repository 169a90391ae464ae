#include "runtime/AppInfo.h"

#include "runtime/Path.h"

#include <windows.h>

#include <vector>

namespace tvx {

std::wstring ExecutablePath() {
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        DWORD n = ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0) return {};
        if (n < buffer.size()) return std::wstring(buffer.data(), n);
        buffer.resize(buffer.size() * 2);
    }
}

std::wstring ProgramDirectory() {
    // The system gives the executable's full path, so it always names a folder.
    return FolderOf(ExecutablePath());
}

std::wstring ExecutableName() {
    std::wstring name = FileNameOf(ExecutablePath());
    size_t dot = name.find_last_of(L'.');
    if (dot != std::wstring::npos) name.resize(dot);
    return name;
}

}  // namespace tvx
