// The shell's icon for a path, at the size a DPI asks for: a program, a document and a folder have
// one of exactly that size; a path that is not there has none (it must not pass for a file).

#include "runtime/ComApartment.h"
#include "runtime/ShellIcon.h"
#include "support/DpiChecks.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace tvx {
namespace {

std::wstring ThisProgram() {
    wchar_t path[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    return path;
}

TEST(ShellIcon, AProgramADocumentAndAFolderHaveAnIconOfTheSizeAsked) {
    ComApartment com;
    wchar_t temp[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, temp);
    const std::wstring document = std::wstring(temp) + L"tvx-shell-icon.txt";
    ::CloseHandle(::CreateFileW(document.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    for (const std::wstring& path : {ThisProgram(), document, std::wstring(temp)}) {
        for (int size : {16, 24, 32, 48}) {
            UniqueIcon icon = ShellIconForPath(path, size);
            ASSERT_TRUE(icon) << path << " at " << size;
            const SIZE got = test::IconPixels(icon.get());
            EXPECT_EQ(size, got.cx) << path;
            EXPECT_EQ(size, got.cy) << path;
        }
    }
    ::DeleteFileW(document.c_str());
}

TEST(ShellIcon, APathThatIsNotThereHasNone) {
    ComApartment com;
    EXPECT_FALSE(ShellIconForPath(L"C:\\no such folder\\program.exe", 16));
    EXPECT_FALSE(ShellIconForPath(L"", 16));
}

}  // namespace
}  // namespace tvx
