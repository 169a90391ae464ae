#include "hotkeys/MainWindowProc.h"

#include "app/ProgramState.h"
#include "hotkeys/Actions.h"
#include "hotkeys/HotkeyIds.h"
#include "hotkeys/RepeatGuard.h"
#include "runtime/Boundary.h"

namespace tvx {
namespace {

TrayIconHandlers g_tray;

void Handle(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_HOTKEY) {
        // On x86-64 the id arrives sign-extended; its low 32 bits are the id.
        int32_t id = static_cast<int32_t>(static_cast<uint32_t>(wParam));
        HotkeyTarget target = ClassifyHotkeyId(id);
        // A key repeat of a hotkey still held down is no new press (lParam's high word is the key).
        if (target.kind != HotkeyTarget::None && !AdmitHotkeyPress(id, HIWORD(lParam), static_cast<DWORD>(::GetMessageTime())))
            return;
        if (target.kind == HotkeyTarget::Slot && SlotEnabled[target.index]) LaunchSlot(target.index);
        else if (target.kind == HotkeyTarget::Fixed && FixedEnabled[target.index]) RunFixedHotkey(target.index);
    } else if (msg == kTrayCallbackMessage) {
        if (lParam == WM_RBUTTONDOWN) {
            if (g_tray.showTrayMenu) g_tray.showTrayMenu();
        } else if (lParam == WM_LBUTTONDBLCLK) {
            if (g_tray.showMainWindow) g_tray.showMainWindow();
            ::SetForegroundWindow(MainWindowHandle);
        }
    }
}

}  // namespace

void SetTrayIconHandlers(const TrayIconHandlers& handlers) { g_tray = handlers; }

LRESULT CALLBACK MainWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // A failure ends the handling of this message without an action; the message still goes on.
    Guarded(L"MainWindowProc", [&] { Handle(msg, wParam, lParam); }, [] {});
    // A press or a menu may have ended the program meanwhile, and put the old procedure back.
    if (!PreviousWindowProc) return ::DefWindowProcW(hwnd, msg, wParam, lParam);
    return ::CallWindowProcW(PreviousWindowProc, hwnd, msg, wParam, lParam);
}

}  // namespace tvx
