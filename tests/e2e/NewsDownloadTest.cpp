// Fetching the bulletin from the local web server of the end-to-end run: an error answer of the
// server is no bulletin, and every fetch brings the file as it is now.

#include "app/BulletinFetch.h"
#include "app/Publisher.h"
#include "support/Programs.h"
#include "support/Tolvenix.h"
#include "support/WebServer.h"

#include <gtest/gtest.h>


namespace tvx {
namespace {

class NewsDownload : public ::testing::Test {
protected:
    void SetUp() override {
        std::wstring address = kNewsBulletinAddress;
        if (address.rfind(L"http://127.0.0.1:", 0) != 0)
            GTEST_SKIP() << "the bulletin's address is not a local server in this build";
        base = address.substr(0, address.find_last_of(L'/') + 1);
        served = test::BinDir() + L"\\..\\news-www\\download-test.txt";
        wchar_t temp[MAX_PATH] = L"";
        ::GetTempPathW(MAX_PATH, temp);
        target = std::wstring(temp) + L"tvx-download-test.txt";
    }
    void TearDown() override {
        ::DeleteFileW(served.c_str());
        ::DeleteFileW(target.c_str());
    }

    std::wstring base, served, target;
};

TEST_F(NewsDownload, AnErrorAnswerOfTheServerIsNoBulletin) {
    test::WriteFileBytes(target, "left from an earlier start");
    EXPECT_FALSE(DownloadBulletin(base + L"no-such-bulletin.txt", target));
    EXPECT_FALSE(test::FileExists(target)) << test::ReadFileBytes(target);
}

// The run's server answers an error with an HTML page, which is no bulletin anyway; a plain-text error
// answer shows that the status itself is looked at.
TEST_F(NewsDownload, APlainTextErrorAnswerIsNoBulletinEither) {
    for (const char* status : {"404 Not Found", "500 Internal Server Error"}) {
        SCOPED_TRACE(status);
        test::WebServer server(0, test::WebServer::Behaviour::Reply,
                               test::WebServer::Answer(status, "text/plain", "\xB5\xDA\xD2\xBB\xC6\xDA\r\n"));
        ASSERT_TRUE(server.listening());
        test::WriteFileBytes(target, "left from an earlier start");
        EXPECT_FALSE(DownloadBulletin(L"http://127.0.0.1:" + std::to_wstring(server.port()) + L"/MsgboxText.txt", target));
        EXPECT_EQ(1, server.requests());
        EXPECT_FALSE(test::FileExists(target)) << test::ReadFileBytes(target);
    }
}

TEST_F(NewsDownload, EveryFetchBringsTheFileAsItIsNow) {
    test::WriteFileBytes(served, "first\r\n");
    ASSERT_TRUE(DownloadBulletin(base + L"download-test.txt", target));
    EXPECT_EQ("first\r\n", test::ReadFileBytes(target));
    test::WriteFileBytes(served, "second\r\nline\r\n");
    ASSERT_TRUE(DownloadBulletin(base + L"download-test.txt", target));
    EXPECT_EQ("second\r\nline\r\n", test::ReadFileBytes(target));
}

// "Tolvenix.exe /fetch-bulletin FILE ADDRESS" refuses any address but an http or https one and any
// file but one in an existing folder before it touches anything, and replaces FILE only with a
// whole bulletin: a failed fetch leaves it as it was.
TEST_F(NewsDownload, TheFetchCommandChecksItsArgumentsFirstAndNeverRemovesTheFile) {
    const std::string kept = "a file of the user's\r\n";
    auto fetch = [](const std::wstring& file, const std::wstring& address) {
        return test::RunTolvenixCommand(L"/fetch-bulletin \"" + file + L"\" \"" + address + L"\"", 15000).exitCode;
    };
    test::WriteFileBytes(served, "today\r\n");
    for (const std::wstring& address : {std::wstring(L"file:///etc/passwd"), std::wstring(L"notaurl"),
                                       std::wstring(L"http://127.0.0.1:1/MsgboxText.txt"), base + L"no-such-bulletin.txt"}) {
        SCOPED_TRACE(std::string(address.begin(), address.end()));
        test::WriteFileBytes(target, kept);
        EXPECT_EQ(1u, fetch(target, address));
        EXPECT_EQ(kept, test::ReadFileBytes(target));
        EXPECT_FALSE(test::FileExists(target + L".part"));
    }
    // A file in a folder that does not exist, a folder, and a file without an address.
    const std::wstring missing = target + L".folder\\MsgboxText.txt";
    EXPECT_EQ(1u, fetch(missing, base + L"download-test.txt"));
    EXPECT_FALSE(test::FileExists(missing));
    wchar_t temp[MAX_PATH] = L"";
    ::GetTempPathW(MAX_PATH, temp);
    EXPECT_EQ(1u, fetch(std::wstring(temp).substr(0, wcslen(temp) - 1), base + L"download-test.txt"));
    EXPECT_EQ(1u, test::RunTolvenixCommand(L"/fetch-bulletin \"" + target + L"\"", 15000).exitCode);
    EXPECT_EQ(kept, test::ReadFileBytes(target));

    EXPECT_EQ(0u, fetch(target, base + L"download-test.txt"));
    EXPECT_EQ("today\r\n", test::ReadFileBytes(target));
}

}  // namespace
}  // namespace tvx
