#include "ui/settings/KeyCaptureBox.h"

#include "app/SettingsKeys.h"
#include "hotkeys/HotkeyIds.h"
#include "hotkeys/KeyName.h"
#include "runtime/Boundary.h"
#include "runtime/Window.h"

#include <commctrl.h>
#include <imm.h>

#include <utility>

namespace tvx {
namespace {

// Shift, Ctrl, Alt and the Windows keys on their own: the first half of a combination such as
// Shift+A, not a key.
bool IsModifierKey(int code) {
    return (code >= VK_SHIFT && code <= VK_MENU) || (code >= VK_LSHIFT && code <= VK_RMENU) || code == VK_LWIN ||
           code == VK_RWIN;
}

// The modifier list of a kind of row: what each choice means, and how it reads.
int ModifierFlagsOf(HotkeyRowKind row, int choice) {
    return row == HotkeyRowKind::ProgramSlot ? SlotModifierFlagsOf(choice) : FixedModifierFlagsOf(choice);
}
const std::array<const wchar_t*, kModifierChoices>& ModifierNames(HotkeyRowKind row) {
    return row == HotkeyRowKind::ProgramSlot ? kSlotModifierNames : kFixedModifierNames;
}

// The choice of the row's modifier list whose flags are exactly these, or -1.
int ChoiceFor(HotkeyRowKind row, UINT modifiers) {
    for (int c = 0; c < kModifierChoices; ++c)
        if (ModifierFlagsOf(row, c) == static_cast<int>(modifiers)) return c;
    return -1;
}

// Told when the modifiers held with a key match none of the list's choices: the combination pressed
// ("Ctrl+Shift+K"), then the choices one per line.
std::wstring NoSuchChoiceText(HotkeyRowKind row, UINT modifiers, int keyCode) {
    std::wstring pressed;
    const std::pair<UINT, const wchar_t*> parts[] = {
        {MOD_ALT, L"Alt+"}, {MOD_CONTROL, L"Ctrl+"}, {MOD_SHIFT, L"Shift+"}, {MOD_WIN, L"Win+"}};
    for (const auto& part : parts)
        if (modifiers & part.first) pressed += part.second;
    const std::wstring name = KeyName(keyCode);
    pressed += name == kUnknownKeyName ? std::to_wstring(keyCode) : name;
    std::wstring text = L"按下的前缀键组合（" + pressed + L"）不在可选之列，没有改动。可选的前缀：";
    for (const wchar_t* choice : ModifierNames(row)) text += std::wstring(L"\r\n") + choice;
    return text;
}

// The modifier keys held now, as this thread's input has them.
UINT HeldModifiers() {
    UINT held = 0;
    if (::GetKeyState(VK_MENU) < 0) held |= MOD_ALT;
    if (::GetKeyState(VK_CONTROL) < 0) held |= MOD_CONTROL;
    if (::GetKeyState(VK_SHIFT) < 0) held |= MOD_SHIFT;
    if (::GetKeyState(VK_LWIN) < 0 || ::GetKeyState(VK_RWIN) < 0) held |= MOD_WIN;
    return held;
}

// Tab and Shift+Tab move on, as in every dialog; with Ctrl or Alt they are keys like others.
bool MovesFocus(WPARAM key) { return key == VK_TAB && (HeldModifiers() & (MOD_CONTROL | MOD_ALT)) == 0; }

// Whether a key-down is one the key box leaves to the dialog (IsDialogKey), with the modifiers held now.
bool IsDialogKeyHeldNow(WPARAM key) { return IsDialogKey(static_cast<int>(key & 0xFFFF), HeldModifiers()); }

// The key box's subclass; ref is the window that receives the keys.
LRESULT CALLBACK KeyBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR id, DWORD_PTR ref) {
    return Guarded(L"KeyCaptureBox::KeyBoxProc", [&]() -> LRESULT {
        switch (msg) {
            case WM_GETDLGCODE: {
                // The arrows and every other key belong to the capture; Tab and Shift+Tab, and the
                // dialog's keys (IsDialogKey), are left to the dialog (it moves the focus on, closes,
                // applies or opens its system menu).
                auto* key = reinterpret_cast<const MSG*>(lParam);
                const bool keyDown = key && (key->message == WM_KEYDOWN || key->message == WM_SYSKEYDOWN);
                if (keyDown && (MovesFocus(key->wParam) || IsDialogKeyHeldNow(key->wParam)))
                    return ::DefSubclassProc(hwnd, msg, wParam, lParam) & ~(DLGC_WANTALLKEYS | DLGC_WANTTAB);
                return ::DefSubclassProc(hwnd, msg, wParam, lParam) | DLGC_WANTALLKEYS | DLGC_WANTARROWS |
                       DLGC_WANTTAB | DLGC_WANTCHARS;
            }
            case WM_KEYDOWN:
            case WM_SYSKEYDOWN:
                if (MovesFocus(wParam)) return 0;  // not a key to capture, wherever it came from
                if (IsDialogKeyHeldNow(wParam)) break;  // Alt+F4 closes the dialog
                return ::SendMessageW(reinterpret_cast<HWND>(ref), kKeyPressedMessage, static_cast<WPARAM>(id),
                                      MAKELPARAM(wParam & 0xFFFF, HeldModifiers()));
            case WM_SYSCHAR:
                if (IsDialogKeyHeldNow(VK_SPACE) && wParam == L' ') break;  // Alt+Space opens the system menu
                return 0;
            case WM_CHAR:
            case WM_DEADCHAR:
            case WM_SYSDEADCHAR:
            case WM_SYSKEYUP:  // releasing Alt or F10 would otherwise open the window menu
                return 0;
            case WM_SETFOCUS: {
                // A key box shows its key, not a caret over the key's first stroke.
                const LRESULT result = ::DefSubclassProc(hwnd, msg, wParam, lParam);
                ::DestroyCaret();
                return result;
            }
            case WM_NCDESTROY:
                ::RemoveWindowSubclass(hwnd, &KeyBoxProc, id);
                break;
            default:
                break;
        }
        return ::DefSubclassProc(hwnd, msg, wParam, lParam);
    }, [] { return LRESULT{0}; });
}

}  // namespace

