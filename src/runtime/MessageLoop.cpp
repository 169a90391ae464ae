#include "runtime/MessageLoop.h"


#include <algorithm>
#include <vector>

namespace tvx {
namespace {
struct ModelessDialog {
    HWND dialog;
    DialogKeyFilter filter;
};
std::vector<ModelessDialog> g_dialogs;
bool g_quitRequested = false;
int g_quitCode = 0;
UINT_PTR g_wakeTimer = 0;
constexpr UINT kWakeIntervalMs = 50;

// Does nothing: its WM_TIMER is what makes a waiting GetMessageW return, so that the loop reads
// the quit flag.
void CALLBACK WakeLoop(HWND, UINT, UINT_PTR, DWORD) {}

bool ToDialog(MSG& msg) {
    for (const ModelessDialog& d : g_dialogs) {
        if (!::IsWindow(d.dialog) || (d.dialog != msg.hwnd && !::IsChild(d.dialog, msg.hwnd))) continue;
        if ((d.filter && d.filter(d.dialog, msg)) || ::IsDialogMessageW(d.dialog, &msg)) return true;
    }
    return false;
}
}  // namespace

void AddModelessDialog(HWND dialog, DialogKeyFilter filter) {
    auto known = std::find_if(g_dialogs.begin(), g_dialogs.end(), [dialog](const ModelessDialog& d) { return d.dialog == dialog; });
    if (known == g_dialogs.end())
        g_dialogs.push_back({dialog, filter});
    else
        known->filter = filter;
}

void RemoveModelessDialog(HWND dialog) {
    std::erase_if(g_dialogs, [dialog](const ModelessDialog& d) { return d.dialog == dialog; });
}

void QuitMessageLoop(int code) {
    g_quitRequested = true;
    g_quitCode = code;
    ::PostQuitMessage(code);
    if (!g_wakeTimer) g_wakeTimer = ::SetTimer(nullptr, 0, kWakeIntervalMs, WakeLoop);
}

bool QuitRequested() { return g_quitRequested; }

int RunMessageLoop() {
    MSG msg{};
    BOOL got;
    // A nested loop runs inside a dispatch below or inside GetMessageW itself (a popup opened from a
    // keyboard hook); either way the flag is read at the next message, which the wake timer brings.
    while (!g_quitRequested && (got = ::GetMessageW(&msg, nullptr, 0, 0)) != 0) {
        if (got == -1) return -1;
        if (ToDialog(msg)) continue;
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    if (g_wakeTimer) ::KillTimer(nullptr, g_wakeTimer);
    g_wakeTimer = 0;
    return g_quitRequested ? g_quitCode : static_cast<int>(msg.wParam);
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
