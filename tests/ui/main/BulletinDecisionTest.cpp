// Whether the bulletin is shown: decoding, lines, and what is shown for which pair of files.

#include "ui/main/BulletinDecision.h"
#include "runtime/Handles.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace tvx {
namespace {

TEST(BulletinText, DecodesGb2312AndUtf8WithAByteOrderMark) {
    // Two bytes for each of the four characters, and no mark in front.
    EXPECT_EQ(L"最新消息", DecodeBulletin("\xD7\xEE\xD0\xC2\xCF\xFB\xCF\xA2"));  // code page 936
    // The same text at three bytes a character, after the mark EF BB BF. The mark is not part of
    // the text, so on its own it decodes to an empty string.
    EXPECT_EQ(L"最新消息", DecodeBulletin("\xEF\xBB\xBF\xE6\x9C\x80\xE6\x96\xB0\xE6\xB6\x88\xE6\x81\xAF"));
    EXPECT_EQ(L"", DecodeBulletin(""));
    EXPECT_EQ(L"", DecodeBulletin("\xEF\xBB\xBF"));
}

TEST(BulletinText, LinesEndAtCrOrCrLf) {
    struct Case {
        const wchar_t* text;
        std::vector<std::wstring> lines;
    } cases[] = {
        {L"a\r\nb\r\nc", {L"a", L"b", L"c"}},
        {L"a\rb\r\nc\r\n", {L"a", L"b", L"c"}},
        {L"a\r\n\r\nb", {L"a", L"", L"b"}},
        {L"a\nb", {L"a\nb"}},  // a bare LF does not end a line
        {L"", {}},
    };
    // A line end at the very end opens no further line: a\rb\r\nc\r\n gives three lines, not four.
    // An empty line between two others is kept, and an empty text has no lines at all.
    for (const Case& c : cases) EXPECT_EQ(c.lines, SplitBulletinLines(c.text)) << c.text;
    // The break stands before each line rather than between them, so the box text starts with one.
    EXPECT_EQ(L"\r\na\r\nb\r\nc", BulletinBoxText({L"a", L"b", L"c"}));
}

// A scratch folder with the downloaded file and the shown copy (in a subfolder made on demand).
class Bulletin : public ::testing::Test {
protected:
    void SetUp() override {
        wchar_t temp[MAX_PATH];
        ::GetTempPathW(MAX_PATH, temp);
        // The process id keeps test processes that run side by side apart. Tests within one
        // process share the folder name, so TearDown has to empty it.
        folder = std::wstring(temp) + L"tvx-news-" + std::to_wstring(::GetCurrentProcessId());
        ::CreateDirectoryW(folder.c_str(), nullptr);
        download = folder + L"\\download.txt";
        // The subfolder is not made here: the first test needs it missing, and tests that plant a
        // shown copy create it themselves.
        shown = folder + L"\\最新\\MsgboxText.txt";
    }
    // Files go first, then the inner folder, then the outer, since RemoveDirectoryW removes only
    // empty folders. Calls for files that a test never made fail, and that is ignored.
    void TearDown() override {
        ::DeleteFileW(download.c_str());
        ::DeleteFileW(shown.c_str());
        ::RemoveDirectoryW((folder + L"\\最新").c_str());
        ::RemoveDirectoryW(folder.c_str());
    }
    static void Write(const std::wstring& path, const std::string& bytes) {
        // CREATE_ALWAYS empties an existing file, so a test can write the same path twice.
        UniqueFileHandle h(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
        ASSERT_TRUE(h);
        DWORD written = 0;
        const BOOL wrote = ::WriteFile(h.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
        h.reset();
        ASSERT_TRUE(wrote && written == bytes.size()) << "the file was not written whole";
    }
    static std::string Read(const std::wstring& path) {
        UniqueFileHandle h(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
        // A text of its own, so that a missing file does not compare equal to an empty one.
        if (!h) return "<missing>";
        char buffer[4096];
        DWORD got = 0;
        ::ReadFile(h.get(), buffer, sizeof(buffer), &got, nullptr);
        return std::string(buffer, got);
    }
    static bool Exists(const std::wstring& path) { return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

    std::wstring folder, download, shown;
};

TEST_F(Bulletin, ANewBulletinIsCopiedAndShownWithALeadingLineBreak) {
    Write(download, "a\r\nb\r\nc");
    EXPECT_EQ(std::optional<std::wstring>(L"\r\na\r\nb\r\nc"), BulletinToShow(download, shown));
    // The copy holds the downloaded bytes as they were; the leading line break is only in the
    // returned text.
    EXPECT_EQ("a\r\nb\r\nc", Read(shown));
    EXPECT_TRUE(Exists(download));  // stays until the next start overwrites it
}

TEST_F(Bulletin, AnUnchangedFirstLineDeletesTheDownloadAndShowsNothing) {
    ::CreateDirectoryW((folder + L"\\最新").c_str(), nullptr);
    Write(shown, "v1\r\nold text");
    Write(download, "v1\r\nnew text");  // later lines changed, first line did not
    EXPECT_EQ(std::nullopt, BulletinToShow(download, shown));
    EXPECT_FALSE(Exists(download));
    EXPECT_EQ("v1\r\nold text", Read(shown));

    // Now v2 meets the stored v1, so the text is shown and the copy replaced.
    Write(download, "v2\r\nnew text");
    EXPECT_EQ(std::optional<std::wstring>(L"\r\nv2\r\nnew text"), BulletinToShow(download, shown));
    EXPECT_EQ("v2\r\nnew text", Read(shown));
}

TEST_F(Bulletin, FirstLinesCompareAsTextWhateverTheEncoding) {
    ::CreateDirectoryW((folder + L"\\最新").c_str(), nullptr);
    Write(shown, "\xCF\xFB\xCF\xA2 1\r\n");                          // GB2312 "消息 1"
    Write(download, "\xEF\xBB\xBF\xE6\xB6\x88\xE6\x81\xAF 1\r\nx");  // the same line in UTF-8
    EXPECT_EQ(std::nullopt, BulletinToShow(download, shown));
    // The match above left the shown copy alone, so this line is compared with "消息 1" and differs.
    Write(download, "\xCF\xFB\xCF\xA2 2\r\n\xD6\xD0\xCE\xC4");      // "消息 2", "中文"
    EXPECT_EQ(std::optional<std::wstring>(L"\r\n消息 2\r\n中文"), BulletinToShow(download, shown));
}

TEST_F(Bulletin, AMissingOrEmptyDownloadShowsNothingAndKeepsTheShownCopy) {
    EXPECT_EQ(std::nullopt, BulletinToShow(download, shown));
    EXPECT_FALSE(Exists(shown));

    ::CreateDirectoryW((folder + L"\\最新").c_str(), nullptr);
    Write(shown, "kept");
    // A download of zero bytes counts as none, although its text differs from "kept".
    Write(download, "");
    EXPECT_EQ(std::nullopt, BulletinToShow(download, shown));
    EXPECT_EQ("kept", Read(shown));
}

}  // namespace
}  // namespace tvx
