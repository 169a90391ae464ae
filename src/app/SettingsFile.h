#pragma once
// The settings as a text file, for export and import. No system dependency.
//
//   [Tolvenix]
//   0=1
//   100=C:\Program Files\编辑器\edit.exe
//   Args0="  --alpha \"two words\""
//
// UTF-8; a first line "[Tolvenix]", then one name=value line per stored value, names as in the
// registry, in the order of SettingNames(). A value is written as it is stored, except one that
// starts with a double quote, starts or ends with a blank (space or tab), or holds a CR or LF: it
// is written in double quotes, with \" \\ \r \n for a quote, a backslash, CR and LF.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tvx {

// One stored value: its name in the settings section and its text.
struct NamedValue {
    std::wstring name;
    std::wstring value;
    bool operator==(const NamedValue& o) const { return name == o.name && value == o.value; }
};
using SettingValues = std::vector<NamedValue>;

// Every value the program reads from its settings section, in the order of a written file: per
// program slot its enable flag, path, modifier, key and launch options; per fixed hotkey its enable
// flag, modifier and key; then "ShowMode", "Kjxw", "TxtIetNr" and "FullScreenYield".
const std::vector<std::wstring>& SettingNames();

inline const char kSettingsFileHeader[] = "[Tolvenix]";
// A larger file is refused unread: settings never come near it.
constexpr size_t kSettingsFileMaxBytes = size_t{1024} * 1024;

// The file's bytes: UTF-8 without a byte-order mark, CR LF after every line. The values in the
// order given.
std::string WriteSettingsFile(const SettingValues& values);
// One value as the file writes it after "name=".
std::wstring QuoteSettingValue(const std::wstring& value);

enum class SettingsFileProblem {
    TooLarge,       // over kSettingsFileMaxBytes
    NotUtf8,        // bytes that are not UTF-8 text (a NUL counts as not text)
    MissingHeader,  // the first line is not the header
    NotNameValue,   // no "=", or nothing before it
    UnknownName,    // a name the program does not read
    DuplicateName,  // a name given a second time: which one was meant is unknown
    BadQuoting,     // a quoted value not closed, text after its closing quote, an unknown escape,
                    // a bare quote inside it, or a CR that is not part of a line end
    TooLong,        // a value longer than a launch takes (app/LaunchLimits.h): an import refuses it
};
struct SettingsFileError {
    SettingsFileProblem problem;
    int line = 0;       // 1-based; 0 for TooLarge
    std::wstring name;  // UnknownName, DuplicateName and TooLong: the name as written
    size_t length = 0;  // TooLong: the value's length
};

struct ParsedSettingsFile {
    SettingValues values;                   // in the file's order; empty when refused
    std::vector<int> lines;                 // the line of each value
    std::optional<SettingsFileError> error;  // set when the whole file is refused
};

// Reads a file: an optional UTF-8 byte-order mark, lines ended by LF or CR LF (the last one may
// lack it), empty lines skipped. The first bad line refuses the whole file.
ParsedSettingsFile ParseSettingsFile(std::string_view bytes);

// The reason in the user's words, with the line: "第 3 行：未知的名称“Foo”".
std::wstring DescribeSettingsFileError(const SettingsFileError& error);

}  // namespace tvx
