#pragma once
// The longest values a launch hands to the system, from the system's documented limits. A press
// refuses a longer value before the shell sees it, and an import refuses a file that holds one; the
// settings dialog's boxes can take their lengths from here. No system dependency.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tvx {

struct LaunchLimit {
    size_t maxLength;   // characters
    const wchar_t* what; // the value in the user's words: "路径", "参数", "起始位置", "网址"
};

// A program's path: MAX_PATH (260) less its terminating NUL. The shell's launch takes no longer path,
// with the long-path prefix "\\?\" or without it.
constexpr LaunchLimit kPathLimit{259, L"路径"};
// A program's command line is at most 32,767 characters with its NUL; the longest path in quotes
// and a space come before the arguments.
constexpr size_t kMaxCommandLine = 32767 - 1;
constexpr LaunchLimit kArgumentsLimit{kMaxCommandLine - (kPathLimit.maxLength + 2 + 1), L"参数"};
// A start-in folder, which becomes the program's current folder: MAX_PATH less the NUL and the
// backslash the system ends a current folder with.
constexpr LaunchLimit kStartInLimit{258, L"起始位置"};
// A web address: INTERNET_MAX_URL_LENGTH (2,084) less its NUL.
constexpr LaunchLimit kWebAddressLimit{2083, L"网址"};

// The limit of a stored value that a launch takes: a slot's path ("100" to "119"), arguments
// ("Args<n>") and start-in folder ("StartIn<n>"), and the web address ("TxtIetNr"); nothing for
// other names.
std::optional<LaunchLimit> LaunchLimitOf(const std::wstring& storedName);

inline bool Fits(const LaunchLimit& limit, std::wstring_view value) { return value.size() <= limit.maxLength; }
// Why a value of that length is refused: "路径过长（1119 个字符，最多 259 个）".
std::wstring TooLongReason(const LaunchLimit& limit, size_t length);

}  // namespace tvx
