#include "runtime/SystemActions.h"

#include "runtime/Handles.h"

#include <shellapi.h>

namespace tvx {
namespace {

// Newer Windows refuses ExitWindowsEx to a process that has not enabled the shutdown privilege.
void EnableShutdownPrivilege() {
    HANDLE opened = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &opened)) return;
    UniqueKernelHandle token(opened);
    TOKEN_PRIVILEGES tp{};
    if (::LookupPrivilegeValueW(nullptr, SE_SHUTDOWN_NAME, &tp.Privileges[0].Luid)) {
        tp.PrivilegeCount = 1;
        tp.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
        ::AdjustTokenPrivileges(token.get(), FALSE, &tp, 0, nullptr, nullptr);
    }
}

// The launched program is started by a press in another program: without this the system keeps it
// behind the window the user was working in.
void AllowLaunchedToComeToFront() { ::AllowSetForegroundWindow(ASFW_ANY); }

class RealSystemActions final : public ISystemActions {
public:
    INT_PTR Execute(HWND owner, const wchar_t* verb, const std::wstring& file, const wchar_t* parameters,
                         const wchar_t* directory, int showCode) override {
        return reinterpret_cast<INT_PTR>(::ShellExecuteW(owner, verb, file.c_str(), parameters, directory, showCode));
    }
    DWORD Launch(HWND owner, const std::wstring& verb, const std::wstring& file, const std::wstring& parameters,
                 const std::wstring& directory, int showCode) override {
        AllowLaunchedToComeToFront();
        SHELLEXECUTEINFOW info{};
        info.cbSize = sizeof(info);
        // NOASYNC: the call may come from a launch thread, which ends right after it (the shell's
        // documentation asks for the flag then).
        info.fMask = SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC;
        info.hwnd = owner;
        info.lpVerb = verb.c_str();
        info.lpFile = file.c_str();
        info.lpParameters = parameters.empty() ? nullptr : parameters.c_str();
        info.lpDirectory = directory.empty() ? nullptr : directory.c_str();
        info.nShow = showCode;
        if (::ShellExecuteExW(&info)) return 0;
        DWORD error = ::GetLastError();
        if (error != ERROR_SUCCESS) return error;
        // Some shells leave only the old-style code in hInstApp.
        auto code = static_cast<DWORD>(reinterpret_cast<INT_PTR>(info.hInstApp));
        if (code == SE_ERR_NOASSOC) return ERROR_NO_ASSOCIATION;
        return code != 0 && code <= 32 ? code : ERROR_GEN_FAILURE;
    }
    DWORD StartProgram(const std::wstring& file, const std::wstring& parameters, const std::wstring& directory,
                       int showCode) override {
        AllowLaunchedToComeToFront();
        std::wstring commandLine = L"\"" + file + L"\"" + (parameters.empty() ? L"" : L" " + parameters);
        STARTUPINFOW startup = StartupInfoFor(showCode);
        PROCESS_INFORMATION started{};
        if (!::CreateProcessW(file.c_str(), commandLine.data(), nullptr, nullptr, FALSE, CREATE_NEW_CONSOLE, nullptr,
                              directory.empty() ? nullptr : directory.c_str(), &startup, &started))
            return ::GetLastError();
        UniqueKernelHandle thread(started.hThread), process(started.hProcess);
        return 0;
    }
    Elevation ElevationOfProcessAndShell() override { return CurrentElevation(); }
    bool StartAtShellLevel(const std::wstring& file, const std::wstring& parameters, const std::wstring& directory,
                           int showCode) override {
        AllowLaunchedToComeToFront();
        return StartThroughDesktopShell(file, parameters, directory, showCode);
    }
    DWORD EndSession(UINT flags, DWORD reason) override {
        EnableShutdownPrivilege();
        if (::ExitWindowsEx(flags, reason)) return 0;
        const DWORD error = ::GetLastError();
        return error != 0 ? error : ERROR_GEN_FAILURE;
    }
    void About(HWND owner, const std::wstring& app, const std::wstring& otherStuff, HICON icon) override {
        ::ShellAboutW(owner, app.c_str(), otherStuff.c_str(), icon);
    }
};

// Never destroyed: a launch thread may still use it while the program ends.
ISystemActions& RealActions() {
    static auto* real = new RealSystemActions;
    return *real;
}
ISystemActions* g_current = nullptr;

}  // namespace

STARTUPINFOW StartupInfoFor(int showCode) {
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    if (showCode != SW_SHOWDEFAULT) {
        startup.dwFlags = STARTF_USESHOWWINDOW;
        startup.wShowWindow = static_cast<WORD>(showCode);
    }
    return startup;
}

ISystemActions& SystemActions() { return g_current ? *g_current : RealActions(); }
void SetSystemActions(ISystemActions* actions) { g_current = actions; }

}  // namespace tvx
