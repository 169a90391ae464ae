#include "runtime/SystemLibrary.h"

#include "runtime/Path.h"

#include <string>

namespace tvx {

bool RestrictDllSearchToSystemFolder() {
    using SetDefaultDllDirectoriesFn = BOOL(WINAPI*)(DWORD);
    const auto restrict = LoadedFunction<SetDefaultDllDirectoriesFn>(L"kernel32.dll", "SetDefaultDllDirectories");
    return restrict && restrict(LOAD_LIBRARY_SEARCH_SYSTEM32);
}

FARPROC SystemProcAddress(const wchar_t* dll, const char* name) {
    // By its full path in the system folder: a DLL of that name beside the program or in the
    // current folder is never taken instead.
    wchar_t folder[MAX_PATH];
    UINT n = ::GetSystemDirectoryW(folder, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return nullptr;
    std::wstring path = JoinPath(std::wstring(folder, n), dll);
    HMODULE module = ::LoadLibraryW(path.c_str());
    return module ? ::GetProcAddress(module, name) : nullptr;
}

}  // namespace tvx
