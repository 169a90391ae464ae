#pragma once
// The system's own words for an error code, as boxes and result lines show it.

#include <windows.h>

#include <string>

namespace tvx {

// "拒绝访问。（错误代码 5）": the system's message for error, or "系统错误" when it has none,
// with the code.
std::wstring SystemErrorText(DWORD error);

}  // namespace tvx
