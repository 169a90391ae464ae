#include "app/SingleInstance.h"

namespace tvx {

UINT ShowRunningCopyMessage() {
    static const UINT message = ::RegisterWindowMessageW(L"Solmira-Tolvenix-ShowRunningCopy");
    return message;
}

bool AnotherCopyHoldsMutex(HANDLE created, DWORD error) {
    // A mutex that cannot be made at all for another reason stops nobody: better two copies than none.
    return created ? error == ERROR_ALREADY_EXISTS : error == ERROR_ACCESS_DENIED;
}

SingleInstance::SingleInstance() {
    HANDLE mutex = ::CreateMutexW(nullptr, FALSE, kOneCopyMutexName);
    const DWORD error = ::GetLastError();
    mutex_.reset(mutex);
    first_ = !AnotherCopyHoldsMutex(mutex, error);
}

bool SingleInstance::ShowRunningCopy(const wchar_t* mainWindowClass) {
    for (int waited = 0; waited <= 5000; waited += 50) {
        if (HWND main = ::FindWindowW(mainWindowClass, nullptr)) {
            DWORD pid = 0;
            ::GetWindowThreadProcessId(main, &pid);
            // This process was started by the user and may pass the foreground on.
            ::AllowSetForegroundWindow(pid);
            // An elevated copy refuses it unless its window allows it (LowerLevelMessages).
            return ::PostMessageW(main, ShowRunningCopyMessage(), 0, 0) != FALSE;
        }
        ::Sleep(50);
    }
    return false;
}

}  // namespace tvx
