/*
 * Decides whether a downloaded bulletin is new and, if so, returns the text to show.
 * BulletinToShow reads the download and the copy kept from last time, decodes and splits both, and
 * compares their first lines. A new bulletin is written over the copy before its text is returned,
 * so the same one is not shown again next time. The file places come from the system folders
 * unless SetNewsPlaces has replaced them.
 */
#include "ui/main/BulletinDecision.h"

#include "app/Publisher.h"
#include "runtime/Path.h"
#include "runtime/Utf16.h"
#include "runtime/WholeFile.h"

#include <windows.h>
#include <shlobj.h>

namespace tvx {
namespace {

// Borrowed, not copied: the object must live until another pointer or nullptr is set.
const NewsPlaces* g_places = nullptr;

// The lines of a bulletin file, or nothing when it cannot be read.
std::optional<std::vector<std::wstring>> ReadLines(const std::wstring& file) {
    auto bytes = ReadWholeFile(file);
    if (!bytes) return std::nullopt;
    return SplitBulletinLines(DecodeBulletin(*bytes));
}

}  // namespace

NewsPlaces SystemNewsPlaces() {
    NewsPlaces places;
    places.address = kNewsBulletinAddress;
    wchar_t temp[MAX_PATH + 1] = L"";
    DWORD n = ::GetTempPathW(MAX_PATH + 1, temp);
    // GetTempPathW returns 0 on failure and the needed size when the buffer is too small. The path
    // then stays empty, and BulletinToShow returns nothing for an empty path.
    if (n > 0 && n <= MAX_PATH) places.downloadFile = JoinPath(temp, L"Tolvenix-MsgboxText.txt");
    wchar_t local[MAX_PATH] = L"";
    if (SUCCEEDED(::SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, local)))
        places.shownCopy = JoinPath(local, L"Tolvenix\\MsgboxText.txt");
    return places;
}

void SetNewsPlaces(const NewsPlaces* places) { g_places = places; }
NewsPlaces CurrentNewsPlaces() { return g_places ? *g_places : SystemNewsPlaces(); }

std::wstring DecodeBulletin(const std::string& bytes) {
    // The casts matter where char is signed: 0xEF would otherwise compare as a negative number.
    // The mark is cut off so that it does not become part of the first line.
    if (bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xEF &&
        static_cast<unsigned char>(bytes[1]) == 0xBB && static_cast<unsigned char>(bytes[2]) == 0xBF)
        return ToUtf16(std::string_view(bytes).substr(3), CP_UTF8);
    return ToUtf16(bytes, 936);
}

std::vector<std::wstring> SplitBulletinLines(const std::wstring& text) {
    std::vector<std::wstring> lines;
    std::wstring line;
    for (size_t i = 0; i < text.size(); ++i) {
        // Only CR ends a line. A CR LF pair is taken as one end, while an LF on its own stays in
        // the line's text. "a", CR LF, CR LF, "b" gives three lines, the middle one empty.
        if (text[i] == L'\r') {
            lines.push_back(line);
            line.clear();
            if (i + 1 < text.size() && text[i + 1] == L'\n') ++i;
        } else {
            line += text[i];
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

// The lines "a" and "b" become CR LF a CR LF b; no lines give an empty text.
std::wstring BulletinBoxText(const std::vector<std::wstring>& lines) {
    std::wstring text;
    for (const auto& line : lines) text += L"\r\n" + line;
    return text;
}

std::optional<std::wstring> BulletinToShow(const std::wstring& downloadFile, const std::wstring& shownCopy) {
    if (downloadFile.empty() || shownCopy.empty()) return std::nullopt;
    if (::GetFileAttributesW(downloadFile.c_str()) == INVALID_FILE_ATTRIBUTES) return std::nullopt;
    auto fresh = ReadLines(downloadFile);
    if (!fresh || fresh->empty()) return std::nullopt;  // unreadable or empty: nothing to show

    if (::GetFileAttributesW(shownCopy.c_str()) != INVALID_FILE_ATTRIBUTES) {
        auto shown = ReadLines(shownCopy);
        // Only the first lines count, so a change further down does not show the bulletin again. A
        // copy that is empty or unreadable does not hold the new one back.
        if (shown && !shown->empty() && shown->front() == fresh->front()) {
            ::DeleteFileW(downloadFile.c_str());
            return std::nullopt;
        }
    } else {
        // The copy's folder may not exist yet.
        std::wstring folder = FolderOf(shownCopy);
        // Creates only the last folder level. The result is not checked, because a missing folder
        // makes the write below fail.
        if (!folder.empty()) ::CreateDirectoryW(folder.c_str(), nullptr);
    }
    // Copied whole or not at all: a copy cut short by a full disk would pass for the bulletin shown.
    auto bytes = ReadWholeFile(downloadFile);
    if (!bytes || WriteWholeFile(shownCopy, *bytes) != 0) return std::nullopt;
    // The text comes from the copy just written, so what is shown is what the next start compares
    // with.
    auto copy = ReadLines(shownCopy);
    if (!copy) return std::nullopt;
    return BulletinBoxText(*copy);
}

}  // namespace tvx
