#pragma once
// Everything the program does that acts on the system outside its own windows (starting programs,
// opening documents and addresses, ending the Windows session, the about box) goes through this
// seam, so tests record the calls instead of acting.

#include "runtime/DesktopShell.h"

#include <windows.h>

#include <string>

namespace tvx {

// ERROR_ELEVATION_REQUIRED: the program asks to run as administrator (the mingw-w64 headers lack it).
constexpr DWORD kErrorElevationRequired = 740;

class ISystemActions {
public:
    virtual ~ISystemActions() = default;
    // ShellExecuteW; verb, parameters and directory may be null. Returns the call's result.
    virtual INT_PTR Execute(HWND owner, const wchar_t* verb, const std::wstring& file, const wchar_t* parameters,
                                 const wchar_t* directory, int showCode) = 0;
    // Starts a program or opens a document as Explorer does: the started program may come to the
    // front and the shell shows no error box of its own (SEE_MASK_FLAG_NO_UI). verb is "open" or
    // "runas" (as administrator); parameters go to the program as they stand (empty: none); it
    // starts in directory (empty: the system's choice). Returns once the shell has done its part
    // (SEE_MASK_NOASYNC: a launch thread ends right after). Returns 0, or the system's error code
    // (ERROR_CANCELLED when the user declined the elevation prompt).
    virtual DWORD Launch(HWND owner, const std::wstring& verb, const std::wstring& file,
                         const std::wstring& parameters, const std::wstring& directory, int showCode) = 0;
    // Starts the program file (a full path) with CreateProcessW as the shell starts a program for
    // "open": the command line is the path in quotes, then a space and the parameters as they stand
    // (empty: none); a console program gets a console of its own; it starts in directory (empty:
    // this program's current folder) in the window state showCode, and may come to the front.
    // Returns 0, or the system's error code (kErrorElevationRequired for a program that asks to run
    // as administrator).
    virtual DWORD StartProgram(const std::wstring& file, const std::wstring& parameters, const std::wstring& directory,
                               int showCode) = 0;
    // Whether this process and the desktop shell run elevated (CurrentElevation).
    virtual Elevation ElevationOfProcessAndShell() = 0;
    // Starts a program or opens a document with "open" through the desktop shell's own process, so
    // at the user's normal level when this process runs elevated and the shell does not
    // (StartThroughDesktopShell; COM must be ready on this thread). False when that way failed.
    virtual bool StartAtShellLevel(const std::wstring& file, const std::wstring& parameters,
                                   const std::wstring& directory, int showCode) = 0;
    // ExitWindowsEx(flags, reason) with the shutdown privilege taken first. Returns 0 when the
    // system took the request, else the system's error code.
    virtual DWORD EndSession(UINT flags, DWORD reason) = 0;
    // ShellAboutW.
    virtual void About(HWND owner, const std::wstring& app, const std::wstring& otherStuff, HICON icon) = 0;
};

// The STARTUPINFO of a direct start in the window state showCode. SW_SHOWDEFAULT, which the
// documentation excludes there, leaves STARTF_USESHOWWINDOW off: the program takes its default state.
STARTUPINFOW StartupInfoFor(int showCode);

ISystemActions& SystemActions();
// Replaces the actions (tests); nullptr puts the real ones back.
void SetSystemActions(ISystemActions* actions);

}  // namespace tvx
