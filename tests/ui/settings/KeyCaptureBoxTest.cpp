/*
 * Checks what CaptureKey makes of a key pressed in a key box, given the key, the modifiers held,
 * the kind of row and the modifier choice the row has now. One test runs a table of presses and
 * compares outcome, choice and key; another sends modifier keys by themselves; the last pins the
 * wording of the messages. No window is opened, and the tests share nothing but two constants.
 */
#include "ui/settings/KeyCaptureBox.h"

#include <gtest/gtest.h>

#include <string>

namespace tvx {
namespace {

constexpr HotkeyRowKind kSlot = HotkeyRowKind::ProgramSlot, kFixed = HotkeyRowKind::FixedHotkey;

TEST(CaptureKey, DecidesWhatAKeyPressedInAKeyBoxDoesToItsRow) {
    // One press and its expected result. currentChoice matters when no modifier is held, because a
    // captured key then keeps it: K alone leaves 7 at 7. With modifiers held the combination
    // decides, so Shift+Win gives 8 although the row had 0.
    struct Case {
        const char* what;
        HotkeyRowKind row;
        int key;
        UINT modifiers;
        int currentChoice;
        KeyCapture::Outcome outcome;
        int choice;  // when captured
    };
    // Choices are positions from 0 in the row's list. The slots' list runs Alt, Ctrl, Shift, Win,
    // Alt+Shift, Alt+Ctrl, which makes Alt+Ctrl 5; the fixed list runs Alt, Shift, Ctrl, Win,
    // Alt+Ctrl, which makes it 4. Reordering a list changes these numbers and the message texts in
    // the last test.
    const Case cases[] = {
        {"a key alone keeps the slot's choice", kSlot, 'K', 0, 7, KeyCapture::Captured, 7},
        {"a key alone keeps the fixed hotkey's choice", kFixed, VK_F12, 0, 3, KeyCapture::Captured, 3},
        {"Ctrl+Alt is Alt+Ctrl, 5 in the slots' list", kSlot, 'K', MOD_CONTROL | MOD_ALT, 0, KeyCapture::Captured, 5},
        {"Ctrl+Alt is Alt+Ctrl, 4 in the fixed list", kFixed, 'W', MOD_CONTROL | MOD_ALT, 3, KeyCapture::Captured, 4},
        {"Ctrl is 1 in the slots' list", kSlot, 'J', MOD_CONTROL, 0, KeyCapture::Captured, 1},
        {"Ctrl is 2 in the fixed list", kFixed, 'J', MOD_CONTROL, 0, KeyCapture::Captured, 2},
        {"Win", kSlot, VK_F5, MOD_WIN, 5, KeyCapture::Captured, 3},
        {"Shift+Win", kFixed, VK_HOME, MOD_SHIFT | MOD_WIN, 0, KeyCapture::Captured, 8},
        {"a fixed hotkey takes a key without a name", kFixed, VK_INSERT, 0, 3, KeyCapture::Captured, 3},
        {"a fixed hotkey takes Enter", kFixed, VK_RETURN, MOD_ALT, 3, KeyCapture::Captured, 0},
        {"a slot refuses a key without a name", kSlot, VK_INSERT, 0, 0, KeyCapture::Refused, -1},
        {"Esc alone is the dialog's, in a slot", kSlot, VK_ESCAPE, 0, 2, KeyCapture::DialogKey, -1},
        {"Esc alone is the dialog's, in a fixed row", kFixed, VK_ESCAPE, 0, 2, KeyCapture::DialogKey, -1},
        {"Enter alone is the dialog's", kFixed, VK_RETURN, 0, 2, KeyCapture::DialogKey, -1},
        {"Alt+F4 is the dialog's", kFixed, VK_F4, MOD_ALT, 2, KeyCapture::DialogKey, -1},
        {"Alt+Space is the dialog's", kSlot, VK_SPACE, MOD_ALT, 2, KeyCapture::DialogKey, -1},
        {"Shift+Esc is a fixed hotkey's key", kFixed, VK_ESCAPE, MOD_SHIFT, 0, KeyCapture::Captured, 1},
        {"Shift+Esc has no name for a slot", kSlot, VK_ESCAPE, MOD_SHIFT, 0, KeyCapture::Refused, -1},
        {"Alt+Shift+F4 is a key", kSlot, VK_F4, MOD_ALT | MOD_SHIFT, 0, KeyCapture::Captured, 4},
        {"F4 alone is a key", kFixed, VK_F4, 0, 3, KeyCapture::Captured, 3},
        {"Space alone is a key", kSlot, VK_SPACE, 0, 3, KeyCapture::Captured, 3},
        {"a slot refuses it with modifiers too", kSlot, VK_INSERT, MOD_ALT, 0, KeyCapture::Refused, -1},
        {"Ctrl+Shift is no slot choice", kSlot, 'Q', MOD_CONTROL | MOD_SHIFT, 3, KeyCapture::UnmatchedModifiers, -1},
        {"Ctrl+Shift is no fixed choice", kFixed, 'Q', MOD_CONTROL | MOD_SHIFT, 3, KeyCapture::UnmatchedModifiers, -1},
        {"Alt+Ctrl+Shift is no choice", kSlot, 'Q', MOD_ALT | MOD_CONTROL | MOD_SHIFT, 0,
         KeyCapture::UnmatchedModifiers, -1},
        {"unmatched modifiers are told before a refused key", kSlot, VK_RETURN, MOD_CONTROL | MOD_SHIFT, 0,
         KeyCapture::UnmatchedModifiers, -1},
        {"a modifier alone with unmatched modifiers", kSlot, VK_SHIFT, MOD_CONTROL | MOD_SHIFT, 0, KeyCapture::Ignored,
         -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const KeyCapture capture = CaptureKey(c.key, c.modifiers, c.row, c.currentChoice);
        EXPECT_EQ(c.outcome, capture.outcome);
        // The -1 in the other rows is a filler: choice and key are compared for a captured press
        // alone.
        if (c.outcome == KeyCapture::Captured) {
            EXPECT_EQ(c.choice, capture.modifierChoice);
            EXPECT_EQ(c.key, capture.keyCode);
        }
        // A message must come with a refusal or unmatched modifiers, and must be empty for
        // captured, ignored and dialog keys.
        const bool told = c.outcome == KeyCapture::Refused || c.outcome == KeyCapture::UnmatchedModifiers;
        EXPECT_EQ(told, !capture.message.empty());
    }
}

// Shift, Ctrl, Alt and the Windows keys, either side, are the first half of a combination in both
// kinds of rows, held or not.
TEST(CaptureKey, AModifierKeyAloneChangesNothing) {
    for (int key : {VK_SHIFT, VK_CONTROL, VK_MENU, VK_LSHIFT, VK_RSHIFT, VK_LCONTROL, VK_RCONTROL, VK_LMENU, VK_RMENU,
                    VK_LWIN, VK_RWIN}) {
        for (HotkeyRowKind row : {kSlot, kFixed}) {
            // Alt+Ctrl and Win are valid choices and 0 is no modifier at all, so being ignored
            // depends on the key, not on what is held.
            for (UINT held : {0u, static_cast<UINT>(MOD_SHIFT), static_cast<UINT>(MOD_ALT | MOD_CONTROL),
                              static_cast<UINT>(MOD_WIN)}) {
                const KeyCapture capture = CaptureKey(key, held, row, 2);
                EXPECT_EQ(KeyCapture::Ignored, capture.outcome) << key << " " << held;
                EXPECT_TRUE(capture.message.empty()) << key;
            }
        }
    }
}

TEST(CaptureKey, TellsWhyInTheWordsOfTheRowsList) {
    EXPECT_EQ(kRefusedKeyText, CaptureKey(VK_INSERT, 0, kSlot, 0).message);
    // The combination pressed, in the lists' order of modifiers, then the choices one per line.
    EXPECT_EQ(L"按下的前缀键组合（Ctrl+Shift+Q）不在可选之列，没有改动。可选的前缀：\r\nAlt\r\nCtrl\r\nShift\r\nWin\r\n"
              L"Alt+Shift\r\nAlt+Ctrl\r\nAlt+Win\r\nCtrl+Win\r\nShift+Win\r\n无",
              CaptureKey('Q', MOD_CONTROL | MOD_SHIFT, kSlot, 0).message);
    // Insert has no name, so its key code, 45, stands in the text. The unmatched modifiers are
    // reported although a fixed row would take the key. The pressed combination puts Ctrl before
    // Shift even here, where the list of choices has Shift first.
    EXPECT_EQ(L"按下的前缀键组合（Alt+Ctrl+Shift+Win+45）不在可选之列，没有改动。可选的前缀：\r\nAlt\r\nShift\r\nCtrl\r\n"
              L"Win\r\nAlt+Ctrl\r\nAlt+Shift\r\nAlt+Win\r\nCtrl+Win\r\nShift+Win\r\n无",
              CaptureKey(VK_INSERT, MOD_ALT | MOD_CONTROL | MOD_SHIFT | MOD_WIN, kFixed, 0).message);
}

}  // namespace
}  // namespace tvx
