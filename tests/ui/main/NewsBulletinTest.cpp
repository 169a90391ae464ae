// The news bulletin: decoding, lines, and what is shown for which pair of files.

#include "ui/main/NewsBulletin.h"
#include "runtime/Handles.h"

#include <windows.h>
#include <winhttp.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace tvx {
namespace {

// Checks the news bulletin on its way from raw bytes to the text shown in a box. The first tests
// call the pure steps directly: decoding, splitting into lines, choosing a proxy and judging a web
// answer. The later ones use a scratch folder on disk and hand BulletinToShow a downloaded file
// and the copy shown last. That call compares the first lines of the two: a different one has the
// download copied over the shown file and its text returned, an equal one has the download deleted
// and nothing returned.
TEST(BulletinText, DecodesGb2312AndUtf8WithAByteOrderMark) {
    EXPECT_EQ(L"最新消息", DecodeBulletin("\xD7\xEE\xD0\xC2\xCF\xFB\xCF\xA2"));  // code page 936
    // The three-byte mark selects UTF-8 and is not part of the text: the twelve bytes after it
    // give the same four characters as the eight bytes above.
    EXPECT_EQ(L"最新消息", DecodeBulletin("\xEF\xBB\xBF\xE6\x9C\x80\xE6\x96\xB0\xE6\xB6\x88\xE6\x81\xAF"));
    EXPECT_EQ(L"", DecodeBulletin(""));
    EXPECT_EQ(L"", DecodeBulletin("\xEF\xBB\xBF"));
}

// A line end closes a line and does not open another, so the trailing CR LF of the second case
// adds no fourth, empty line. An empty line between two others is kept, and an empty text has no
// lines at all.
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
    for (const Case& c : cases) EXPECT_EQ(c.lines, SplitBulletinLines(c.text)) << c.text;
    // The box text has a CR LF before every line, the first included, and none after the last.
    EXPECT_EQ(L"\r\na\r\nb\r\nc", BulletinBoxText({L"a", L"b", L"c"}));
}

// The way to the web: the system's automatic proxy where WinHttpOpen takes it (Windows 8.1 on),
// else the proxy of the user's settings with its bypass list, else WinHTTP's default.
TEST(BulletinProxy, TheSystemsAutomaticProxyElseTheUsersElseTheDefault) {
    using Way = ProxyChoice::Way;
    const UserProxySettings users{L"http=proxy.lan:8080;https=proxy.lan:8443", L"*.lan;<local>"};
    // The automatic flag outranks the user's settings, even when a proxy is set there. Without it
    // the proxy string decides: an empty one leads to the default just as unreadable settings do,
    // and a bypass list standing alone is dropped, so "<local>" goes in and an empty bypass comes
    // out.
    const struct {
        const char* system;
        bool automatic;
        std::optional<UserProxySettings> user;
        Way way;
        DWORD accessType;
        std::wstring proxy, bypass;
    } cases[] = {
        {"8.1 or later, a proxy set", true, users, Way::Automatic, WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY, L"", L""},
        {"8.1 or later, none set", true, UserProxySettings{}, Way::Automatic, WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY, L"", L""},
        {"7, a proxy set", false, users, Way::UsersProxy, WINHTTP_ACCESS_TYPE_NAMED_PROXY, users.proxy, users.bypass},
        {"7, a proxy without bypass", false, UserProxySettings{L"proxy.lan:8080", L""}, Way::UsersProxy,
         WINHTTP_ACCESS_TYPE_NAMED_PROXY, L"proxy.lan:8080", L""},
        {"7, only a bypass list", false, UserProxySettings{L"", L"<local>"}, Way::Default,
         WINHTTP_ACCESS_TYPE_DEFAULT_PROXY, L"", L""},
        {"7, no settings to read", false, std::nullopt, Way::Default, WINHTTP_ACCESS_TYPE_DEFAULT_PROXY, L"", L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.system);
        const ProxyChoice choice = ChooseProxy(c.automatic, c.user);
        EXPECT_EQ(c.way, choice.way);
        EXPECT_EQ(c.accessType, choice.accessType);
        EXPECT_EQ(c.proxy, choice.proxy);
        EXPECT_EQ(c.bypass, choice.bypass);
    }
}

