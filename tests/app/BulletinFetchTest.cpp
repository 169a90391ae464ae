// The bulletin's fetch: the way to the web, what answer is a bulletin, and a failed fetch.

#include "app/BulletinFetch.h"
#include "runtime/WholeFile.h"
#include "support/Scratch.h"

#include <windows.h>
#include <winhttp.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace tvx {
namespace {

// The way to the web: the system's automatic proxy where WinHttpOpen takes it (Windows 8.1 on),
// else the proxy of the user's settings with its bypass list, else WinHTTP's default.
TEST(BulletinProxy, TheSystemsAutomaticProxyElseTheUsersElseTheDefault) {
    using Way = ProxyChoice::Way;
    // Both fields are filled so the rows can tell the ways apart: the named-proxy row must hand
    // them on unchanged, while an automatic row must come out with empty strings although a user's
    // proxy exists.
    const UserProxySettings users{L"http=proxy.lan:8080;https=proxy.lan:8443", L"*.lan;<local>"};
    const struct {
        const char* system;
        // This flag decides first: with it set, the user's settings make no difference. Without it
        // a non-empty proxy is needed, so a bypass list alone still ends at the default way.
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

// Status, content type and body must all pass: a 2xx status, a type that is not HTML, and a body
// that has text, decodes to its end and does not begin as an HTML page. The type is compared
// without regard to case, surrounding blanks or parameters, as the Text/HTML row shows.
TEST(BulletinAnswer, OnlyAWholeTextOfATwoHundredAnswerIsABulletin) {
    // Given as bytes, two for each character, so that the body does not depend on how this source
    // is encoded.
    const std::string gb = "\xB5\xDA\xD2\xBB\xC6\xDA";  // GB2312 "第一期"
    struct Case {
        const char* what;
        DWORD status;
        const wchar_t* type;
        // A body that starts with EF BB BF is held to UTF-8, so E6 9C after the mark is refused:
        // it is a three-byte character cut after two.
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

// The target holds old text before the call. A download that merely gave up would leave that text
// to be taken for a new bulletin, so a failure has to remove the file.
TEST(BulletinDownload, AFailedDownloadLeavesNoFileBehind) {
    test::ScratchFolder folder;
    const std::wstring download = folder / L"download.txt";
    // WriteWholeFile returns 0 on success. Without the file in place, the last check would pass
    // with nothing to remove.
    ASSERT_EQ(0u, WriteWholeFile(download, "stale\r\n"));
    // Nothing listens on port 1 of this machine.
    EXPECT_FALSE(DownloadBulletin(L"http://127.0.0.1:1/MsgboxText.txt", download));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(download.c_str()));
}

}  // namespace
}  // namespace tvx
