// The main window's commands, on the window the tray program loads: one id per action for its
// button and its menu items, help, about, the picture, and the import of a settings file.

#include "LoadedProgram.h"

#include "app/Publisher.h"
#include "hotkeys/HotkeyIds.h"
#include "runtime/AppInfo.h"
#include "runtime/Path.h"
#include "runtime/SystemError.h"
#include "runtime/Utf16.h"
#include "runtime/WholeFile.h"
#include "ui/main/Information.h"
#include "ui/main/MainWindowCommands.h"
#include "ui/settings/ConflictMarks.h"
#include "ui/settings/LaunchOptionsDialog.h"
#include "ui/settings/SettingsDialog.h"

#include <commctrl.h>

#include <algorithm>
#include <deque>

namespace tvx {
namespace {

using MainWindowCommandsTest = test::LoadedProgram;

// The text of the item with this command id in menu or one of its popups; empty when there is none.
std::wstring ItemText(HMENU menu, UINT id) {
    wchar_t text[64] = L"";
    return ::GetMenuStringW(menu, id, text, 64, MF_BYCOMMAND) > 0 ? text : L"";
}

TEST_F(MainWindowCommandsTest, AButtonAndTheMenuItemsOfItsActionShareOneId) {
    Start();
    struct Action {
        UINT id;
        const wchar_t* button;  // null: the menus only
        const wchar_t* mainMenuItem;
        const wchar_t* trayMenuItem;
    } actionsOfTheWindow[] = {
        {2000, L"设置自启动", L"设置自启动", L"设置自启动"},
        {2001, L"撤消自启动", L"撤消自启动", L"撤消自启动"},
        {2002, L"热键设置", L"快捷键设置...", L"快捷键设置"},
        {2003, L"清除设置", L"清除设置", L"清除设置"},
        {kHelpCommand, nullptr, L"帮助", L"帮助"},
        {kAboutCommand, nullptr, L"关于...", L"关于..."},
        {kExportSettingsCommand, nullptr, L"导出设置...", L"导出设置..."},
        {kImportSettingsCommand, nullptr, L"导入设置...", L"导入设置..."},
    };
    for (const Action& a : actionsOfTheWindow) {
        SCOPED_TRACE(a.mainMenuItem);
        if (a.button) {
            EXPECT_EQ(a.button, test::WindowText(control(static_cast<int>(a.id))));
        }
        EXPECT_EQ(a.mainMenuItem, ItemText(window().mainMenu(), a.id));
        EXPECT_EQ(a.trayMenuItem, ItemText(window().trayMenu(), a.id));
    }

    boxes.answers = {IDNO};
    ::SendMessageW(control(kClearSettingsButton), BM_CLICK, 0, 0);  // clear settings, answered No
    EXPECT_EQ((std::vector<std::wstring>{L"这将清除所有设置，要继续吗?"}), boxes.Texts());
    boxes.shown.clear();
    boxes.answers = {IDNO};
    ::SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(kClearSettingsCommand, 0), 0);  // the menu item
    EXPECT_EQ((std::vector<std::wstring>{L"这将清除所有设置，要继续吗?"}), boxes.Texts());
}

TEST_F(MainWindowCommandsTest, HelpAboutAndThePicture) {
    Start();
    std::wstring dir = ProgramDirectory();
    program().RunCommand(kHelpCommand);
    EXPECT_FALSE(::IsWindowVisible(hwnd));
    ASSERT_EQ(1u, actions.shell.size());
    EXPECT_EQ(hwnd, actions.shell[0].owner);
    EXPECT_EQ(L"open", actions.shell[0].verb);
    EXPECT_EQ(dir + L"\\ReadMe.txt", actions.shell[0].file);
    EXPECT_EQ(dir, actions.shell[0].directory);
    EXPECT_EQ(SW_SHOWMAXIMIZED, actions.shell[0].showCode);
    EXPECT_TRUE(boxes.shown.empty());

    // No program for .txt files: notepad.exe from the system folder opens it, and the window hides
    // once it did. Both refused, or no file: a box names the file and the reason, the window stays.
    wchar_t system[MAX_PATH] = {};
    ::GetSystemDirectoryW(system, MAX_PATH);
    const std::wstring help = dir + L"\\ReadMe.txt", notepad = std::wstring(system) + L"\\notepad.exe";
    const std::wstring told = L"找不到帮助文件，请确认ReadMe.txt是否存在或你的系统里是否有程序与文本文件关联。\r\n" + help + L"\r\n";
    const struct {
        std::deque<DWORD> errors;
        size_t launches;
        bool hidden;
        std::wstring box;
    } cases[] = {
        {{ERROR_NO_ASSOCIATION}, 2, true, L""},
        {{ERROR_ACCESS_DENIED}, 2, true, L""},
        {{ERROR_NO_ASSOCIATION, ERROR_FILE_NOT_FOUND}, 2, false, told + SystemErrorText(ERROR_FILE_NOT_FOUND)},
        {{ERROR_FILE_NOT_FOUND}, 1, false, told + SystemErrorText(ERROR_FILE_NOT_FOUND)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.errors.back());
        ::ShowWindow(hwnd, SW_SHOW);
        actions.shell.clear();
        boxes.shown.clear();
        actions.launchErrors = c.errors;
        program().RunCommand(kHelpCommand);
        ASSERT_EQ(c.launches, actions.shell.size());
        if (c.launches == 2) {
            EXPECT_EQ(notepad, actions.shell[1].file);
            EXPECT_EQ(L"\"" + help + L"\"", actions.shell[1].parameters);
            EXPECT_EQ(L"open", actions.shell[1].verb);
            EXPECT_EQ(hwnd, actions.shell[1].owner);
        }
        EXPECT_EQ(c.hidden, !::IsWindowVisible(hwnd));
        EXPECT_EQ(c.box.empty() ? std::vector<std::wstring>{} : std::vector<std::wstring>{c.box}, boxes.Texts());
    }

    ::ShowWindow(hwnd, SW_SHOW);
    program().RunCommand(kAboutCommand);
    ASSERT_EQ(1u, actions.abouts.size());
    EXPECT_EQ(L"【Solmira－Praxilon】", actions.abouts[0].first);
    EXPECT_EQ(std::wstring(L" \u3000\u3000\u3000【Solmira工作室】\r\n \u3000\u3000") + kPublisherHomeAddress +
                  L"\r\n\r\n【Solmira工作室】",
              actions.abouts[0].second);
    EXPECT_NE(nullptr, actions.aboutIcon);
    EXPECT_TRUE(::IsWindowVisible(hwnd));

    actions.shell.clear();
    ::SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(kPublisherPicture, STN_CLICKED),
                   reinterpret_cast<LPARAM>(control(kPublisherPicture)));
    ASSERT_EQ(1u, actions.shell.size());
    EXPECT_EQ(nullptr, actions.shell[0].owner);
    EXPECT_FALSE(actions.shell[0].hasVerb);
    EXPECT_EQ(kPublisherHomeAddress, actions.shell[0].file);
    EXPECT_EQ(SW_SHOWNORMAL, actions.shell[0].showCode);

