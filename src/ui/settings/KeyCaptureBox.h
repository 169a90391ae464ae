#pragma once
// The key boxes of the settings dialog. A key box is a locked text box that takes the key pressed
// in it, with the modifier keys held, instead of text; CaptureKey decides what such a press does to
// its row.

#include <windows.h>

#include <string>

namespace tvx {

inline const wchar_t kRefusedKeyText[] = L"不是许可的键";

// The two kinds of rows with a key box. A program slot's box shows the key's name and refuses keys
// without one; a fixed hotkey's box shows the key code and takes every key.
enum class HotkeyRowKind { ProgramSlot, FixedHotkey };

// What a key pressed in a key box does to its row.
struct KeyCapture {
    enum Outcome {
        Captured,            // the row takes modifierChoice and keyCode
        Ignored,             // a modifier key alone: the first half of a combination, not a key
        DialogKey,           // a key of the dialog (IsDialogKey): the row stays as it is
        Refused,             // a key the row cannot take; message tells the user
        UnmatchedModifiers,  // the modifiers held match no choice of the row's list; message tells them
    };
    Outcome outcome = Ignored;
    int modifierChoice = -1;
    int keyCode = 0;
    std::wstring message;
};

// Esc and Enter pressed alone, Alt+F4 and Alt+Space: keys that do in a key box what they do
// everywhere in the dialog (close it, apply, close it, open its system menu), never captured.
bool IsDialogKey(int keyCode, UINT modifiers);

// A key pressed with modifiers (MOD_ALT, MOD_CONTROL, MOD_SHIFT, MOD_WIN) sets the row's modifier
// choice and key together; a key alone keeps the row's currentChoice. Shift, Ctrl, Alt and the
// Windows keys on their own change nothing, nor do the dialog's keys (IsDialogKey).
KeyCapture CaptureKey(int keyCode, UINT modifiers, HotkeyRowKind row, int currentChoice);

// A key-down in a key box, sent to the window the box reports to: wParam is the box's id,
// LOWORD(lParam) the key code and HIWORD(lParam) the modifiers held. Sent rather than handled in
// the box, so that the receiver's own message handling (a close waits for it) covers the capture.
constexpr UINT kKeyPressedMessage = WM_APP + 1;

// Creates a disabled key box with this id on parent, reporting its keys to receiver. Tab and
// Shift+Tab still move the focus on and the dialog's keys (IsDialogKey) act on the dialog; every other
// key, the arrows included, is captured. The box shows no caret. The box has no input-method context: with a Chinese input method on, a letter reaches
// the capture instead of a composition window.
HWND CreateKeyCaptureBox(HWND parent, const RECT& bounds, int id, HFONT font, HWND receiver);

}  // namespace tvx
