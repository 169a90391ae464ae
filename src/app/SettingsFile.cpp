/*
 * Converts a set of named values to the bytes of a settings file and back. Writing quotes the
 * values that need it and encodes each line as UTF-8; reading splits the bytes into lines, decodes
 * each one strictly, checks its name against SettingNames() and undoes the quoting. The two
 * directions must stay in step: what QuoteSettingValue escapes, Unquote has to accept. The first
 * fault discards all that was read and leaves an error, which DescribeSettingsFileError turns into
 * a sentence for the user.
 */
#include "app/SettingsFile.h"

#include "app/LaunchLimits.h"
#include "app/SettingsKeys.h"
#include "runtime/Text.h"

#include <algorithm>
#include <initializer_list>

namespace tvx {
namespace {

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t'; }

// Strict UTF-8 to UTF-16: no overlong forms, no encoded surrogates, nothing above U+10FFFF, and no
// NUL, which no stored value can hold. Nothing when the bytes are not such text.
std::optional<std::wstring> DecodeUtf8(std::string_view bytes) {
    std::wstring text;
    text.reserve(bytes.size());
    size_t i = 0;
    while (i < bytes.size()) {
        // The lead byte sets how many bytes follow and the lowest code that may need that many. C0
        // and C1 could only start overlong forms, and F5 upwards only codes above U+10FFFF, so
        // they match no range.
        const unsigned char lead = static_cast<unsigned char>(bytes[i]);
        int extra = 0;
        char32_t code = 0, lowest = 0;
        if (lead < 0x80) {
            code = lead;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            extra = 1, code = lead & 0x1F, lowest = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            extra = 2, code = lead & 0x0F, lowest = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            extra = 3, code = lead & 0x07, lowest = 0x10000;
        } else {
            return std::nullopt;
        }
        // Checked before the loop below reads ahead; i is below the size here, so the subtraction
        // cannot wrap.
        if (bytes.size() - i - 1 < static_cast<size_t>(extra)) return std::nullopt;
        for (int k = 1; k <= extra; ++k) {
            const unsigned char next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xC0) != 0x80) return std::nullopt;
            // Each following byte adds six bits: E2 82 AC goes from 2 to 0x82 to 0x20AC.
            code = (code << 6) | (next & 0x3F);
        }
        // The lowest bound catches overlong forms that the lead byte alone does not show, such as
        // E0 80 80.
        if (code == 0 || code < lowest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return std::nullopt;
        if (code >= 0x10000) {
            // Codes beyond 16 bits become a surrogate pair: U+1F600 leaves 0xF600, which gives
            // D83D and DE00.
            code -= 0x10000;
            text.push_back(static_cast<wchar_t>(0xD800 + (code >> 10)));
            text.push_back(static_cast<wchar_t>(0xDC00 + (code & 0x3FF)));
        } else {
            text.push_back(static_cast<wchar_t>(code));
        }
        i += 1 + extra;
    }
    return text;
}

void AppendUtf8(std::string& out, std::wstring_view text) {
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t code = text[i];
        if (code >= 0xD800 && code <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            // The ++i consumes the low surrogate too, so the loop does not meet it again as a lone
            // one.
            code = 0x10000 + ((code - 0xD800) << 10) + (text[++i] - 0xDC00);
        } else if (code >= 0xD800 && code <= 0xDFFF) {
            code = 0xFFFD;  // a lone surrogate has no UTF-8 form
        }
        if (code < 0x80) {
            out.push_back(static_cast<char>(code));
        } else if (code < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (code >> 6)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else if (code < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (code >> 12)));
            out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (code >> 18)));
            out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        }
    }
}

// A leading quote must be quoted because the parser takes it as the start of a quoted value. A
// backslash alone needs nothing, as escapes count only inside quotes, so an ordinary path is
// written unchanged.
bool NeedsQuotes(const std::wstring& value) {
    return !value.empty() && (value.front() == L'"' || IsBlank(value.front()) || IsBlank(value.back()) ||
                              value.find_first_of(L"\r\n") != std::wstring::npos);
}

// The text between the quotes of a quoted value; nothing when its quoting is bad.
std::optional<std::wstring> Unquote(std::wstring_view quoted) {
    // A single quote character is both front and back, hence the minimum of two.
    if (quoted.size() < 2 || quoted.back() != L'"') return std::nullopt;
    std::wstring value;
    for (size_t i = 1; i + 1 < quoted.size(); ++i) {
        wchar_t c = quoted[i];
        if (c == L'"' || c == L'\r') return std::nullopt;
        if (c == L'\\') {
            if (i + 2 >= quoted.size()) return std::nullopt;  // the closing quote escaped
            switch (quoted[++i]) {
                case L'"': c = L'"'; break;
                case L'\\': c = L'\\'; break;
                case L'r': c = L'\r'; break;
                case L'n': c = L'\n'; break;
                default: return std::nullopt;
            }
        }
        value.push_back(c);
    }
    return value;
}

}  // namespace

const std::vector<std::wstring>& SettingNames() {
    // Built once, on the first call. The push order is the order of a written file, and a name
    // left out here is refused by ParseSettingsFile as unknown.
    static const std::vector<std::wstring> names = [] {
        std::vector<std::wstring> all;
        for (int n = 0; n < kSlotCount; ++n) {
            for (auto key : {keys::SlotEnable, keys::SlotPath, keys::SlotModifier, keys::SlotKey, keys::SlotArgs,
                             keys::SlotStartIn, keys::SlotRunAs, keys::SlotActivate, keys::SlotMinimize})
                all.push_back(key(n));
        }
        for (int f = 0; f < kFixedCount; ++f) {
            for (auto key : {keys::FixedEnable, keys::FixedModifier, keys::FixedKey}) all.push_back(key(f));
        }
        all.insert(all.end(), {keys::kShowMode, keys::kAskBeforeLaunch, keys::kWebAddress, keys::kFullScreenYield});
        return all;
    }();
    return names;
}

