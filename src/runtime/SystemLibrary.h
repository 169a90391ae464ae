#pragma once
// Functions of system DLLs that the start does not need: the DLL is loaded from the system folder
// at the first call that asks for it, not at start, and stays loaded.

#include <windows.h>

namespace tvx {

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
