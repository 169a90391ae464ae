#pragma once
// The short names under which the settings dialog shows virtual-key codes. No system dependency.

#include <string>

namespace tvx {

// The name every code outside the table gets; a program slot's key box refuses such keys.
inline const wchar_t kUnknownKeyName[] = L"Unknow";

// "0".."9", "A".."Z", "N 0".."N 9", "F1".."F12", the navigation and OEM keys; "Unknow" otherwise.
std::wstring KeyName(int code);

// A combination as the dialog shows it: the modifier list's entry and the key's name, "Alt+3",
// "Win+F10"; the key alone for "无". A key without a name shows its code.
std::wstring CombinationName(const std::wstring& modifierName, int code);

}  // namespace tvx