    HWND tip = nullptr;
    while ((tip = ::FindWindowExW(nullptr, tip, TOOLTIPS_CLASSW, nullptr)) && ::GetWindow(tip, GW_OWNER) != hwnd) {
    }
    ASSERT_NE(nullptr, tip);
    wchar_t text[64] = L"";
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    tool.hwnd = hwnd;
    tool.uId = reinterpret_cast<UINT_PTR>(control(kPublisherPicture));
    tool.lpszText = text;
    ::SendMessageW(tip, TTM_GETTEXTW, 64, reinterpret_cast<LPARAM>(&tool));
    EXPECT_STREQ(L"关于我们......", text);
}

// The help beside the program (a copy of res/ReadMe.txt) is UTF-8 with a byte-order mark and CR LF
// line ends, which every Windows text viewer reads as Chinese, and names what the program shows as
// it shows it: a renamed mark, button or menu item must be renamed in the help too.
TEST(HelpFile, IsUtf8WithCrLfAndQuotesTheTextsOnScreen) {
    const auto bytes = ReadWholeFile(JoinPath(ProgramDirectory(), kHelpFileName));
    ASSERT_TRUE(bytes.has_value());
    const std::string bom = "\xEF\xBB\xBF";
    ASSERT_EQ(bom, bytes->substr(0, 3));
    size_t bareLineFeeds = 0;
    for (size_t i = 0; i < bytes->size(); ++i) bareLineFeeds += (*bytes)[i] == '\n' && (i == 0 || (*bytes)[i - 1] != '\r');
    EXPECT_EQ(0u, bareLineFeeds);
    const std::wstring help = ToUtf16(std::string_view(*bytes).substr(3), CP_UTF8);
    ASSERT_FALSE(help.empty()) << "not UTF-8";
    for (const wchar_t* shown : {kTakenMark, kDuplicateMark, kBareKeyMark, kOptionsButton, kOptionsButtonSet, kRunAsText,
                                 kActivateText, kDiscardQuestion, L"设置完毕", L"导出设置...", L"导入设置...",
                                 L"Tolvenix.exe /export ", L"Tolvenix.exe /import "})
        EXPECT_NE(std::wstring::npos, help.find(shown)) << shown;
}

