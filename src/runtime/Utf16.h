#pragma once
// Conversion between the program's UTF-16 text and byte strings of a code page (CP_UTF8, 936,
// CP_ACP, ...).

#include <windows.h>

#include <string>
#include <string_view>

namespace tvx {

// bytes read in code page codePage; empty when they do not convert.
std::wstring ToUtf16(std::string_view bytes, UINT codePage);
// text written in code page codePage (characters it lacks as its default character); empty when
// it does not convert.
std::string FromUtf16(std::wstring_view text, UINT codePage);

}  // namespace tvx
