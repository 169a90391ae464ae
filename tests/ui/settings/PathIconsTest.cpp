// The icons beside the program rows: the shell's icon for a program, a document and a shortcut, the
// missing-file icon and its tooltip for a path where nothing is, a new icon for a new path, a lookup
// that hangs (a share that does not answer, played through the lookup's test wait) that holds
// neither the dialog nor its closing, and every icon and GDI object freed with the dialog.

#include "runtime/Dpi.h"
#include "support/DpiChecks.h"
#include "support/GdiObjects.h"
#include "support/Shortcut.h"
#include "ui/settings/SettingsDialogFixture.h"

#include <string>

namespace tvx {
namespace {

using namespace test;
using namespace settings_ids;

std::wstring ThisProgram() {
    wchar_t path[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    return path;
}

void MakeFile(const std::wstring& path) {
    ::CloseHandle(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
}

class RowIcons : public OpenedSettingsDialog {
protected:
    void TearDown() override {
        SetPathIconLookupWaitForTests(nullptr);
        OpenedSettingsDialog::TearDown();
        PumpUntil([] { return PathIconLoader::Outstanding() == 0; }, 5000);
    }
    HICON Shown(int n) { return reinterpret_cast<HICON>(::SendMessageW(C(SlotIconId(n)), STM_GETICON, 0, 0)); }
    PathIconState State(int n) { return SettingsDialog::Current()->IconState(n); }
    std::wstring Tip(int n) { return TipOf(SettingsDialog::Current()->markTips(), C(SlotIconId(n))); }
    // Until every lookup asked for has answered and its answer is shown.
    bool Settled() {
        return PumpUntil([] { return PathIconLoader::Outstanding() == 0; }, 10000) && (PumpFor(50), true);
    }

    ScratchFolder folder;
};

TEST_F(RowIcons, EachRowShowsTheShellsIconForItsPathAndTheMissingIconWhereNothingIs) {
    const std::wstring document = folder / L"说明.txt", shortcut = folder / L"工具.lnk";
    MakeFile(document);
    MakeShortcut(shortcut, ThisProgram());
    const std::wstring paths[] = {ThisProgram(), document, shortcut, folder / L"不在这里.exe", L""};
    for (int n = 0; n < 5; ++n) scratch.store().SaveValue(keys::SlotPath(n), paths[n]);
    Open();
    ASSERT_TRUE(Settled());
    const int size = SystemMetricForDpi(SM_CXSMICON, SettingsDialog::Current()->dpi());
    HICON missing = SettingsDialog::Current()->missingFileIcon();
    ASSERT_NE(nullptr, missing);
    EXPECT_EQ(size, IconSize(missing));
    for (int n : {0, 1, 2}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(PathIconState::Found, State(n));
        EXPECT_NE(nullptr, Shown(n));
        EXPECT_NE(missing, Shown(n));
        EXPECT_EQ(size, IconSize(Shown(n)));
        EXPECT_EQ(L"", Tip(n));
    }
    EXPECT_EQ(PathIconState::Missing, State(3));
    EXPECT_EQ(missing, Shown(3));
    EXPECT_EQ(kMissingFileTip, Tip(3));
    EXPECT_EQ(PathIconState::None, State(4));
    EXPECT_EQ(nullptr, Shown(4));
    EXPECT_EQ(paths[2], Text(C(SlotPathId(2))));  // a shortcut stays a shortcut

    // Typed paths: the missing row now names a program, the program's row a file that is not there,
    // and a name with a variable in it, as a launch expands it.
    ::SetWindowTextW(C(SlotPathId(3)), ThisProgram().c_str());
    ::SetWindowTextW(C(SlotPathId(0)), (folder / L"没有.exe").c_str());
    ::SetWindowTextW(C(SlotPathId(4)), L"%SystemRoot%\\notepad.exe");
    EXPECT_TRUE(PumpUntil([&] { return State(3) == PathIconState::Found && State(0) == PathIconState::Missing &&
                                       State(4) == PathIconState::Found; }, 10000));
    EXPECT_EQ(missing, Shown(0));
    EXPECT_EQ(kMissingFileTip, Tip(0));
    EXPECT_NE(missing, Shown(3));
    EXPECT_EQ(L"", Tip(3));
    EXPECT_TRUE(boxes.shown.empty());
}

// A share that does not answer: the row's lookup waits (the test wait) while the dialog opens, the
// other rows get their icons and the pages switch; closing does not wait for it, and its icon, found
// after the dialog went, is freed on its thread. Every icon and GDI object of the dialog goes with it.
TEST_F(RowIcons, AHangingLookupHoldsNeitherTheDialogNorItsCloseAndNothingIsLeftAfterwards) {
    const std::wstring slow = folder / L"慢.txt";
    MakeFile(slow);
    scratch.store().SaveValue(keys::SlotPath(0), slow);
    scratch.store().SaveValue(keys::SlotPath(1), ThisProgram());
    scratch.store().SaveValue(keys::SlotPath(2), folder / L"不在.exe");
    // Once, for what the shell keeps for the process (its image lists, its icon cache).
    Open();
    ASSERT_TRUE(Settled());
    CloseSettingsDialog();
    PumpFor(50);
    const long icons = handle_count::Live(HandleKind::Icon), gdi = GdiObjectsInProcess();

    UniqueKernelHandle release(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    volatile LONG waiting = 0;
    SetPathIconLookupWaitForTests([&](const std::wstring& path) {
        if (path != slow) return;
        ::InterlockedExchange(&waiting, 1);
        ::WaitForSingleObject(release.get(), 20000);
    });
    const DWORD start = ::GetTickCount();
    ASSERT_NE(nullptr, Open());
    EXPECT_TRUE(PumpUntil([&] { return State(1) == PathIconState::Found && State(2) == PathIconState::Missing; }, 10000));
    EXPECT_EQ(1, waiting);
    EXPECT_EQ(PathIconState::None, State(0));
    TabCtrl_SetCurFocus(C(kTab), 2);  // the dialog answers as ever
    EXPECT_TRUE(::IsWindowVisible(C(PageId(2))));
    CloseSettingsDialog();
    EXPECT_EQ(nullptr, SettingsDialog::Current());
    EXPECT_LT(::GetTickCount() - start, 5000u);
    EXPECT_EQ(1, PathIconLoader::Outstanding());

    ::SetEvent(release.get());
    EXPECT_TRUE(PumpUntil([] { return PathIconLoader::Outstanding() == 0; }, 10000));
    PumpFor(50);
    EXPECT_EQ(icons, handle_count::Live(HandleKind::Icon));
    EXPECT_EQ(gdi, GdiObjectsInProcess());
}

}  // namespace
}  // namespace tvx
