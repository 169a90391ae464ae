/*
 * Drives a program slot's launch options dialog through a real settings dialog and a scratch
 * store. InOptions clicks the slot's options button and runs a script while the options dialog is
 * up; the script fills the controls and then has to end the dialog, or the test would wait in its
 * modal loop. What was confirmed is first held by the settings dialog, where Options(n), the
 * button's text and its tooltip show it, and PressApply then writes it to the store. Slots count
 * from 0 in ids and value names but from 1 in the captions shown.
 */
#include "app/LaunchLimits.h"
#include "support/Programs.h"
#include "ui/settings/SettingsDialogFixture.h"

#include <shlobj.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <utility>

namespace tvx {
namespace {

using namespace test;

// A key pressed in the focused control of the options dialog, delivered by its modal loop.
void PressInOptions(UINT vk) { ::PostMessageW(::GetFocus(), WM_KEYDOWN, vk, 0); }

// Lists the value names under the application key's Explorer subkey, sorted so that two lists can
// be compared whatever order the registry returns. A key that can't be opened gives an empty list,
// which the tests read as nothing written.
std::vector<std::wstring> SectionValueNames(const std::wstring& applicationKey) {
    std::vector<std::wstring> names;
    HKEY key = nullptr;
    if (::RegOpenKeyExW(HKEY_CURRENT_USER, (applicationKey + L"\\Explorer").c_str(), 0, KEY_QUERY_VALUE, &key) !=
        ERROR_SUCCESS)
        return names;
    for (DWORD i = 0;; ++i) {
        wchar_t name[256];
        // RegEnumValueW takes the buffer size in length and returns the name's length there
        // without the terminating null, so it is set again for every value.
        DWORD length = 256;
        if (::RegEnumValueW(key, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        names.emplace_back(name, length);
    }
    ::RegCloseKey(key);
    std::sort(names.begin(), names.end());
    return names;
}

// Adds access to the options dialog to the opened settings dialog. In and Ticked are static so
// that scripts without captures can call them.
class SlotOptionsDialog : public OpenedSettingsDialog {
protected:
    // Clicks slot n's options button and runs script in the dialog; false when it never showed.
    bool InOptions(int n, std::function<void(HWND)> script) {
        return RunInSlotOptions(C(settings_ids::SlotOptionsId(n)), std::move(script));
    }
    static HWND In(HWND dialog, int id) { return ::GetDlgItem(dialog, id); }
    static bool Ticked(HWND dialog, int id) { return ::SendMessageW(In(dialog, id), BM_GETCHECK, 0, 0) == BST_CHECKED; }
    std::wstring Tip(int n) { return TipOf(SettingsDialog::Current()->markTips(), C(settings_ids::SlotOptionsId(n))); }
};

// Follows one slot through cancel, confirm, apply, reopen and clear. The order matters: the second
// Open relies on the values the first apply stored.
TEST_F(SlotOptionsDialog, OptionsAreEditedStoredReadBackAndRemovedWhenCleared) {
    SlotEnabled[3] = true;
    Open();
    EXPECT_TRUE(Enabled(settings_ids::SlotOptionsId(3)));
    EXPECT_FALSE(Enabled(settings_ids::SlotOptionsId(4)));  // follows its row like "..."
    EXPECT_EQ(kOptionsButton, Text(C(settings_ids::SlotOptionsId(3))));

    // Esc leaves everything as it was.
    ASSERT_TRUE(InOptions(3, [](HWND d) {
        ::SetWindowTextW(In(d, options_ids::kArgs), L"-x");
        // The key is posted, not sent, so it passes through the dialog's message loop, which turns
        // Esc into Cancel and Enter into the default button.
        PressInOptions(VK_ESCAPE);
    }));
    EXPECT_TRUE(SettingsDialog::Current()->Options(3).IsDefault());
    EXPECT_FALSE(SettingsDialog::Current()->changes().slotKeys);

    // Typed, ticked and taken with Enter from the arguments box.
    ASSERT_TRUE(InOptions(3, [](HWND d) {
        EXPECT_EQ(SlotOptionsCaption(3), Text(d));
        // Slot index 3 is shown to the user as number 4, while its values in the store end in 3.
        EXPECT_EQ(L"快捷键4的启动选项", Text(d));
        EXPECT_EQ(In(d, options_ids::kArgs), ::GetFocus());
        EXPECT_EQ(L"", Text(In(d, options_ids::kArgs)));
        EXPECT_EQ(L"", Text(In(d, options_ids::kStartIn)));
        EXPECT_FALSE(Ticked(d, options_ids::kRunAs));
        EXPECT_FALSE(Ticked(d, options_ids::kActivate));
        EXPECT_EQ(kRunAsText, Text(In(d, options_ids::kRunAs)));
        EXPECT_EQ(kActivateText, Text(In(d, options_ids::kActivate)));
        ::SetWindowTextW(In(d, options_ids::kArgs), L"--alpha \"two words\" ");
        ::SetWindowTextW(In(d, options_ids::kStartIn), L"C:\\工作 目录");
        ::SendMessageW(In(d, options_ids::kRunAs), BM_CLICK, 0, 0);
        ::SendMessageW(In(d, options_ids::kActivate), BM_CLICK, 0, 0);
        ::SetFocus(In(d, options_ids::kArgs));
        // PressInOptions posts to whatever has the focus, and the clicks on the check boxes can
        // move it, so the focus was put back in the arguments box first.
        PressInOptions(VK_RETURN);
    }));
    EXPECT_EQ(nullptr, SlotOptionsWindow());
    const SlotOptions& set = SettingsDialog::Current()->Options(3);
    EXPECT_EQ(L"--alpha \"two words\"", set.args);  // the blank at the end goes, the quotes stay
    EXPECT_EQ(L"C:\\工作 目录", set.startIn);
    EXPECT_TRUE(set.runAs);
    EXPECT_TRUE(set.activate);
    EXPECT_TRUE(SettingsDialog::Current()->changes().slotKeys);  // an edit of the row like any other
    // The button and the tooltip change as soon as the options are confirmed, before anything is
    // applied.
    EXPECT_EQ(kOptionsButtonSet, Text(C(settings_ids::SlotOptionsId(3))));
    EXPECT_NE(std::wstring::npos, Tip(3).find(L"参数:--alpha \"two words\"")) << Tip(3);
    EXPECT_NE(std::wstring::npos, Tip(3).find(kActivateText)) << Tip(3);
    PressApply();
    EXPECT_EQ(L"--alpha \"two words\"", scratch.store().GetValue(L"Args3", L""));
    EXPECT_EQ(L"C:\\工作 目录", scratch.store().GetValue(L"StartIn3", L""));
    EXPECT_EQ(L"1", scratch.store().GetValue(L"RunAs3", L""));
    EXPECT_EQ(L"1", scratch.store().GetValue(L"Activate3", L""));

    // Opened again: read back from the store; cleared and applied: the values go.
    Open();
    EXPECT_EQ(kOptionsButtonSet, Text(C(settings_ids::SlotOptionsId(3))));
    ASSERT_TRUE(InOptions(3, [](HWND d) {
        EXPECT_EQ(L"--alpha \"two words\"", Text(In(d, options_ids::kArgs)));
        EXPECT_EQ(L"C:\\工作 目录", Text(In(d, options_ids::kStartIn)));
        EXPECT_TRUE(Ticked(d, options_ids::kRunAs));
        EXPECT_TRUE(Ticked(d, options_ids::kActivate));
        ::SetWindowTextW(In(d, options_ids::kArgs), L"");
        ::SetWindowTextW(In(d, options_ids::kStartIn), L"  ");
        ::SendMessageW(In(d, options_ids::kRunAs), BM_CLICK, 0, 0);
        ::SendMessageW(In(d, options_ids::kActivate), BM_CLICK, 0, 0);
        ::SendMessageW(In(d, IDOK), BM_CLICK, 0, 0);
    }));
    EXPECT_EQ(kOptionsButton, Text(C(settings_ids::SlotOptionsId(3))));
    PressApply();
    // The start folder was set to two blanks, which count as empty. Reading with a default of
    // <missing> tells a removed value from one stored as an empty string.
    for (const wchar_t* name : {L"Args3", L"StartIn3", L"RunAs3", L"Activate3"})
        EXPECT_EQ(L"<missing>", scratch.store().GetValue(name, L"<missing>")) << name;
}

// Typing and pasting past the limit must both stop exactly at it, and OK must then hand on the
// full-length text uncut.
TEST_F(SlotOptionsDialog, ArgumentsAndStartInBoxesStopAtTheLengthALaunchTakes) {
    SlotEnabled[2] = true;
    Open();
    ASSERT_TRUE(InOptions(2, [](HWND d) {
        for (auto [id, limit] : {std::pair{options_ids::kArgs, kArgumentsLimit}, std::pair{options_ids::kStartIn, kStartInLimit}}) {
            const int length = static_cast<int>(limit.maxLength);
            const KeptLengths kept = LengthsPast(In(d, id), length);
            EXPECT_EQ(length, kept.typed) << id;
            EXPECT_EQ(length, kept.pasted) << id;
        }
        ::SendMessageW(In(d, IDOK), BM_CLICK, 0, 0);
    }));
    EXPECT_EQ(kArgumentsLimit.maxLength, SettingsDialog::Current()->Options(2).args.size());
    EXPECT_EQ(kStartInLimit.maxLength, SettingsDialog::Current()->Options(2).startIn.size());
}

// Settings from before the options existed: every option shows its default, and apply writes
// exactly the values it always wrote (an options dialog confirmed unchanged included).
TEST_F(SlotOptionsDialog, OldSettingsShowDefaultsAndApplyWritesNoNewValue) {
    // A slot's values are named by a base plus its index, so 100 is the path of slot 0 and 113
    // that of slot 13. Names such as Args0 are absent, as in the old settings.
    const std::vector<std::pair<const wchar_t*, const wchar_t*>> old = {
        {L"0", L"1"}, {L"100", L"C:\\Windows\\notepad.exe"}, {L"700", L"1"}, {L"1000", L"81"},
        {L"113", L"C:\\tools\\b.lnk"}, {L"5001", L"1"}, {L"Kjxw", L"1"}};
    for (const auto& [name, value] : old) scratch.store().SaveValue(name, value);
    SlotEnabled[0] = SlotEnabled[13] = true;
    Open();
    for (int n = 0; n < kSlotCount; ++n) {
        EXPECT_TRUE(SettingsDialog::Current()->Options(n).IsDefault()) << n;
        EXPECT_EQ(kOptionsButton, Text(C(settings_ids::SlotOptionsId(n)))) << n;
    }
    ASSERT_TRUE(InOptions(0, [](HWND d) {
        EXPECT_EQ(L"", Text(In(d, options_ids::kArgs)));
        EXPECT_EQ(L"", Text(In(d, options_ids::kStartIn)));
        EXPECT_FALSE(Ticked(d, options_ids::kRunAs));
        EXPECT_FALSE(Ticked(d, options_ids::kActivate));
        PressInOptions(VK_RETURN);
    }));
    // Confirming untouched options must not mark the row as edited.
    EXPECT_FALSE(SettingsDialog::Current()->changes().slotKeys);
    PressApply();

    // What apply has always written: the 96 values of the dialog, and nothing else.
    std::vector<std::wstring> expected = {L"ShowMode", L"TxtIetNr", L"Kjxw", L"FullScreenYield"};
    for (int n = 0; n < kSlotCount; ++n)
        for (int base : {0, 100, 700, 1000}) expected.push_back(std::to_wstring(base + n));
    for (int f = 0; f < kFixedCount; ++f)
        for (int base : {5000, 6000, 7000}) expected.push_back(std::to_wstring(base + f));
    // Both lists are sorted as strings, so one extra name, such as RunAs0, makes them differ.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(expected, SectionValueNames(scratch.applicationKey()));
    EXPECT_EQ(L"C:\\Windows\\notepad.exe", scratch.store().GetValue(L"100", L""));
}

TEST_F(SlotOptionsDialog, TheStartInFolderIsOffForAShortcutAsTheRowHoldsItNow) {
    // Case, blanks at the end and surrounding quotes don't matter; the extension of the last path
    // component does. A file named lnk or a folder ending in .lnk is no shortcut.
    const std::pair<const wchar_t*, bool> paths[] = {
        {L"C:\\a\\b.lnk", true},  {L"C:\\A\\B.LNK  ", true}, {L"\"C:\\b c\\d.lnk\"", true},
        {L"C:\\a\\b.exe", false}, {L"", false},                 {L"C:\\lnk", false},
        {L"notepad", false},       {L"C:\\a.lnk\\b.exe", false}};
    // Copying wide characters into a narrow string for the failure text works because these paths
    // are plain ASCII.
    for (const auto& [path, shortcut] : paths)
        EXPECT_EQ(shortcut, TypedPathIsShortcut(path)) << std::string(path, path + wcslen(path));

    SlotEnabled[5] = true;
    scratch.store().SaveValue(L"105", L"C:\\a.exe");
    scratch.store().SaveValue(L"StartIn5", L"D:\\kept");
    Open();
    ::SetWindowTextW(C(settings_ids::SlotPathId(5)), L"C:\\Users\\me\\Desktop\\editor.lnk");  // typed, not yet applied
    // The store still has C:\a.exe, so the disabled boxes show that the text now in the row
    // decides, not the saved path.
    ASSERT_TRUE(InOptions(5, [](HWND d) {
        EXPECT_FALSE(::IsWindowEnabled(In(d, options_ids::kStartIn)));
        EXPECT_FALSE(::IsWindowEnabled(In(d, options_ids::kBrowse)));
        EXPECT_TRUE(::IsWindowEnabled(In(d, options_ids::kArgs)));
        EXPECT_EQ(L"D:\\kept", Text(In(d, options_ids::kStartIn)));  // shown, not lost
        PressInOptions(VK_ESCAPE);
    }));
    ::SetWindowTextW(C(settings_ids::SlotPathId(5)), L"C:\\a.exe");
    ASSERT_TRUE(InOptions(5, [](HWND d) {
        EXPECT_TRUE(::IsWindowEnabled(In(d, options_ids::kStartIn)));
        EXPECT_TRUE(::IsWindowEnabled(In(d, options_ids::kBrowse)));
        PressInOptions(VK_ESCAPE);
    }));
}

TEST_F(SlotOptionsDialog, ClosingWithoutSavingWritesNothingAndSaysWhy) {
    const wchar_t reason[] = L"设置已被替换，设置窗口已关闭，未保存其中的修改。";
    CloseSettingsWithoutSaving(reason);  // none open: nothing, no box
    EXPECT_TRUE(boxes.shown.empty());

    // With an edit and an options dialog open over the settings dialog.
    SlotEnabled[2] = true;
    Open();
    // Unticks the slot in the dialog alone. SlotEnabled[2] must still be true at the end, which
    // shows that the edit was dropped.
    Click(settings_ids::SlotEnableId(2));
    HWND dialog = SettingsDialog::Current()->hwnd();
    ASSERT_TRUE(InOptions(2, [&](HWND d) {
        ::SetWindowTextW(In(d, options_ids::kArgs), L"-x");
        // Called while the options dialog's modal loop is still running, so that dialog must be
        // hidden when the call returns, and both windows must be gone once InOptions has returned.
        CloseSettingsWithoutSaving(reason);
        EXPECT_FALSE(::IsWindowVisible(d));
        if (::IsWindowVisible(d)) PressInOptions(VK_ESCAPE);  // the test goes on instead of waiting
    }));
    EXPECT_EQ(nullptr, SlotOptionsWindow());
    EXPECT_FALSE(::IsWindow(dialog));
    EXPECT_EQ(nullptr, SettingsDialog::Current());
    EXPECT_TRUE(SectionValueNames(scratch.applicationKey()).empty());
    EXPECT_TRUE(SlotEnabled[2]);
    // Closing this way must not touch the hotkey registration either.
    EXPECT_TRUE(registrar.calls.empty());
    ASSERT_EQ(1u, boxes.shown.size());
    EXPECT_EQ(reason, boxes.shown[0].text);
    EXPECT_EQ(L"Tolvenix", boxes.shown[0].title);

    // A settings dialog alone goes the same way, and a new one opens afterwards.
    Open();
    Click(settings_ids::SlotEnableId(2));
    CloseSettingsWithoutSaving(reason);
    test::PumpFor(20);
    EXPECT_EQ(nullptr, SettingsDialog::Current());
    EXPECT_TRUE(SectionValueNames(scratch.applicationKey()).empty());
    // The recorder keeps the box from the first part, so two means one more.
    EXPECT_EQ(2u, boxes.shown.size());
    EXPECT_NE(nullptr, Open());
}

// Answers the folder browser from inside its own modal loop: selects a folder and presses OK.
struct FolderBrowserScript {
    // Static, because a timer callback gets no pointer to data of its own.
    static inline std::wstring folder;
    static inline bool answered = false;
    // The timer has no window, so the browser's own message loop calls this. The id passed in is
    // the one the system chose, which KillTimer needs.
    static void CALLBACK Tick(HWND, UINT, UINT_PTR id, DWORD) {
        HWND browser = SystemDialogOfThisThread();
        // Ticks before the browser exists do nothing, and the next one tries again 100 ms later.
        if (!browser || answered) return;
        // Set before any message is sent, so that a tick arriving while the browser handles the
        // selection returns at the check above.
        answered = true;
        ::KillTimer(nullptr, id);
        ::SendMessageW(browser, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(folder.c_str()));
        ::PostMessageW(browser, WM_COMMAND, IDOK, 0);
    }
};

TEST_F(SlotOptionsDialog, TheFolderBrowserFillsTheStartInBox) {
    wchar_t windows[MAX_PATH] = {};
    ::GetWindowsDirectoryW(windows, MAX_PATH);
    SlotEnabled[6] = true;
    Open();
    ASSERT_TRUE(InOptions(6, [&](HWND d) {
        // Both statics outlive a test, so they are set anew before the timer starts.
        FolderBrowserScript::folder = windows;
        FolderBrowserScript::answered = false;
        ::SetTimer(nullptr, 0, 100, &FolderBrowserScript::Tick);
        ::SendMessageW(In(d, options_ids::kBrowse), BM_CLICK, 0, 0);  // returns once the browser has closed
        EXPECT_TRUE(FolderBrowserScript::answered);
        // Compared without regard to case, since the browser may spell the folder's path
        // differently from GetWindowsDirectoryW.
        EXPECT_EQ(0, lstrcmpiW(windows, Text(In(d, options_ids::kStartIn)).c_str())) << Text(In(d, options_ids::kStartIn));
        PressInOptions(VK_RETURN);
    }));
    EXPECT_EQ(0, lstrcmpiW(windows, SettingsDialog::Current()->Options(6).startIn.c_str()));
}

}  // namespace
}  // namespace tvx
