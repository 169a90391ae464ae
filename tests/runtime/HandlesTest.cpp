// The owners of registry keys, kernel objects and files: each counts what it holds, closes it when
// it goes, and takes its kind's own "no handle" value for none.

#include "runtime/Handles.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace tvx {
namespace {

bool KernelHandleOpen(HANDLE h) {
    DWORD flags = 0;
    return ::GetHandleInformation(h, &flags) != FALSE;
}

TEST(Handles, KernelObjectsAndFilesAreCountedAndClosed) {
    wchar_t folder[MAX_PATH];
    ASSERT_NE(0u, ::GetTempPathW(MAX_PATH, folder));
    wchar_t file[MAX_PATH];
    ASSERT_NE(0u, ::GetTempFileNameW(folder, L"tvx", 0, file));
    const long before = handle_count::Live(HandleKind::KernelObject);
    HANDLE rawEvent = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE rawFile = ::CreateFileW(file, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_TRUE(rawEvent && rawFile != INVALID_HANDLE_VALUE);
    {
        UniqueKernelHandle event(rawEvent);
        UniqueFileHandle written(rawFile);
        EXPECT_EQ(before + 2, handle_count::Live(HandleKind::KernelObject));
        EXPECT_TRUE(written.close());  // closed now, and said so
        EXPECT_FALSE(KernelHandleOpen(rawFile));
        EXPECT_FALSE(written.close());  // nothing left to close
        EXPECT_TRUE(KernelHandleOpen(rawEvent));
    }
    EXPECT_FALSE(KernelHandleOpen(rawEvent));
    EXPECT_EQ(before, handle_count::Live(HandleKind::KernelObject));

    // CreateFile's failure value is no handle: not counted, not closed, false.
    UniqueFileHandle missing(::CreateFileW(L"C:\\no such folder\\x.txt", GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                           FILE_ATTRIBUTE_NORMAL, nullptr));
    EXPECT_FALSE(missing);
    EXPECT_EQ(before, handle_count::Live(HandleKind::KernelObject));
    ::DeleteFileW(file);
}

TEST(Handles, RegistryKeysAreCountedAndClosed) {
    const long before = handle_count::Live(HandleKind::RegistryKey);
    HKEY raw = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, ::RegOpenKeyExW(HKEY_CURRENT_USER, L"Software", 0, KEY_READ, &raw));
    {
        UniqueKey key(raw);
        EXPECT_EQ(before + 1, handle_count::Live(HandleKind::RegistryKey));
        EXPECT_EQ(ERROR_SUCCESS, ::RegQueryInfoKeyW(key.get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                    nullptr, nullptr, nullptr, nullptr, nullptr));
    }
    EXPECT_EQ(before, handle_count::Live(HandleKind::RegistryKey));
    EXPECT_NE(ERROR_SUCCESS, ::RegQueryInfoKeyW(raw, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                nullptr, nullptr, nullptr, nullptr));
}

}  // namespace
}  // namespace tvx
