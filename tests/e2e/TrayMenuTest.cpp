// The tray menu's list of hotkeys in the real program: a program's item chosen with real keys
// launches it as its hotkey would, with the launch question when "Kjxw" asks for it.

#include "support/Tolvenix.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace tvx {
namespace {

using test::Eventually;

size_t Starts(const std::wstring& log) {
    const std::string text = test::ReadFileBytes(log);
    size_t count = 0;
    for (size_t at = text.find("started"); at != std::string::npos; at = text.find("started", at + 1)) ++count;
    return count;
}

using TrayMenuList = test::TolvenixTest;

TEST_F(TrayMenuList, AProgramsItemAsksAndLaunchesIt) {
    const test::MarkerCopy marker(L"e2e-tray-marker.exe");
    EnableCtrlQ(marker.path());
    store.SaveValue(L"Kjxw", L"1");
    ASSERT_NE(nullptr, program.Start());

    HWND popup = program.OpenTrayMenu();
    ASSERT_NE(nullptr, popup) << "no tray menu";
    ::Sleep(300);
    // The item after "快捷键设置" and its separator: from no selection, Down reaches it as the eighth
    // item that is not a separator, and Enter chooses it (the keys go to the menu's loop).
    for (int i = 0; i < 8; ++i) {
        test::PressKeys(0, VK_DOWN);
        ::Sleep(100);
    }
    test::PressKeys(0, VK_RETURN);

    auto question = program.WaitForBox(10000, L"快捷键启动");
    ASSERT_TRUE(question.has_value()) << "no launch question";
    EXPECT_EQ(L"真的要以缺省方式启动\r\n" + marker.path() + L"吗？", question->text);
    test::AnswerMessageBox(*question, IDYES);
    EXPECT_TRUE(Eventually([&] { return Starts(marker.log()) == 1; }, 15000)) << "the program was not started";
    EXPECT_TRUE(program.Popups().empty());

    EXPECT_EQ(0u, program.Stop());
}

}  // namespace
}  // namespace tvx
