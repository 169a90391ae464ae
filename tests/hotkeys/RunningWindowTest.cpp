// "Switch to it": which paths name the same program, and which windows of a process running it count.

#include "hotkeys/RunningWindow.h"
#include "support/Pump.h"
#include "support/Shortcut.h"

#include <gtest/gtest.h>

namespace tvx {
namespace {

using test::MakeShortcut;

// Checks how a program's path is resolved and compared, and which window counts as that program's
// running one. The path tests feed names, full paths and shortcuts to ProgramImagePath and judge
// the results with SameProgramPath. The window test uses this test process as the running program,
// so OwnPath is the path it searches for. Shortcuts and windows are real system objects, made
// before the calls that look them up and removed afterwards.
std::wstring SystemFolder() {
    wchar_t folder[MAX_PATH];
    UINT n = ::GetSystemDirectoryW(folder, MAX_PATH);
    return std::wstring(folder, n);
}

// GetTempPathW ends its result with a backslash, so callers append a file name directly;
// SystemFolder's result needs a separator added.
std::wstring TempFolder() {
    wchar_t temp[MAX_PATH];
    DWORD n = ::GetTempPathW(MAX_PATH, temp);
    return std::wstring(temp, n);
}

std::wstring OwnPath() {
    wchar_t path[MAX_PATH];
    DWORD n = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    return std::wstring(path, n);
}

TEST(ProgramPath, NamesAndShortcutsResolveToTheExecutableTheSystemStarts) {
    const std::wstring notepad = SystemFolder() + L"\\notepad.exe";
    const std::wstring toNotepad = TempFolder() + L"tvx-notepad.lnk";
    const std::wstring toNowhere = TempFolder() + L"tvx-nowhere.lnk";
    MakeShortcut(toNotepad, notepad);
    // This shortcut exists but its target does not, so the case shows that a readable link alone
    // is not enough to resolve.
    MakeShortcut(toNowhere, TempFolder() + L"tvx-no-such-program.exe");
    struct Case {
        std::wstring path;
        bool isNotepad;  // false: resolves to nothing
    } cases[] = {
        {L"notepad", true},
        {L"NOTEPAD.EXE", true},
        {L"  notepad  ", true},
        {notepad, true},
        {SystemFolder() + L"\\..\\system32\\NotePad.exe", true},
        {toNotepad, true},
        {toNowhere, false},
        {TempFolder() + L"tvx-no-such-program.exe", false},
        {L"", false},
    };
    for (const Case& c : cases) {
        std::wstring resolved = ProgramImagePath(c.path);
        // An empty result matches nothing, so a rejected case gives false here; the check below
        // also rules out a wrong but non-empty path.
        EXPECT_EQ(c.isNotepad, SameProgramPath(resolved, notepad)) << c.path << L" -> " << resolved;
        if (!c.isNotepad) {
            EXPECT_EQ(L"", resolved) << c.path;
        }
    }
    ::DeleteFileW(toNotepad.c_str());
    ::DeleteFileW(toNowhere.c_str());
}

TEST(ProgramPath, ComparesAsTheFileSystemDoes) {
    struct Case {
        const wchar_t* a;
        const wchar_t* b;
        bool same;
    } cases[] = {
        {L"C:\\Windows\\system32\\notepad.exe", L"c:\\WINDOWS\\SYSTEM32\\NOTEPAD.EXE", true},
        {L"C:\\工具\\编辑器.exe", L"c:\\工具\\编辑器.EXE", true},
        {L"C:\\Tools\\Été.exe", L"C:\\TOOLS\\ÉTÉ.EXE", true},
        {L"C:\\Tools\\a.exe", L"C:\\Tools\\a.exe.exe", false},
        {L"C:\\Tools\\a.exe", L"D:\\Tools\\a.exe", false},
        {L"", L"", false},  // a path that could not be read matches nothing
    };
    for (const Case& c : cases) EXPECT_EQ(c.same, SameProgramPath(c.a, c.b)) << c.a << L" / " << c.b;
    // The path read from a process id and the one resolved from a file must agree, or a running
    // program would not be recognised.
    EXPECT_TRUE(SameProgramPath(ProcessImagePath(::GetCurrentProcessId()), ProgramImagePath(OwnPath())));
    EXPECT_EQ(L"", ProcessImagePath(0xFFFFFFF0));  // no such process
}

// Destroys its window even when an ASSERT leaves the test early. Locals go in reverse order, so an
// owned window goes before its owner.
struct WindowOwner {
    HWND hwnd;
    ~WindowOwner() { ::DestroyWindow(hwnd); }
};
HWND TopLevel(DWORD exStyle, DWORD style, HWND owner = nullptr) {
    return ::CreateWindowExW(exStyle, L"STATIC", L"tvx", style, 50, 50, 200, 100, owner, nullptr, nullptr, nullptr);
}

TEST(ProgramWindow, OnlyAVisibleUnownedWindowThatIsNoToolWindowCountsAndComesToTheFront) {
    // Windows of this test program stand for the running program.
    const std::wstring self = OwnPath();
    WindowOwner hiddenOwner{TopLevel(0, WS_OVERLAPPEDWINDOW)};
    // Visible, so only having an owner can exclude it; the next window is unowned and visible, so
    // only its tool style can.
    WindowOwner owned{TopLevel(0, WS_OVERLAPPEDWINDOW | WS_VISIBLE, hiddenOwner.hwnd)};
    WindowOwner tool{TopLevel(WS_EX_TOOLWINDOW, WS_OVERLAPPEDWINDOW | WS_VISIBLE)};
    ASSERT_TRUE(owned.hwnd && tool.hwnd);
    EXPECT_EQ(nullptr, FindProgramWindow(self));

    WindowOwner main{TopLevel(0, WS_OVERLAPPEDWINDOW)};
    EXPECT_EQ(nullptr, FindProgramWindow(self)) << "a hidden window counted";
    ::ShowWindow(main.hwnd, SW_SHOWMINIMIZED);
    // A minimized window still has WS_VISIBLE, so it counts where the hidden one did not.
    EXPECT_EQ(main.hwnd, FindProgramWindow(self));
    EXPECT_EQ(nullptr, FindProgramWindow(SystemFolder() + L"\\notepad.exe"));

    ::SetForegroundWindow(tool.hwnd);
    // The tool window was asked to the front first, so that main has to be both restored and
    // activated by this call.
    BringProgramWindowToFront(main.hwnd);
    EXPECT_TRUE(test::PumpUntil([&] { return !::IsIconic(main.hwnd) && ::GetForegroundWindow() == main.hwnd; }, 3000))
        << "iconic " << ::IsIconic(main.hwnd) << ", foreground " << ::GetForegroundWindow();
}

}  // namespace
}  // namespace tvx
