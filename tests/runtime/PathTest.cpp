// Paths as the program takes them apart and builds them: the folder a program starts in and the
// file name a report shows, a file name joined to a folder, a shortcut told by its name.

#include "runtime/Path.h"

#include <gtest/gtest.h>

#include <string>

namespace tvx {
namespace {

// Longer than MAX_PATH: nothing here cuts a path short.
const std::wstring kLongFolder = L"C:\\" + std::wstring(300, L'a');

TEST(Path, FolderAndFileNameSplitAtTheLastSeparator) {
    const struct {
        std::wstring path, folder, name;
    } cases[] = {
        {L"C:\\Tools\\a.exe", L"C:\\Tools", L"a.exe"},
        {L"C:\\Tools\\sub\\a.exe", L"C:\\Tools\\sub", L"a.exe"},
        {L"C:/Tools/a.exe", L"C:/Tools", L"a.exe"},
        {L"C:\\Tools/a.exe", L"C:\\Tools", L"a.exe"},
        {L"C:/Tools\\a.exe", L"C:/Tools", L"a.exe"},
        {L"C:\\a.exe", L"C:\\", L"a.exe"},  // a drive root keeps its backslash
        {L"C:/a.exe", L"C:\\", L"a.exe"},
        {L"a.exe", L"", L"a.exe"},    // no folder named
        {L"\\a.exe", L"", L"a.exe"},  // the current drive's root: no folder named either
        {L"C:\\Tools\\", L"C:\\Tools", L""},  // a trailing separator: the folder itself, no name
        {L"\\\\server\\share\\a.exe", L"\\\\server\\share", L"a.exe"},
        {L"C:\\Program Files (x86)\\My Tools\\a b.exe", L"C:\\Program Files (x86)\\My Tools", L"a b.exe"},
        {L"C:\\工具\\记事本.exe", L"C:\\工具", L"记事本.exe"},
        {L"C:\\v1.2\\run", L"C:\\v1.2", L"run"},
        {kLongFolder + L"\\a.exe", kLongFolder, L"a.exe"},
        {L"", L"", L""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.folder, FolderOf(c.path)) << c.path;
        EXPECT_EQ(c.name, FileNameOf(c.path)) << c.path;
    }
}

TEST(Path, JoinPutsOneBackslashBetweenFolderAndName) {
    const struct {
        std::wstring folder, name, joined;
    } cases[] = {
        {L"C:\\Tools", L"a.exe", L"C:\\Tools\\a.exe"},
        {L"C:\\Tools\\", L"a.exe", L"C:\\Tools\\a.exe"},
        {L"C:\\", L"a.exe", L"C:\\a.exe"},
        {L"", L"a.exe", L"a.exe"},
        {L"C:\\Users\\x\\AppData\\Local", L"Tolvenix\\MsgboxText.txt", L"C:\\Users\\x\\AppData\\Local\\Tolvenix\\MsgboxText.txt"},
        {kLongFolder, L"a.exe", kLongFolder + L"\\a.exe"},
    };
    for (const auto& c : cases) {
        const std::wstring joined = JoinPath(c.folder, c.name);
        EXPECT_EQ(c.joined, joined) << c.folder << L" + " << c.name;
        EXPECT_EQ(FileNameOf(c.name), FileNameOf(joined)) << joined;  // the name comes back out
    }
}

TEST(Path, AShortcutIsAPathEndingInLnkInAnyCase) {
    const struct {
        std::wstring path;
        bool shortcut;
    } cases[] = {
        {L"C:\\Tools\\a.lnk", true},
        {L"C:\\Tools\\a.LNK", true},
        {L"a.Lnk", true},
        {L"C:\\桌面\\记事本.lnk", true},
        {L".lnk", true},
        {L"C:\\Tools\\a.exe", false},
        {L"C:\\Tools\\a.lnk.exe", false},
        {L"C:\\a.lnk\\b.exe", false},
        {L"C:\\Tools\\alnk", false},
        {L"C:\\Tools\\a.lnk ", false},  // the callers drop blanks first
        {L"lnk", false},
        {L"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(c.shortcut, IsShortcutPath(c.path)) << c.path;
}

}  // namespace
}  // namespace tvx
