// The tray menu's list of hotkeys: which rows it shows, their texts, order, marks and icons, a
// lookup that does not answer, the icons given back when the menu closes, and what a chosen item
// does.

#include "LoadedProgram.h"

#include "app/SettingsKeys.h"
#include "hotkeys/Actions.h"
#include "hotkeys/LaunchThread.h"
#include "support/GdiObjects.h"
#include "ui/main/MainWindowCommands.h"
#include "ui/main/TrayHotkeyItems.h"
#include "ui/main/TrayIcon.h"

#include <chrono>

namespace tvx {
namespace {

using test::MenuTexts;

class TrayHotkeyItemsTest : public test::LoadedProgram {
protected:
    void Set(const std::wstring& key, const std::wstring& value) { scratch.store().SaveValue(key, value); }
    void EnableSlot(int n, const std::wstring& path) {
        Set(keys::SlotEnable(n), L"1");
        Set(keys::SlotPath(n), path);
    }

    // The rows of the test: an editor with a description and an icon, a shortcut, a program whose
    // combination another program holds and whose name has an "&", a disabled row and an enabled
    // one without a path (neither listed), the shutdown and the web address, and the suspend hotkey
    // (no item of the list: the menu's first item is its toggle).
    void SetRows() {
        EnableSlot(0, L"C:\\tools\\editor.exe");
        Set(keys::SlotModifier(0), L"5");  // Alt+Ctrl
        Set(keys::SlotKey(0), L"78");      // N
        EnableSlot(2, L"C:\\links\\My Tool.lnk");
        EnableSlot(3, L"D:\\lab\\R&D.exe");
        Set(keys::SlotPath(5), L"C:\\tools\\off.exe");
        Set(keys::SlotEnable(6), L"1");
        Set(keys::FixedEnable(0), L"1");
        Set(keys::FixedEnable(2), L"1");
        Set(keys::FixedModifier(2), L"4");  // Alt+Ctrl in the fixed hotkeys' list
        Set(keys::FixedKey(2), L"87");      // W
        Set(keys::FixedEnable(kSuspendHotkey), L"1");
        Set(keys::FixedKey(kSuspendHotkey), L"80");  // P
        api.refused = {{MOD_ALT, '3'}};
        LoadEnableFlags();
    }

    // Only the editor is known to the "shell": a description and an icon.
    static ProgramLook FakeLookup(const std::wstring& path, int) {
        ProgramLook look;
        if (path == L"C:\\tools\\editor.exe") {
            look.description = L"编辑器";
            look.icon.reset(::CopyIcon(::LoadIconW(nullptr, IDI_APPLICATION)));
        }
        return look;
    }

