#pragma once
// The system's own words for an error code, as boxes and result lines show it.

#include <windows.h>

#include <string>

namespace tvx {

// "拒绝访问。（错误代码 5）": the system's message for error, or "系统错误" when it has none,
// with the code.
std::wstring SystemErrorText(DWORD error);
// The same with the message's inserts filled: insert for "%1" (the file a launch named, in
// "%1 的 EXE 格式无效。"), nothing for any other, so that no "%1" stays in the text.
std::wstring SystemErrorText(DWORD error, const std::wstring& insert);

}  // namespace tvx
