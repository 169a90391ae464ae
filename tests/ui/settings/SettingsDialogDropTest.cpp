// Files dropped on the program rows, as Explorer drops them: a DROPFILES block in global memory sent
// as WM_DROPFILES to the window under the point (a page, or a path box that takes drops itself).

#include "runtime/Dpi.h"
#include "ui/settings/SettingsDialogFixture.h"
#include "ui/settings/SettingsDialogLayout.h"

#include <shlobj.h>

#include <cstring>
#include <string>
#include <vector>

namespace tvx {
namespace {

using namespace test;
using namespace settings_ids;
using namespace settings_layout;

// The block Explorer hands over: the names one after the other, each ended by a null, then a null;
// at, in the client area of the window it goes to. DragFinish, in the dialog, frees it.
HDROP DropOf(const std::vector<std::wstring>& files, POINT at) {
    size_t chars = 1;
    for (const std::wstring& f : files) chars += f.size() + 1;
    HGLOBAL memory = ::GlobalAlloc(GHND, sizeof(DROPFILES) + chars * sizeof(wchar_t));
    auto* block = static_cast<DROPFILES*>(::GlobalLock(memory));
    block->pFiles = sizeof(DROPFILES);
    block->pt = at;
    block->fNC = FALSE;
    block->fWide = TRUE;
    auto* names = reinterpret_cast<wchar_t*>(block + 1);
    for (const std::wstring& f : files) {
        std::memcpy(names, f.c_str(), (f.size() + 1) * sizeof(wchar_t));
        names += f.size() + 1;
    }
    ::GlobalUnlock(memory);
    return static_cast<HDROP>(memory);
}

class FileDrops : public OpenedSettingsDialog {
protected:
    // Drops on a page at a point of the row, as the shell does where no control of the row takes drops.
    void DropOnRow(int page, int row, const std::vector<std::wstring>& files) {
        const int dpi = SettingsDialog::Current()->dpi();
        const POINT at{Scale(30, dpi), Scale(SlotRowTop(row) + 12, dpi)};
        ::SendMessageW(C(PageId(page)), WM_DROPFILES, reinterpret_cast<WPARAM>(DropOf(files, at)), 0);
    }
    std::wstring Path(int n) { return Text(C(SlotPathId(n))); }
};

// One shortcut on the path box of a row that is off: the row is ticked and keeps the shortcut's own
// path; closing then asks before the change is lost.
TEST_F(FileDrops, OneFileOnAPathBoxSetsThatRowAndTicksIt) {
    Open();
    EXPECT_NE(0, ::GetWindowLongW(C(SlotPathId(3)), GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
    EXPECT_NE(0, ::GetWindowLongW(C(PageId(kFirstSlotPage)), GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
    const std::wstring shortcut = L"C:\\users\\Public\\Desktop\\编辑器.lnk";
    ::SendMessageW(C(SlotPathId(3)), WM_DROPFILES, reinterpret_cast<WPARAM>(DropOf({shortcut}, {5, 5})), 0);
    EXPECT_EQ(shortcut, Path(3));
    EXPECT_TRUE(Checked(SlotEnableId(3)));
    EXPECT_TRUE(Enabled(SlotPathId(3)));
    EXPECT_TRUE(SettingsDialog::Current()->changes().slotEnable);
    EXPECT_TRUE(boxes.shown.empty());

    boxes.answers.push_back(IDNO);
    ::SendMessageW(SettingsDialog::Current()->hwnd(), WM_CLOSE, 0, 0);
    ASSERT_EQ(1u, boxes.shown.size());
    EXPECT_EQ(kDiscardQuestion, boxes.shown[0].text);
    EXPECT_NE(nullptr, SettingsDialog::Current());
}

// Several files: the row under the point takes the first whatever it held, and the rows below it on
// that page without a path the others in order; a row with a path is passed over. What finds no row
// is named in one box. A drop below the last row sets nothing.
TEST_F(FileDrops, SeveralFilesFillTheRowAndTheFreeRowsBelowItAndTellWhatDidNotFit) {
    scratch.store().SaveValue(keys::SlotPath(1), L"C:\\old.exe");
    scratch.store().SaveValue(keys::SlotPath(2), L"C:\\kept.exe");
    scratch.store().SaveValue(keys::SlotPath(10), L"C:\\kept-too.exe");
    Open();
    DropOnRow(kFirstSlotPage, 1, {L"C:\\a.exe", L"C:\\b.lnk", L"D:\\文件夹"});
    EXPECT_EQ(L"C:\\a.exe", Path(1));
    EXPECT_EQ(L"C:\\kept.exe", Path(2));
    EXPECT_EQ(L"C:\\b.lnk", Path(3));
    EXPECT_EQ(L"D:\\文件夹", Path(4));
    for (int n : {1, 3, 4}) EXPECT_TRUE(Checked(SlotEnableId(n))) << n;
    EXPECT_FALSE(Checked(SlotEnableId(2)));
    EXPECT_EQ(L"", Path(5));
    EXPECT_TRUE(boxes.shown.empty());

    // The second page runs 20 down to 11: its second-to-last row is slot 11, the last slot 10 (taken).
    DropOnRow(kSecondSlotPage, 8, {L"C:\\x.exe", L"C:\\工具\\y.exe", L"C:\\z.txt"});
    EXPECT_EQ(L"C:\\x.exe", Path(11));
    EXPECT_EQ(L"C:\\kept-too.exe", Path(10));
    ASSERT_EQ(1u, boxes.shown.size());
    EXPECT_EQ(std::wstring(kDropDidNotFitText) + L"\r\ny.exe\r\nz.txt", boxes.shown[0].text);
    for (int n = 12; n < kSlotCount; ++n) EXPECT_EQ(L"", Path(n)) << n;

    const int dpi = SettingsDialog::Current()->dpi();
    const POINT below{Scale(30, dpi), Scale(SlotRowTop(kRowsPerSlotPage) + 12, dpi)};
    ::SendMessageW(C(PageId(kFirstSlotPage)), WM_DROPFILES, reinterpret_cast<WPARAM>(DropOf({L"C:\\c.exe"}, below)), 0);
    for (int n = 5; n < 10; ++n) EXPECT_EQ(L"", Path(n)) << n;
}

}  // namespace
}  // namespace tvx