// "导入设置...": the settings file taken at once, with its outcome told; the imported hotkeys are
// registered unless the hotkeys are suspended, when resuming registers them.
TEST_F(MainWindowCommandsTest, AnImportTakesTheNewHotkeysUnlessSuspendedAndTellsTheOutcome) {
    test::ScratchFolder folder;
    test::WriteFileBytes(folder / L"in.ini", "[Tolvenix]\r\n2=1\r\n702=1\r\n1002=87\r\n");  // slot 2 on Ctrl+W
    test::WriteFileBytes(folder / L"bad.ini", "[Tolvenix]\r\n2=1\r\nX=1\r\n");
    const test::HotkeyCall ctrlW{true, SlotHotkeyId(2), MOD_CONTROL, 'W'};
    struct Case {
        const wchar_t* file;
        bool suspended;
        bool taken;        // the file's settings are in force afterwards
        bool registered;   // and Ctrl+W was registered
        const wchar_t* told;
        UINT icon;
    } cases[] = {
        {L"in.ini", false, true, true, L"已从", MB_ICONINFORMATION},
        {L"in.ini", true, true, false, L"已从", MB_ICONINFORMATION},
        {L"bad.ini", false, false, false, L"第 3 行", MB_ICONWARNING},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::wstring(c.file) + (c.suspended ? L" suspended" : L""));
        scratch.store().DeleteAll();
        scratch.store().SaveValue(L"0", L"1");
        SlotEnabled.fill(false);
        SlotEnabled[0] = true;
        Start();
        HotkeysSuspended = c.suspended;
        api.calls.clear();
        boxes.shown.clear();

        program().ImportSettingsFrom(folder / c.file);
        EXPECT_EQ(c.taken, SlotEnabled[2]);
        EXPECT_EQ(!c.taken, SlotEnabled[0]);
        EXPECT_EQ(c.registered, std::find(api.calls.begin(), api.calls.end(), ctrlW) != api.calls.end());
        if (!c.taken || c.suspended) {
            EXPECT_TRUE(api.calls.empty());
        }
        ASSERT_EQ(1u, boxes.shown.size());
        EXPECT_EQ(L"导入设置", boxes.shown[0].title);
        EXPECT_NE(std::wstring::npos, boxes.shown[0].text.find(c.told)) << boxes.shown[0].text;
        EXPECT_EQ(MB_OK | c.icon, boxes.shown[0].style);

        const std::wstring text = boxes.shown[0].text, mark = L"备份在 ";
        if (size_t at = text.find(mark); at != std::wstring::npos) ::DeleteFileW(text.substr(at + mark.size()).c_str());
        ::DestroyWindow(hwnd);
        test::PumpFor(20);
    }
}

}  // namespace
}  // namespace tvx
