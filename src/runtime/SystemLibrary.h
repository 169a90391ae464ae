#pragma once
// Functions of system DLLs that the start does not need: the DLL is loaded from the system folder
// at the first call that asks for it, not at start, and stays loaded.

#include <windows.h>

namespace tvx {

// From now on a DLL loaded by name, and the dependencies of every DLL the process loads, come from
// the system folder only, never from the program's folder or the current one (Microsoft's guidance
// against DLL preloading): SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32), looked up at run
// time (Windows 7 has it with its update KB2533623). False where the system lacks it.
bool RestrictDllSearchToSystemFolder();

// The address of name in the system DLL dll; null when the DLL or the function is missing.
FARPROC SystemProcAddress(const wchar_t* dll, const char* name);

// The same, typed: SystemFunction<decltype(&GetOpenFileNameW)>(L"comdlg32.dll", "GetOpenFileNameW").
template <typename Fn>
Fn SystemFunction(const wchar_t* dll, const char* name) {
    // Through the generic function pointer type, which converts to any other without a warning.
    return reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(SystemProcAddress(dll, name)));
}

// A function of a DLL the program has loaded already, typed as SystemFunction's, or null: for the
// calls newer systems have and older ones lack. The module loaded is the one asked: comctl32 is
// the version 6 the manifest asks for, which a load by the system folder's path would not give.
template <typename Fn>
Fn LoadedFunction(const wchar_t* module, const char* name) {
    HMODULE loaded = ::GetModuleHandleW(module);
    FARPROC proc = loaded ? ::GetProcAddress(loaded, name) : nullptr;
    return reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(proc));
}

}  // namespace tvx
