// Files read and written as a whole (the settings file, its backups, the bulletin): bytes come back
// unchanged, a file over the limit is not read, a refused open says why and deletes nothing, a write
// that fails half-way leaves the file it was to replace, and a backup written with CREATE_NEW never
// replaces an older one.

#include "runtime/WholeFile.h"

#include "runtime/Handles.h"
#include "support/Scratch.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

namespace tvx {
namespace {

using test::ScratchFolder;

// A failed read turns into a text that no test here writes, so a comparison fails with a readable
// value. An empty file still gives "" and stays distinct from a failure.
std::string Read(const std::wstring& path) { return ReadWholeFile(path).value_or("(not read)"); }

TEST(WholeFile, WhatIsWrittenReadsBackByteForByte) {
    ScratchFolder folder;
    const struct {
        const char* what;
        // Held as std::string so that a NUL inside counts as data. The third case passes its
        // length, 10, because the literal alone would end after the "a".
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"one line", "[Tolvenix]\r\n"},
        {"NUL, CR, LF and bytes over 0x7F", std::string("a\0b\r\n\n\xEF\xBB\xBF\xFF", 10)},
        {"3 MiB", std::string(3 << 20, 'x')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The path is the same for each case, so every case after the first also replaces the file
        // of the one before.
        const std::wstring path = folder / L"file.bin";
        ASSERT_EQ(0u, WriteWholeFile(path, c.bytes));
        // Both outputs start at values a good read must not leave or produce: tooLarge has to be
        // set to false by the call, while error has to keep its 12345.
        bool tooLarge = true;
        DWORD error = 12345;
        const auto read = ReadWholeFile(path, SIZE_MAX, &error, &tooLarge);
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(c.bytes, *read);
        EXPECT_FALSE(tooLarge);
        EXPECT_EQ(12345u, error) << "an error was reported for a good read";
    }
}

TEST(WholeFile, CreateAlwaysReplacesEverythingAndCreateNewNeverTouchesAnExistingFile) {
    ScratchFolder folder;
    const std::wstring path = folder / L"backup.ini";
    // With 1000 bytes there first, a write that did not truncate would read back as "new" followed
    // by 997 times "o".
    ASSERT_EQ(0u, WriteWholeFile(path, std::string(1000, 'o')));
    ASSERT_EQ(0u, WriteWholeFile(path, "new", CREATE_ALWAYS));
    EXPECT_EQ("new", Read(path)) << "a tail of the longer file stayed";

    EXPECT_EQ(static_cast<DWORD>(ERROR_FILE_EXISTS), WriteWholeFile(path, "other", CREATE_NEW));
    EXPECT_EQ("new", Read(path)) << "a refused CREATE_NEW changed or deleted the file that was there";

    // The same disposition succeeds on a free name, so the refusal above comes from the existing
    // file alone.
    const std::wstring fresh = folder / L"backup-2.ini";
    EXPECT_EQ(0u, WriteWholeFile(fresh, "other", CREATE_NEW));
    EXPECT_EQ("other", Read(fresh));
}

// A disk that fills half-way through the write: part of the bytes land, and the call either says so
// (ERROR_DISK_FULL) or, as Wine's does, reports success with fewer bytes written.
BOOL WINAPI HalfWriteReportedAsSuccess(HANDLE file, LPCVOID data, DWORD size, LPDWORD written, LPOVERLAPPED) {
    // Asked for 100000 bytes, this writes 50000, sets written to 50000 and returns TRUE; only
    // comparing written with size reveals the loss.
    return ::WriteFile(file, data, size / 2, written, nullptr);
}
// The error is set after the real write, which could otherwise overwrite it.
BOOL WINAPI HalfWriteThenDiskFull(HANDLE file, LPCVOID data, DWORD size, LPDWORD written, LPOVERLAPPED) {
    ::WriteFile(file, data, size / 2, written, nullptr);
    ::SetLastError(ERROR_DISK_FULL);
    return FALSE;
}

TEST(WholeFile, AWriteThatFailsHalfWayLeavesTheEarlierFileByteForByte) {
    const struct {
        const char* what;
        WriteFileCall call;
    } cases[] = {{"a short write reported as success", &HalfWriteReportedAsSuccess},
                 {"a full disk", &HalfWriteThenDiskFull}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each case keeps the listing at the end free of the other case's files.
        ScratchFolder folder;
        const std::wstring path = folder / L"导出.ini";
        const std::string earlier = "[Tolvenix]\r\n" + std::string(536, 'e') + "\r\n";
        ASSERT_EQ(0u, WriteWholeFile(path, earlier));
        // Set only once the earlier file is in place, and taken back before any check: the
        // replacement outlasts the call, and a check that returned early would leave it to later
        // tests.
        SetWholeFileWriteCall(c.call);
        const DWORD error = WriteWholeFile(path, std::string(100000, 'n'));
        SetWholeFileWriteCall(nullptr);
        // Any error will do, since a short write reported as success brings no system error of its
        // own.
        EXPECT_NE(0u, error);
        EXPECT_EQ(earlier, Read(path));
        EXPECT_EQ(std::vector<std::wstring>{L"导出.ini"}, test::FileNamesIn(folder.path())) << "a partial file stayed";
    }
}

TEST(WholeFile, AFileOverTheLimitIsNotRead) {
    ScratchFolder folder;
    const struct {
        // The limit is inclusive: 10 bytes pass a limit of 10, 11 do not, and an empty file passes
        // a limit of 0.
        size_t size, maxBytes;
        bool tooLarge;
    } cases[] = {
        {0, 0, false}, {10, 10, false}, {11, 10, true}, {1 << 20, 1 << 20, false}, {(1 << 20) + 1, 1 << 20, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << " bytes, at most " << c.maxBytes);
        const std::wstring path = folder / L"sized.txt";
        ASSERT_EQ(0u, WriteWholeFile(path, std::string(c.size, 'z')));
        // Starts as the opposite of the expected answer, so a call that leaves it alone fails the
        // check.
        bool tooLarge = !c.tooLarge;
        const auto read = ReadWholeFile(path, c.maxBytes, nullptr, &tooLarge);
        // Too large is not a failed read: the result holds an empty string, and only tooLarge
        // tells it from an empty file.
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(c.tooLarge, tooLarge);
        EXPECT_EQ(c.tooLarge ? 0 : c.size, read->size());
    }
}

TEST(WholeFile, ARefusedOpenGivesTheSystemsReasonAndLeavesEveryFileAsItWas) {
    ScratchFolder folder;
    const std::wstring held = folder / L"held.txt";
    ASSERT_EQ(0u, WriteWholeFile(held, "kept"));
    // Another program holds the file open and shares it with nobody.
    UniqueFileHandle holder(::CreateFileW(held.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(holder);

    const struct {
        const char* what;
        std::wstring path;
        // A writeError of 0 skips the write, because writing to missing.txt would simply create
        // it.
        DWORD error, writeError;  // a write is refused when its file is to take path's place
    } cases[] = {
        {"a file that is not there", folder / L"missing.txt", ERROR_FILE_NOT_FOUND, 0},
        {"a folder that is not there", folder / L"missing\\x.txt", ERROR_PATH_NOT_FOUND, ERROR_PATH_NOT_FOUND},
        {"a folder", folder.path(), ERROR_ACCESS_DENIED, ERROR_ACCESS_DENIED},
        {"a file another program holds", held, ERROR_SHARING_VIOLATION, ERROR_ACCESS_DENIED},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DWORD error = 0;
        EXPECT_FALSE(ReadWholeFile(c.path, SIZE_MAX, &error).has_value());
        EXPECT_EQ(c.error, error);
        if (c.writeError) {
            EXPECT_EQ(c.writeError, WriteWholeFile(c.path, "written"));
        }
    }
    EXPECT_EQ(std::vector<std::wstring>{L"held.txt"}, test::FileNamesIn(folder.path())) << "a .part file stayed";
    EXPECT_EQ(static_cast<DWORD>(INVALID_FILE_ATTRIBUTES), ::GetFileAttributesW((folder / L"missing\\x.txt").c_str()));
    EXPECT_NE(0u, ::GetFileAttributesW(folder.path().c_str()) & FILE_ATTRIBUTE_DIRECTORY);
    // The handle shares nothing, so the read below would be refused while it is open.
    holder.reset();
    EXPECT_EQ("kept", Read(held));
}

TEST(WholeFile, AFileAnotherProgramWritesWhileSharingItReads) {
    ScratchFolder folder;
    const std::wstring path = folder / L"growing.txt";
    // Sharing is checked both ways: this handle admits readers, but a reader must in turn allow
    // the write access already open, or its own open fails with a sharing violation.
    UniqueFileHandle writer(::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                                          FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(writer);
    DWORD written = 0;
    ASSERT_TRUE(::WriteFile(writer.get(), "part", 4, &written, nullptr));
    EXPECT_EQ("part", Read(path));
}

}  // namespace
}  // namespace tvx