bool IsDialogKey(int keyCode, UINT modifiers) {
    if (modifiers == 0) return keyCode == VK_ESCAPE || keyCode == VK_RETURN;
    return modifiers == MOD_ALT && (keyCode == VK_F4 || keyCode == VK_SPACE);
}

KeyCapture CaptureKey(int keyCode, UINT modifiers, HotkeyRowKind row, int currentChoice) {
    KeyCapture capture;
    if (IsModifierKey(keyCode)) return capture;
    if (IsDialogKey(keyCode, modifiers)) {
        capture.outcome = KeyCapture::DialogKey;
        return capture;
    }
    const int choice = modifiers ? ChoiceFor(row, modifiers) : currentChoice;
    if (choice < 0 && modifiers) {
        capture.outcome = KeyCapture::UnmatchedModifiers;
        capture.message = NoSuchChoiceText(row, modifiers, keyCode);
        return capture;
    }
    if (row == HotkeyRowKind::ProgramSlot && KeyName(keyCode) == kUnknownKeyName) {
        capture.outcome = KeyCapture::Refused;
        capture.message = kRefusedKeyText;
        return capture;
    }
    capture.outcome = KeyCapture::Captured;
    capture.modifierChoice = choice;
    capture.keyCode = keyCode;
    return capture;
}

HWND CreateKeyCaptureBox(HWND parent, const RECT& bounds, int id, HFONT font, HWND receiver) {
    HWND box = CreateControl({.parent = parent,
                              .className = WC_EDITW,
                              .style = ES_READONLY | ES_CENTER | WS_TABSTOP | WS_DISABLED,
                              .exStyle = WS_EX_CLIENTEDGE,
                              .bounds = bounds,
                              .id = id,
                              .font = font});
    ::ImmAssociateContext(box, nullptr);
    ::SetWindowSubclass(box, &KeyBoxProc, static_cast<UINT_PTR>(id), reinterpret_cast<DWORD_PTR>(receiver));
    return box;
}

}  // namespace tvx