    static HBITMAP ItemBitmap(HMENU menu, UINT id) {
        MENUITEMINFOW info{};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_BITMAP;
        return ::GetMenuItemInfoW(menu, id, FALSE, &info) ? info.hbmpItem : nullptr;
    }
};

const std::vector<std::wstring> kTrayMenuToday = {
    L"取消快捷键", L"-", L"设置自启动", L"撤消自启动", L"-", L"清除设置", L"-", L"导出设置...",
    L"导入设置...", L"-", L"快捷键设置", L"-", L"帮助", L"关于...", L"-", L"退出程序"};

TEST_F(TrayHotkeyItemsTest, EnabledRowsWithAPathAndTheFixedActionsFollowTheSettingsItemAndGoAgain) {
    SetRows();
    Start();
    HMENU menu = window().trayMenu();
    ASSERT_EQ(kTrayMenuToday, MenuTexts(menu));
    const long gdi = handle_count::Live(HandleKind::GdiObject), icons = handle_count::Live(HandleKind::Icon);
    {
        TrayHotkeyItems items;
        items.Insert(menu, CurrentTrayHotkeyEntries(), 96, &FakeLookup);
        std::vector<std::wstring> expected(kTrayMenuToday.begin(), kTrayMenuToday.begin() + 11);
        for (const wchar_t* item : {L"-", L"1  编辑器\tAlt+Ctrl+N", L"3  My Tool\tAlt+2", L"4  R&&D\tAlt+3（已被占用）",
                                    L"-", L"关机...\tWin+F10", L"上网\tAlt+Ctrl+W"})
            expected.push_back(item);
        expected.insert(expected.end(), kTrayMenuToday.begin() + 11, kTrayMenuToday.end());
        EXPECT_EQ(expected, MenuTexts(menu));
        EXPECT_EQ(kFirstLaunchSlotCommand + 3, ::GetMenuItemID(menu, 14));
        EXPECT_EQ(kFirstFixedActionCommand + 2, ::GetMenuItemID(menu, 17));

        // The editor's icon, at the small-icon size, as a 32-bit bitmap; the others have none.
        HBITMAP editor = ItemBitmap(menu, kFirstLaunchSlotCommand);
        ASSERT_NE(nullptr, editor);
        BITMAP look{};
        ASSERT_TRUE(::GetObjectW(editor, sizeof(look), &look));
        EXPECT_EQ(16, look.bmWidth);
        EXPECT_EQ(32, look.bmBitsPixel);
        EXPECT_EQ(nullptr, ItemBitmap(menu, kFirstLaunchSlotCommand + 2));
        EXPECT_EQ(1u, items.iconCount());
        EXPECT_EQ(icons, handle_count::Live(HandleKind::Icon)) << "the icon lives only as the item's bitmap";

        // At 144 DPI the icons are 24 pixels, and the list is made once, not twice.
        items.Insert(menu, CurrentTrayHotkeyEntries(), 144, &FakeLookup);
        EXPECT_EQ(expected, MenuTexts(menu));
        ASSERT_TRUE(::GetObjectW(ItemBitmap(menu, kFirstLaunchSlotCommand), sizeof(look), &look));
        EXPECT_EQ(24, look.bmWidth);

        items.Remove();
        EXPECT_EQ(kTrayMenuToday, MenuTexts(menu));
        EXPECT_EQ(gdi, handle_count::Live(HandleKind::GdiObject));
    }

    // Suspended, the list is the same, without marks: nothing is registered to be refused.
    program().RunCommand(kToggleHotkeysCommand);
    ASSERT_TRUE(HotkeysSuspended);
    const auto entries = CurrentTrayHotkeyEntries();
    ASSERT_EQ(5u, entries.size());
    EXPECT_FALSE(entries[2].takenElsewhere);
}

TEST_F(TrayHotkeyItemsTest, WithNoRowSetTheMenuIsAsToday) {
    Set(keys::SlotPath(1), L"C:\\tools\\editor.exe");  // a path, but not enabled
    LoadEnableFlags();
    Start();
    TrayHotkeyItems items;
    items.Insert(window().trayMenu(), CurrentTrayHotkeyEntries(), 96, &FakeLookup);
    EXPECT_EQ(kTrayMenuToday, MenuTexts(window().trayMenu()));
}

// A path on a share that does not answer: the menu waits a short while in all, shows the item by
// its file name without an icon, and the icon found too late is given back by the worker.
TEST_F(TrayHotkeyItemsTest, ALookupThatDoesNotAnswerLeavesTheItemWithoutAnIcon) {
    EnableSlot(0, L"\\\\silent\\share\\tool.exe");
    EnableSlot(1, L"C:\\tools\\editor.exe");
    LoadEnableFlags();
    Start();
    const long icons = handle_count::Live(HandleKind::Icon);
    auto slowLookup = [](const std::wstring& path, int size) {
        if (path.find(L"silent") != std::wstring::npos) ::Sleep(1500);
        ProgramLook look = FakeLookup(path, size);
        if (!look.icon) look.icon.reset(::CopyIcon(::LoadIconW(nullptr, IDI_APPLICATION)));
        return look;
    };
    HMENU menu = window().trayMenu();
    TrayHotkeyItems items;
    const auto began = std::chrono::steady_clock::now();
    items.Insert(menu, CurrentTrayHotkeyEntries(), 96, slowLookup, 200);
    const auto took = std::chrono::steady_clock::now() - began;
    EXPECT_LT(took, std::chrono::milliseconds(1000));
    auto texts = MenuTexts(menu);
    EXPECT_EQ(L"1  tool\tAlt+0", texts[12]);
    EXPECT_EQ(L"2  editor\tAlt+1", texts[13]) << "looked up after the silent one: too late as well";
    EXPECT_EQ(nullptr, ItemBitmap(menu, kFirstLaunchSlotCommand));
    items.Remove();
    EXPECT_TRUE(test::Eventually([&] { return handle_count::Live(HandleKind::Icon) == icons; }, 5000))
        << "the late icons were not given back";
}

// The real menu, opened as a right click on the icon opens it: its items have their bitmaps while
// it is open, and every GDI object is given back when it closes. The first opening fills the
// shell's own icon cache, which the process keeps: the count is taken from the second one on.
TEST_F(TrayHotkeyItemsTest, TheOpenMenuShowsTheListAndGivesItsIconsBackWhenItCloses) {
    EnableSlot(0, test::BinDir() + L"\\tvx_marker.exe");
    LoadEnableFlags();
    Start();
    static std::vector<std::wstring> seen;
    static bool hadBitmap;
    auto openAndClose = [&] {
        seen.clear();
        hadBitmap = false;
        const UINT_PTR timer = ::SetTimer(nullptr, 0, 100, [](HWND, UINT, UINT_PTR id, DWORD) {
            HWND popup = ::FindWindowW(L"#32768", nullptr);
            if (!popup || !::IsWindowVisible(popup)) return;
            HMENU open = reinterpret_cast<HMENU>(::SendMessageW(popup, MN_GETHMENU, 0, 0));
            for (int i = 0; i < ::GetMenuItemCount(open); ++i) {
                wchar_t text[64] = L"";
                ::GetMenuStringW(open, static_cast<UINT>(i), text, 64, MF_BYPOSITION);
                seen.push_back(text);
            }
            hadBitmap = ItemBitmap(open, kFirstLaunchSlotCommand) != nullptr;
            ::KillTimer(nullptr, id);
            ::EndMenu();
        });
        ::SendMessageW(hwnd, kTrayCallbackMessage, kTrayIconId, WM_RBUTTONDOWN);
        ::KillTimer(nullptr, timer);
        test::PumpFor(50);
    };
    openAndClose();
    const long gdi = test::GdiObjectsInProcess(), counted = handle_count::Live(HandleKind::GdiObject);
    openAndClose();
    ASSERT_EQ(kTrayMenuToday.size() + 2, seen.size());
    EXPECT_EQ(L"1  tvx_marker\tAlt+0", seen[12]);
    EXPECT_TRUE(hadBitmap) << "the program's icon";
    EXPECT_EQ(kTrayMenuToday, MenuTexts(window().trayMenu()));
    EXPECT_EQ(counted, handle_count::Live(HandleKind::GdiObject));
    EXPECT_EQ(gdi, test::GdiObjectsInProcess());
}

// A chosen item does what its hotkey does: the question when "Kjxw" asks, the launch, the fixed
// actions with theirs; also while the hotkeys are suspended. A row disabled meanwhile does nothing.
TEST_F(TrayHotkeyItemsTest, AChosenItemDoesWhatItsHotkeyDoesEvenWhileSuspended) {
    EnableSlot(0, L"C:\\tools\\editor.exe");
    Set(keys::kAskBeforeLaunch, L"1");
    Set(keys::FixedEnable(0), L"1");
    LoadEnableFlags();
    Start();
    program().RunCommand(kToggleHotkeysCommand);
    ASSERT_TRUE(HotkeysSuspended);

    boxes.answers = {IDYES};
    program().RunCommand(kFirstLaunchSlotCommand);
    ASSERT_TRUE(test::WaitForLaunches());
    EXPECT_EQ((std::vector<std::wstring>{L"真的要以缺省方式启动\r\nC:\\tools\\editor.exe吗？"}), boxes.Texts());
    ASSERT_EQ(1u, actions.shell.size());
    EXPECT_EQ(L"C:\\tools\\editor.exe", actions.shell[0].file);

    boxes.shown.clear();
    boxes.answers = {IDYES};
    program().RunCommand(kFirstFixedActionCommand);
    EXPECT_EQ((std::vector<UINT>{kShutdownFlags}), actions.exits);

    SlotEnabled[0] = false;
    boxes.shown.clear();
    program().RunCommand(kFirstLaunchSlotCommand);
    ASSERT_TRUE(test::WaitForLaunches());
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(1u, actions.shell.size());
}

}  // namespace
}  // namespace tvx