std::wstring QuoteSettingValue(const std::wstring& value) {
    if (!NeedsQuotes(value)) return value;
    std::wstring quoted = L"\"";
    // Once a value is quoted, its backslashes must be doubled as well, or Unquote would read them
    // as escapes: "a\b with its leading quote becomes "\"a\\b".
    for (wchar_t c : value) {
        switch (c) {
            case L'"': quoted += L"\\\""; break;
            case L'\\': quoted += L"\\\\"; break;
            case L'\r': quoted += L"\\r"; break;
            case L'\n': quoted += L"\\n"; break;
            default: quoted.push_back(c);
        }
    }
    return quoted + L"\"";
}

// Names are written as given, without a check; only those in SettingNames(), each used once, make
// a file that ParseSettingsFile takes back.
std::string WriteSettingsFile(const SettingValues& values) {
    std::string out = std::string(kSettingsFileHeader) + "\r\n";
    for (const NamedValue& v : values) {
        AppendUtf8(out, v.name + L"=" + QuoteSettingValue(v.value));
        out += "\r\n";
    }
    return out;
}

ParsedSettingsFile ParseSettingsFile(std::string_view bytes) {
    ParsedSettingsFile parsed;
    // Empties what was gathered so far, so a refused file never hands a caller half a set.
    auto refuse = [&parsed](SettingsFileProblem problem, int line, std::wstring name = {}) {
        parsed.values.clear();
        parsed.lines.clear();
        parsed.error = SettingsFileError{problem, line, std::move(name)};
        return parsed;
    };
    if (bytes.size() > kSettingsFileMaxBytes) return refuse(SettingsFileProblem::TooLarge, 0);
    // Removed after the size check, so the mark counts towards the limit; it would otherwise make
    // the header comparison fail.
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);

    const std::vector<std::wstring>& known = SettingNames();
    int number = 0;
    while (!bytes.empty()) {
        ++number;
        size_t end = bytes.find('\n');
        std::string_view raw = bytes.substr(0, end);
        // Without a final line feed the rest of the bytes is the last line. Every pass removes at
        // least one byte, so the loop ends.
        bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
        // Takes off one CR only; a further one stays in the line and is refused below.
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);

        std::optional<std::wstring> line = DecodeUtf8(raw);
        if (!line) return refuse(SettingsFileProblem::NotUtf8, number);
        if (number == 1) {
            // An exact comparison: a trailing blank or an empty line before the header refuses the
            // file.
            if (raw != kSettingsFileHeader) return refuse(SettingsFileProblem::MissingHeader, 1);
            continue;
        }
        if (line->empty()) continue;

        // The first "=" divides the line, so a value may hold more of them: Args0=a=b gives the
        // value a=b. Blanks around it are not trimmed and belong to the name or the value.
        size_t equals = line->find(L'=');
        if (equals == 0 || equals == std::wstring::npos) return refuse(SettingsFileProblem::NotNameValue, number);
        std::wstring name = line->substr(0, equals);
        // A view into line, valid only for this pass; the value is copied before it is stored.
        std::wstring_view value = std::wstring_view(*line).substr(equals + 1);
        if (std::find(known.begin(), known.end(), name) == known.end())
            return refuse(SettingsFileProblem::UnknownName, number, name);
        if (std::any_of(parsed.values.begin(), parsed.values.end(), [&](const NamedValue& v) { return v.name == name; }))
            return refuse(SettingsFileProblem::DuplicateName, number, name);

        std::optional<std::wstring> text;
        if (!value.empty() && value.front() == L'"') {
            text = Unquote(value);
        } else if (value.find(L'\r') == std::wstring_view::npos) {
            text = std::wstring(value);
        }
        if (!text) return refuse(SettingsFileProblem::BadQuoting, number);
        parsed.values.push_back({std::move(name), std::move(*text)});
        // Pushed together with the value, so lines[i] belongs to values[i].
        parsed.lines.push_back(number);
    }
    // The loop never ran: the file was empty or held only a byte-order mark.
    if (number == 0) return refuse(SettingsFileProblem::MissingHeader, 1);
    return parsed;
}

std::wstring DescribeSettingsFileError(const SettingsFileError& error) {
    std::wstring at = L"第 " + std::to_wstring(error.line) + L" 行";
    // A name is shown as far as it fits a line of a box.
    const std::wstring name = Shortened(error.name, 40);
    switch (error.problem) {
        case SettingsFileProblem::TooLarge: return L"文件大于 1 MiB，不是设置文件";
        case SettingsFileProblem::NotUtf8: return at + L"：不是 UTF-8 文本";
        case SettingsFileProblem::MissingHeader: return at + L"：应为 [Tolvenix]";
        case SettingsFileProblem::NotNameValue: return at + L"：不是“名称=值”";
        case SettingsFileProblem::UnknownName: return at + L"：未知的名称“" + name + L"”";
        case SettingsFileProblem::DuplicateName: return at + L"：名称“" + name + L"”重复";
        case SettingsFileProblem::BadQuoting: return at + L"：引号或转义不正确";
        case SettingsFileProblem::TooLong: {
            // Looks up the full name, not the shortened one, which might match no limit.
            // ParseSettingsFile does not raise this problem itself; the caller that checks lengths
            // fills in the name and length.
            auto limit = LaunchLimitOf(error.name);
            return at + L"：" + (limit ? TooLongReason(*limit, error.length) : L"“" + name + L"”的值过长");
        }
    }
    return at;
}

}  // namespace tvx
