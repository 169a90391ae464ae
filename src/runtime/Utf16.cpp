/*
 * Both directions call the system twice, first to measure the result and then to fill a string of
 * that size.
 */
#include "runtime/Utf16.h"

namespace tvx {

std::wstring ToUtf16(std::string_view bytes, UINT codePage) {
    // The system call treats a length of 0 as an error, so empty input is answered here.
    if (bytes.empty()) return {};
    const int size = static_cast<int>(bytes.size());
    // With an explicit length the terminator is not counted in n, and embedded nulls are converted
    // too.
    const int n = ::MultiByteToWideChar(codePage, 0, bytes.data(), size, nullptr, 0);
    if (n <= 0) return {};
    std::wstring text(static_cast<size_t>(n), L'\0');
    ::MultiByteToWideChar(codePage, 0, bytes.data(), size, text.data(), n);
    return text;
}

std::string FromUtf16(std::wstring_view text, UINT codePage) {
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    const int n = ::WideCharToMultiByte(codePage, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    if (n <= 0) return {};
    std::string bytes(static_cast<size_t>(n), '\0');
    ::WideCharToMultiByte(codePage, 0, text.data(), size, bytes.data(), n, nullptr, nullptr);
    return bytes;
}

}  // namespace tvx
