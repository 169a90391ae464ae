/*
 * Turns virtual-key codes into display text: ranges are computed, single keys come from a table,
 * and CombinationName puts the modifier in front.
 */
#include "hotkeys/KeyName.h"

namespace tvx {

std::wstring KeyName(int code) {
    // Digit and letter key codes equal their character codes, so the cast alone gives the name.
    if (code >= 48 && code <= 57) return std::wstring(1, static_cast<wchar_t>(code));       // digits
    if (code >= 65 && code <= 90) return std::wstring(1, static_cast<wchar_t>(code));       // letters
    // The prefix keeps keypad digits apart from the top row: 98 gives "N 2", 50 gives "2".
    if (code >= 96 && code <= 105) return L"N " + std::to_wstring(code - 96);               // keypad digits
    // 121 - 111 gives "F10".
    if (code >= 112 && code <= 123) return L"F" + std::to_wstring(code - 111);              // F1 to F12
    switch (code) {
        case 8: return L"BackSpace";
        case 32: return L"空格";
        case 33: return L"PgUp";
        case 34: return L"PgDn";
        case 35: return L"End";
        case 36: return L"Home";
        case 37: return L"L Arr";
        case 38: return L"U Arr";
        case 39: return L"R Arr";
        case 40: return L"D Arr";
        case 106: return L"N *";
        case 107: return L"N +";
        case 109: return L"N -";
        case 111: return L"N /";
        case 186: return L";";
        case 187: return L"=";
        case 188: return L",";
        case 189: return L"-";
        case 190: return L".";
        case 191: return L"/";
        case 192: return L"~";
        case 219: return L"[";
        case 220: return L"\\";
        case 221: return L"]";
        case 222: return L"'";
        default: return kUnknownKeyName;
    }
}

std::wstring CombinationName(const std::wstring& modifierName, int code) {
    std::wstring key = KeyName(code);
    // The placeholder doubles as the marker for a nameless key, compared by content; code 173 with
    // "Alt" becomes "Alt+173".
    if (key == kUnknownKeyName) key = std::to_wstring(code);
    return modifierName == L"无" ? key : modifierName + L"+" + key;
}

}  // namespace tvx
