// What the real system actions hand the system: the start-up information of a direct start, and a
// start through the desktop shell's own process.

#include "runtime/ComApartment.h"
#include "runtime/DesktopShell.h"
#include "runtime/SystemActions.h"
#include "runtime/SystemLibrary.h"
#include "support/Programs.h"
#include "support/Scratch.h"

#include <gtest/gtest.h>

namespace tvx {
namespace {

// "Default" leaves the window state to the program: the documentation excludes SW_SHOWDEFAULT there.
TEST(SystemActions, TheStartupInformationCarriesAWindowStateOnlyWhenOneIsChosen) {
    const struct {
        int showCode;
        DWORD flags;
        WORD show;
    } cases[] = {
        {SW_SHOWMAXIMIZED, STARTF_USESHOWWINDOW, SW_SHOWMAXIMIZED},
        {SW_SHOWMINIMIZED, STARTF_USESHOWWINDOW, SW_SHOWMINIMIZED},
        {SW_SHOWDEFAULT, 0, 0},
    };
    for (const auto& c : cases) {
        const STARTUPINFOW startup = StartupInfoFor(c.showCode);
        EXPECT_EQ(sizeof(startup), startup.cb);
        EXPECT_EQ(c.flags, startup.dwFlags) << c.showCode;
        EXPECT_EQ(c.show, startup.wShowWindow) << c.showCode;
    }
}

// Under Wine every process and the shell run elevated, so the program never takes this way by
// itself; the way works all the same: the shell's process starts the program with its arguments,
// folder and window state.
TEST(SystemActions, TheDesktopShellStartsAProgramWithItsArgumentsFolderAndWindowState) {
    const test::MarkerCopy marker(L"runtime-shell-level-marker.exe");
    test::ScratchFolder folder;
    const ComApartment com;
    ASSERT_TRUE(com.ready());
    ASSERT_TRUE(StartThroughDesktopShell(marker.path(), L"--alpha \"two words\"", folder.path(), SW_SHOWMAXIMIZED));
    ASSERT_TRUE(test::Eventually([&] { return test::FileExists(marker.log()); }, 15000)) << "nothing started";
    ::Sleep(200);  // the line is written whole by now
    const std::string log = test::ReadFileBytes(marker.log());
    const std::string started = "started show=3 cwd=" + std::string(folder.path().begin(), folder.path().end());
    EXPECT_EQ(0u, log.find(started + "\r\nargs=--alpha \"two words\"\r\n")) << log;
}

TEST(SystemActions, ThisProcessAsWineRunsItIsElevated) {
    EXPECT_TRUE(CurrentElevation().process);
}

// After the restriction a DLL beside the program is no longer found by its name alone.
TEST(SystemLibrary, AfterTheRestrictionADllIsLoadedByNameFromTheSystemFolderOnly) {
    wchar_t system[MAX_PATH];
    ::GetSystemDirectoryW(system, MAX_PATH);
    const std::wstring besides = test::BinDir() + L"\\tvx-beside-test.dll";
    ASSERT_TRUE(::CopyFileW((std::wstring(system) + L"\\version.dll").c_str(), besides.c_str(), FALSE));
    HMODULE before = ::LoadLibraryW(L"tvx-beside-test.dll");
    EXPECT_NE(nullptr, before);
    if (before) ::FreeLibrary(before);

    EXPECT_TRUE(RestrictDllSearchToSystemFolder());
    HMODULE after = ::LoadLibraryW(L"tvx-beside-test.dll");
    EXPECT_EQ(nullptr, after);
    if (after) ::FreeLibrary(after);
    EXPECT_NE(nullptr, ::LoadLibraryW(L"version.dll"));  // from the system folder

    // The rest of this test program searches as before.
    const auto search = LoadedFunction<BOOL(WINAPI*)(DWORD)>(L"kernel32.dll", "SetDefaultDllDirectories");
    search(LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);
    ::DeleteFileW(besides.c_str());
}

}  // namespace
}  // namespace tvx
