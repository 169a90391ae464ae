/*
 * These functions compare single UTF-16 code units, so the locale plays no part, and they hand
 * back values or copies that stay valid after the argument's buffer goes.
 */
#include "runtime/Text.h"

#include <climits>

namespace tvx {

std::optional<int> ParseInt(std::wstring_view text) {
    size_t i = 0, end = text.size();
    while (i < end && text[i] == L' ') ++i;
    while (end > i && text[end - 1] == L' ') --end;
    if (i == end) return std::nullopt;
    bool negative = false;
    if (text[i] == L'+' || text[i] == L'-') {
        negative = text[i] == L'-';
        ++i;
    }
    if (i == end) return std::nullopt;
    long long value = 0;
    for (; i < end; ++i) {
        wchar_t c = text[i];
        if (c < L'0' || c > L'9') return std::nullopt;
        value = value * 10 + (c - L'0');
        // One above INT_MAX may pass because the sign is applied later: 2147483648 is accepted
        // only as -2147483648. Stopping here also keeps value from overflowing on a long run of
        // digits.
        if (value > static_cast<long long>(INT_MAX) + 1) return std::nullopt;
    }
    if (negative) value = -value;
    if (value > INT_MAX || value < INT_MIN) return std::nullopt;
    return static_cast<int>(value);
}

std::wstring TrimSpaces(std::wstring_view text) {
    size_t b = text.find_first_not_of(L' ');
    if (b == std::wstring_view::npos) return {};
    size_t e = text.find_last_not_of(L' ');
    return std::wstring(text.substr(b, e - b + 1));
}

std::wstring Shortened(std::wstring_view text, size_t length) {
    if (text.size() <= length) return std::wstring(text);
    // A high surrogate just before the cut would lose its other half, so it is dropped too. The
    // ellipsis comes on top of length.
    if (length > 0 && text[length - 1] >= 0xD800 && text[length - 1] <= 0xDBFF) --length;
    return std::wstring(text.substr(0, length)) + L"…";
}

bool IsWebAddress(std::wstring_view text) {
    size_t schemeEnd = text.find(L"://");
    if (schemeEnd == std::wstring_view::npos) return false;
    std::wstring scheme(text.substr(0, schemeEnd));
    for (wchar_t& c : scheme)
        if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
    if (scheme != L"http" && scheme != L"https") return false;
    const std::wstring_view rest = text.substr(schemeEnd + 3);
    const std::wstring_view host = rest.substr(0, rest.find_first_of(L"/?#"));
    if (host.empty()) return false;
    for (wchar_t c : host)
        if (c <= L' ' || c == 0x7F) return false;
    return true;
}

}  // namespace tvx
