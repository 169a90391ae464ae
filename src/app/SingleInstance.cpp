#include "app/SingleInstance.h"

namespace tvx {
namespace {

// "Local\": the namespace of this logon session, so other users' copies do not count.
constexpr wchar_t kMutexName[] = L"Local\\Solmira-Tolvenix-TrayProgram";

}  // namespace

UINT ShowRunningCopyMessage() {
    static const UINT message = ::RegisterWindowMessageW(L"Solmira-Tolvenix-ShowRunningCopy");
    return message;
}

SingleInstance::SingleInstance() {
    HANDLE mutex = ::CreateMutexW(nullptr, FALSE, kMutexName);
    const DWORD error = ::GetLastError();
    mutex_.reset(mutex);
    // A mutex that cannot be made at all stops nobody: better two copies than none.
    first_ = !(mutex_ && error == ERROR_ALREADY_EXISTS);
}

bool SingleInstance::ShowRunningCopy(const wchar_t* mainWindowClass) {
    for (int waited = 0; waited <= 5000; waited += 50) {
        if (HWND main = ::FindWindowW(mainWindowClass, nullptr)) {
            DWORD pid = 0;
            ::GetWindowThreadProcessId(main, &pid);
            // This process was started by the user and may pass the foreground on.
            ::AllowSetForegroundWindow(pid);
            ::PostMessageW(main, ShowRunningCopyMessage(), 0, 0);
            return true;
        }
        ::Sleep(50);
    }
    return false;
}

}  // namespace tvx
