#pragma once
// Small text helpers with no system dependency.

#include <optional>
#include <string>
#include <string_view>

namespace tvx {

// Reads a stored number the one way the whole program does: optional blanks around an optional
// sign and decimal digits, within the 32-bit range. Anything else is not a number.
std::optional<int> ParseInt(std::wstring_view text);

// Removes leading and trailing spaces (blanks only, as the form runtime's Trim does).
std::wstring TrimSpaces(std::wstring_view text);

// The first length characters of text and "…" when it is longer; a character pair (surrogates) is
// never cut in two.
std::wstring Shortened(std::wstring_view text, size_t length);

// Whether text is a web address: "http://" or "https://" (the scheme in any case) and a host before
// any path, without blanks or control characters in it.
bool IsWebAddress(std::wstring_view text);

}  // namespace tvx
