#pragma once
// The short names under which the settings dialog shows virtual-key codes. No system dependency.

#include <string>

namespace tvx {

// The name every code outside the table gets; a program slot's key box refuses such keys.
inline const wchar_t kUnknownKeyName[] = L"Unknow";

// "0".."9", "A".."Z", "N 0".."N 9", "F1".."F12", the navigation and OEM keys; "Unknow" otherwise.
std::wstring KeyName(int code);

}  // namespace tvx
