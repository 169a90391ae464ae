#include "runtime/MessageLoop.h"

#include "runtime/Boundary.h"

#include <algorithm>
#include <vector>

namespace tvx {
namespace {
std::vector<HWND> g_dialogs;
bool g_quitRequested = false;
int g_quitCode = 0;
UINT_PTR g_quitTimer = 0;
constexpr UINT kQuitRepeatMs = 50;

void CALLBACK PostQuitAgain(HWND, UINT, UINT_PTR, DWORD) {
    Guarded(L"MessageLoop PostQuitAgain", [] { ::PostQuitMessage(g_quitCode); }, [] {});
}

bool ToDialog(MSG& msg) {
    for (HWND dialog : g_dialogs) {
        if (::IsWindow(dialog) && (dialog == msg.hwnd || ::IsChild(dialog, msg.hwnd)) && ::IsDialogMessageW(dialog, &msg))
            return true;
    }
    return false;
}
}  // namespace

void AddModelessDialog(HWND dialog) {
    if (std::find(g_dialogs.begin(), g_dialogs.end(), dialog) == g_dialogs.end()) g_dialogs.push_back(dialog);
}

void RemoveModelessDialog(HWND dialog) {
    g_dialogs.erase(std::remove(g_dialogs.begin(), g_dialogs.end(), dialog), g_dialogs.end());
}

void QuitMessageLoop(int code) {
    g_quitRequested = true;
    g_quitCode = code;
    ::PostQuitMessage(code);
    if (!g_quitTimer) g_quitTimer = ::SetTimer(nullptr, 0, kQuitRepeatMs, PostQuitAgain);
}

bool QuitRequested() { return g_quitRequested; }

int RunMessageLoop() {
    MSG msg;
    BOOL got;
    while ((got = ::GetMessageW(&msg, nullptr, 0, 0)) != 0) {
        if (got == -1) return -1;
        if (ToDialog(msg)) continue;
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    if (g_quitTimer) ::KillTimer(nullptr, g_quitTimer);
    g_quitTimer = 0;
    return static_cast<int>(msg.wParam);
}

void DoEvents() {
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
        if (ToDialog(msg)) continue;
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

}  // namespace tvx
