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

}  // namespace tvx