// Status, content type and body must all pass. The type is compared without regard to case,
// surrounding blanks or parameters. A page sent as plain text is told by how the body begins once
// the mark and blanks are skipped, so "a <b>" still passes. The size limit is inclusive:
// kBulletinMaxBytes bytes are accepted, one more is not.
TEST(BulletinAnswer, OnlyAWholeTextOfATwoHundredAnswerIsABulletin) {
    const std::string gb = "\xB5\xDA\xD2\xBB\xC6\xDA";  // GB2312 "第一期"
    struct Case {
        const char* what;
        DWORD status;
        const wchar_t* type;
        std::string body;
        bool bulletin;
    } cases[] = {
        {"plain text", 200, L"text/plain", gb + "\r\nline", true},
        {"no content type", 200, L"", gb, true},
        {"UTF-8 with its mark", 200, L"text/plain; charset=utf-8", "\xEF\xBB\xBF\xE6\x9C\x80\xE6\x96\xB0", true},
        {"another 2xx", 203, L"text/plain", gb, true},
        {"a text that mentions <", 200, L"text/plain", "a <b>", true},
        {"404", 404, L"text/plain", gb, false},
        {"301", 301, L"text/plain", gb, false},
        {"500", 500, L"text/plain", gb, false},
        {"an HTML page", 200, L"text/html", gb, false},
        {"HTML with a charset", 200, L" Text/HTML ; charset=gb2312", gb, false},
        {"a page sent as text", 200, L"text/plain", "<!DOCTYPE html><html></html>", false},
        {"a page after blanks and a mark", 200, L"text/plain", "\xEF\xBB\xBF \r\n\t<html>", false},
        {"empty", 200, L"text/plain", "", false},
        {"only blanks", 200, L"text/plain", " \r\n", false},
        {"only the mark", 200, L"text/plain", "\xEF\xBB\xBF", false},
        {"invalid UTF-8 after the mark", 200, L"text/plain", "\xEF\xBB\xBF\xE6\x9C", false},
        {"invalid code page 936", 200, L"text/plain", "ok \xFF", false},
        {"64 KiB", 200, L"text/plain", std::string(kBulletinMaxBytes, 'a'), true},
        {"one byte more", 200, L"text/plain", std::string(kBulletinMaxBytes + 1, 'a'), false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.bulletin, IsBulletinAnswer(c.status, c.type, c.body)) << c.what;
}

// A scratch folder with the downloaded file and the shown copy (in a subfolder made on demand).
class Bulletin : public ::testing::Test {
protected:
    // The subfolder is left out here on purpose: a test that needs an earlier shown copy creates
    // it first, the others leave that to BulletinToShow.
    void SetUp() override {
        wchar_t temp[MAX_PATH];
        ::GetTempPathW(MAX_PATH, temp);
        // GetTempPathW returns a path ending in a backslash, so the name is appended directly. The
        // process id keeps test processes running side by side apart.
        folder = std::wstring(temp) + L"tvx-news-" + std::to_wstring(::GetCurrentProcessId());
        ::CreateDirectoryW(folder.c_str(), nullptr);
        download = folder + L"\\download.txt";
        shown = folder + L"\\最新\\MsgboxText.txt";
    }
    // RemoveDirectoryW takes only empty folders, so the files go first, then the inner folder,
    // then the outer. Deleting a file that a test never made simply fails and is ignored.
    void TearDown() override {
        ::DeleteFileW(download.c_str());
        ::DeleteFileW(shown.c_str());
        ::RemoveDirectoryW((folder + L"\\最新").c_str());
        ::RemoveDirectoryW(folder.c_str());
    }
    // Replaces any earlier content, but the folder must exist already. A failed ASSERT leaves only
    // this helper; the calling test runs on, marked as failed.
    static void Write(const std::wstring& path, const std::string& bytes) {
        UniqueFileHandle h(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
        ASSERT_TRUE(h);
        DWORD written = 0;
        const BOOL wrote = ::WriteFile(h.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
        // The file was opened with share mode 0, so nobody else can open it until this handle is
        // closed.
        h.reset();
        ASSERT_TRUE(wrote && written == bytes.size()) << "the file was not written whole";
    }
    // Returns at most the first 4096 bytes. The "<missing>" text tells a file that cannot be
    // opened from an empty one.
    static std::string Read(const std::wstring& path) {
        UniqueFileHandle h(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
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
    // The copy holds the downloaded bytes unchanged; the leading line break belongs only to the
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

    // The call above deleted the download, so it is written anew. Now "v2" differs from "v1", and
    // the whole text is shown and copied.
    Write(download, "v2\r\nnew text");
    EXPECT_EQ(std::optional<std::wstring>(L"\r\nv2\r\nnew text"), BulletinToShow(download, shown));
    EXPECT_EQ("v2\r\nnew text", Read(shown));
}

// The bytes of the two first lines differ, six in GB2312 against eleven with the mark in UTF-8,
// yet both decode to the same text, so nothing is shown.
TEST_F(Bulletin, FirstLinesCompareAsTextWhateverTheEncoding) {
    ::CreateDirectoryW((folder + L"\\最新").c_str(), nullptr);
    Write(shown, "\xCF\xFB\xCF\xA2 1\r\n");                          // GB2312 "消息 1"
    Write(download, "\xEF\xBB\xBF\xE6\xB6\x88\xE6\x81\xAF 1\r\nx");  // the same line in UTF-8
    EXPECT_EQ(std::nullopt, BulletinToShow(download, shown));
    Write(download, "\xCF\xFB\xCF\xA2 2\r\n\xD6\xD0\xCE\xC4");      // "消息 2", "中文"
    EXPECT_EQ(std::optional<std::wstring>(L"\r\n消息 2\r\n中文"), BulletinToShow(download, shown));
}

// With no download, no shown copy is created. An empty download must not replace "kept", or the
// next real bulletin would be compared with nothing.
TEST_F(Bulletin, AMissingOrEmptyDownloadShowsNothingAndKeepsTheShownCopy) {
    EXPECT_EQ(std::nullopt, BulletinToShow(download, shown));
    EXPECT_FALSE(Exists(shown));

    ::CreateDirectoryW((folder + L"\\最新").c_str(), nullptr);
    Write(shown, "kept");
    Write(download, "");
    EXPECT_EQ(std::nullopt, BulletinToShow(download, shown));
    EXPECT_EQ("kept", Read(shown));
}

TEST_F(Bulletin, AFailedDownloadLeavesNoFileBehind) {
    // A file left from an earlier download must go too, or BulletinToShow could take it for a
    // fresh bulletin.
    Write(download, "stale\r\n");
    // Nothing listens on port 1 of this machine.
    EXPECT_FALSE(DownloadBulletin(L"http://127.0.0.1:1/MsgboxText.txt", download));
    EXPECT_FALSE(Exists(download));
}

}  // namespace
}  // namespace tvx
