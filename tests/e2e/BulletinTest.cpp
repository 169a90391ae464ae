// The news bulletin in the real program under Wine: fetched from a local web server after the
// window shows, shown once per new first line, and never in the way of a hotkey or an exit when
// the server misbehaves (the misbehaving servers answer as the program's proxy).

#include "app/Publisher.h"
#include "support/Tolvenix.h"
#include "support/WebServer.h"
#include "ui/main/BulletinDecision.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <string_view>

namespace tvx {
namespace {

using test::Eventually;
using test::FileExists;
using test::WebServer;

// The port of the build's local bulletin address; the misbehaving servers take the next few ports,
// so test runs side by side (each with its own bulletin port) do not meet.
unsigned short NextPort(int n) {
    std::wstring address = kNewsBulletinAddress;
    const size_t colon = address.find(L':', 7);
    return static_cast<unsigned short>(std::wcstol(address.c_str() + colon + 1, nullptr, 10) + n);
}

// Served by scripts/news-server.sh from <build>/news-www while the end-to-end tests run.
class NewsBulletinProgram : public test::TolvenixTest {
protected:
    void SetUp() override {
        TolvenixTest::SetUp();
        if (!std::wstring_view(kNewsBulletinAddress).starts_with(L"http://127.0.0.1:"))
            GTEST_SKIP() << "the bulletin's address is not a local server in this build";
        served = test::BinDir() + L"\\..\\news-www\\MsgboxText.txt";
        places = SystemNewsPlaces();
        ::DeleteFileW(places.shownCopy.c_str());
    }
    void TearDown() override {
        TolvenixTest::TearDown();
        ::DeleteFileW(served.c_str());
        ::DeleteFileW(places.shownCopy.c_str());
        ::DeleteFileW(places.downloadFile.c_str());
    }
    // Runs the program once; the bulletin box it shows within ms of its window, if any (answered).
    std::optional<test::ForeignBox> RunOnce(DWORD ms) {
        if (!program.Start()) return std::nullopt;
        auto shown = program.WaitForBox(ms, kBulletinTitle);
        if (shown) test::AnswerMessageBox(*shown, IDOK);
        EXPECT_EQ(0u, program.Stop());
        return shown;
    }
    void KeepShownCopy(const std::string& bytes) {
        ::CreateDirectoryW(places.shownCopy.substr(0, places.shownCopy.find_last_of(L'\\')).c_str(), nullptr);
        test::WriteFileBytes(places.shownCopy, bytes);
    }

    std::wstring served;
    NewsPlaces places;
};

TEST_F(NewsBulletinProgram, IsShownOnceAndAgainOnlyWhenItsFirstLineChanges) {
    test::WriteFileBytes(served, "\xB5\xDA\xD2\xBB\xC6\xDA\r\n\xBB\xB6\xD3\xAD\xCA\xB9\xD3\xC3");  // GB2312 "第一期", "欢迎使用"
    auto first = RunOnce(10000);
    ASSERT_TRUE(first) << "the bulletin was not shown";
    EXPECT_EQ(L"Solmira工作室－最新消息", first->title);
    EXPECT_EQ(L"\r\n第一期\r\n欢迎使用", first->text);
    EXPECT_TRUE(FileExists(places.shownCopy));
    // The download stays until the next start takes it: its going shows that the second start
    // fetched and compared the bulletin, not merely that it showed nothing within the wait.
    ASSERT_TRUE(FileExists(places.downloadFile));

    auto second = RunOnce(3000);
    EXPECT_FALSE(second) << "shown again: " << (second ? second->text.size() : 0);
    EXPECT_FALSE(FileExists(places.downloadFile));  // an unchanged bulletin's download is deleted

    test::WriteFileBytes(served, "\xB5\xDA\xB6\xFE\xC6\xDA\r\n");  // "第二期"
    auto third = RunOnce(10000);
    ASSERT_TRUE(third) << "a new first line was not shown";
    EXPECT_EQ(L"\r\n第二期", third->text);
}

TEST_F(NewsBulletinProgram, AnExitFromTheTrayUnderTheBulletinEndsTheProgramCleanly) {
    EnableCtrlQ(L"");
    test::WriteFileBytes(served, "\xB5\xDA\xC8\xFD\xC6\xDA\r\n");  // "第三期"
    ASSERT_NE(nullptr, program.Start());
    auto bulletin = program.WaitForBox(10000, kBulletinTitle);
    ASSERT_TRUE(bulletin) << "the bulletin was not shown";
    EXPECT_EQ(program.main(), ::GetWindow(bulletin->hwnd, GW_OWNER)) << "not owned by the main window";
    ASSERT_TRUE(program.TrayIconShown());

    DWORD start = ::GetTickCount();
    ASSERT_TRUE(program.ExitFromTray());
    ASSERT_TRUE(program.WaitForExit(5000)) << "still running";
    std::printf("[ figures  ] exit from the tray under the bulletin: exit code %lu after %lu ms\n",
                static_cast<unsigned long>(program.ExitCode().value_or(~0u)),
                static_cast<unsigned long>(::GetTickCount() - start));
    EXPECT_EQ(0u, program.ExitCode());
    EXPECT_TRUE(Eventually([] { return !test::CombinationTaken(MOD_CONTROL, 'Q'); }, 5000));
}

TEST_F(NewsBulletinProgram, AServerThatHangsOrTricklesDelaysNoHotkeyAndNoExit) {
    const test::MarkerCopy marker(L"e2e-news-marker.exe");
    const std::wstring& log = marker.log();
    EnableCtrlQ(marker.path());
    const struct {
        const char* what;
        unsigned short port;
        WebServer::Behaviour behaviour;
    } cases[] = {
        {"a server that never answers", NextPort(1), WebServer::Behaviour::Hang},
        {"a server that trickles a byte a second", NextPort(2), WebServer::Behaviour::Trickle},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WebServer server(c.port, c.behaviour, WebServer::Answer("200 OK", "text/plain", std::string(200, 'a')));
        ASSERT_TRUE(server.listening());
        ASSERT_TRUE(Eventually([] { return !test::CombinationTaken(MOD_CONTROL, 'Q'); }, 5000));
        ASSERT_NE(nullptr, program.Start(server.EnvironmentFor()));
        DWORD shown = ::GetTickCount();
        ASSERT_TRUE(Eventually([&] { return server.requests() > 0; }, 5000)) << "the bulletin was not asked for";

        test::PressKeys(MOD_CONTROL, 'Q');
        ASSERT_TRUE(Eventually([&] { return FileExists(log); }, 5000)) << "the hotkey launched nothing";
        DWORD launched = ::GetTickCount() - shown;
        EXPECT_LT(launched, 2000u) << "from the window shown to the launch";

        DWORD start = ::GetTickCount();
        ASSERT_TRUE(program.ExitFromTray());
        EXPECT_TRUE(program.WaitForExit(2000)) << "the exit waited";
        ASSERT_TRUE(program.WaitForExit(20000));
        DWORD took = ::GetTickCount() - start;
        std::printf("[ figures  ] %s: launch %lu ms after the window showed; exit code %lu after %lu ms\n", c.what,
                    static_cast<unsigned long>(launched), static_cast<unsigned long>(program.ExitCode().value_or(~0u)),
                    static_cast<unsigned long>(took));
        EXPECT_EQ(0u, program.ExitCode());
        EXPECT_LT(took, 2000u);
        EXPECT_TRUE(test::NoTolvenixRunning(3000)) << "the fetch outlived the program";
        ::DeleteFileW(log.c_str());
    }
}

TEST_F(NewsBulletinProgram, ALongBulletinAPageOrAnErrorIsNoBulletinAndTheShownCopyStays) {
    const std::string kept = "\xBE\xC9\xCF\xFB\xCF\xA2\r\n";  // "旧消息"
    KeepShownCopy(kept);
    const struct {
        const char* what;
        unsigned short port;  // 0: the news server of the test run, which has no bulletin (404)
        std::string answer;
    } cases[] = {
        {"10 MB", NextPort(3), WebServer::Answer("200 OK", "text/plain", std::string(10 * 1024 * 1024, 'a'))},
        {"an HTML page", NextPort(4), WebServer::Answer("200 OK", "text/html", "<html><body>\xD0\xC2</body></html>")},
        {"a page sent as text", NextPort(5), WebServer::Answer("200 OK", "text/plain", "\r\n <!DOCTYPE html>\r\n<html>")},
        {"404", 0, std::string()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<WebServer> server;
        if (c.port) {
            server = std::make_unique<WebServer>(c.port, WebServer::Behaviour::Reply, c.answer);
            ASSERT_TRUE(server->listening());
        }
        ASSERT_NE(nullptr, program.Start(server ? server->EnvironmentFor() : std::vector<std::wstring>{}));
        if (server) {
            EXPECT_TRUE(Eventually([&] { return server->requests() > 0; }, 5000)) << "not asked for";
        }
        auto box = program.WaitForBox(3000);
        EXPECT_FALSE(box) << "a box: " << (box ? box->text.size() : 0) << " characters";
        EXPECT_EQ(0u, program.Stop());
        EXPECT_EQ(kept, test::ReadFileBytes(places.shownCopy)) << "the shown copy changed";
    }
}

}  // namespace
}  // namespace tvx
