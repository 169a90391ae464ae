/*
 * Checks the settings from their text form up to whole imports. The first tests take the writer
 * and the parser alone, then ReplaceSettings runs against a map whose writes can be made to fail.
 * The Transfer tests export and import real files against a scratch store, where an import reads
 * and checks the file, backs up the stored values and only then replaces them. The last tests cut
 * an import short, run two at once, and hold the import lock from another thread, since an import
 * must leave either the old set or the new one.
 */
#include "app/LaunchLimits.h"
#include "app/SettingsFile.h"
#include "app/SettingsKeys.h"
#include "app/SettingsStore.h"
#include "app/SettingsTransfer.h"
#include "runtime/WholeFile.h"
#include "support/Programs.h"
#include "support/Scratch.h"

#include <gtest/gtest.h>

#include <map>
#include <thread>

namespace tvx {
namespace {

// A value is quoted when it starts with a quote or a blank, ends in a tab, or holds a line break;
// quotes further in do not count. Only inside quotes are backslashes and quotes escaped, so the
// path "C:\a b\x.exe", stored with its own quotes, becomes "\"C:\\a b\\x.exe\"", while a bare path
// keeps single backslashes.
TEST(SettingsFile, WritesValuesAsStoredQuotingOnlyWhatAnEditorCouldLose) {
    struct Case {
        std::wstring value, written;
    } cases[] = {
        {L"C:\\Program Files\\编辑器\\edit.exe", L"C:\\Program Files\\编辑器\\edit.exe"},  // backslashes as they are
        {L"", L""},
        {L"--alpha \"two words\"", L"--alpha \"two words\""},
        {L"a=b", L"a=b"},
        {L"\"C:\\a b\\x.exe\"", L"\"\\\"C:\\\\a b\\\\x.exe\\\"\""},
        {L" lead", L"\" lead\""},
        {L"trail\t", L"\"trail\t\""},
        {L"two\r\nlines", L"\"two\\r\\nlines\""},
        {L"lf\nonly", L"\"lf\\nonly\""},
    };
    for (const Case& c : cases) EXPECT_EQ(c.written, QuoteSettingValue(c.value)) << c.value;

    // The file is UTF-8 without a byte-order mark and every line ends in CR LF, the last included.
    // An empty value still gets its line, which keeps it distinct from a value that is not stored.
    EXPECT_EQ("[Tolvenix]\r\n100=C:\\\xE8\xB7\xAF\xE5\xBE\x84\\a.exe\r\nKjxw=\r\n",
              WriteSettingsFile({{L"100", L"C:\\路径\\a.exe"}, {L"Kjxw", L""}}));
}

TEST(SettingsFile, ReadsWhatEditorsAndOtherSystemsSave) {
    // Shared by the rows that differ only in line ends, byte-order mark or empty lines: none of
    // these may change what is read.
    const SettingValues two = {{L"0", L"1"}, {L"100", L"C:\\a.exe"}};
    struct Case {
        const char* what;
        std::string bytes;
        SettingValues values;
    } cases[] = {
        {"LF", "[Tolvenix]\n0=1\n100=C:\\a.exe\n", two},
        {"CR LF", "[Tolvenix]\r\n0=1\r\n100=C:\\a.exe\r\n", two},
        {"byte-order mark", "\xEF\xBB\xBF[Tolvenix]\r\n0=1\r\n100=C:\\a.exe\r\n", two},
        {"no line end at the end", "[Tolvenix]\n0=1\n100=C:\\a.exe", two},
        {"empty lines", "[Tolvenix]\n\n0=1\r\n\r\n100=C:\\a.exe\n\n", two},
        {"header only", "[Tolvenix]", {}},
        {"empty value, = in a value", "[Tolvenix]\nKjxw=\nTxtIetNr=http://x/?a=b\n",
         {{L"Kjxw", L""}, {L"TxtIetNr", L"http://x/?a=b"}}},
        {"unquoted value keeps its blanks", "[Tolvenix]\nArgs3= -x \n", {{L"Args3", L" -x "}}},
        {"escapes", "[Tolvenix]\nArgs0=\"\\\"q\\\" \\\\ \\r\\n\"\n", {{L"Args0", L"\"q\" \\ \r\n"}}},
        {"quotes inside an unquoted value", "[Tolvenix]\nArgs0=-a \"b\"\n", {{L"Args0", L"-a \"b\""}}},
        {"four-byte character", "[Tolvenix]\n119=\xF0\xA0\xAE\xB7\n", {{L"119", L"\U00020BB7"}}},
    };
    for (const Case& c : cases) {
        ParsedSettingsFile parsed = ParseSettingsFile(c.bytes);
        EXPECT_FALSE(parsed.error) << c.what << ": " << (parsed.error ? parsed.error->line : 0);
        EXPECT_EQ(c.values, parsed.values) << c.what;
    }
}

TEST(SettingsFile, RefusesTheWholeFileNamingItsFirstBadLine) {
    using P = SettingsFileProblem;
    struct Case {
        const char* what;
        // The rows with a NUL inside pass their length to std::string, because a plain literal
        // would end at the first NUL. The 19 counts 11 bytes of header line and 8 of "100=a", NUL,
        // "b" and the line end.
        std::string bytes;
        P problem;
        int line;
        // Filled only where the name itself is the problem, unknown or given twice; otherwise it
        // is expected empty.
        std::wstring name = L"";
    } cases[] = {
        {"empty file", "", P::MissingHeader, 1},
        {"no header", "ShowMode=1\n", P::MissingHeader, 1},
        {"header of another case", "[tolvenix]\n", P::MissingHeader, 1},
        {"header after an empty line", "\n[Tolvenix]\n", P::MissingHeader, 1},
        {"saved as UTF-16", std::string("\xFF\xFE[\0T\0", 6), P::NotUtf8, 1},
        {"first bad line wins", "[Tolvenix]\nShowMode=1\nFoo=2\nKjxw=\xFF\n", P::UnknownName, 3, L"Foo"},
        {"names as in the registry", "[Tolvenix]\nshowmode=1\n", P::UnknownName, 2, L"showmode"},
        {"blanks around a name", "[Tolvenix]\nShowMode =1\n", P::UnknownName, 2, L"ShowMode "},
        {"a slot past the last", "[Tolvenix]\n20=1\n", P::UnknownName, 2, L"20"},
        {"no =", "[Tolvenix]\n0=1\nShowMode\n", P::NotNameValue, 3},
        {"no name", "[Tolvenix]\n=1\n", P::NotNameValue, 2},
        {"only blanks", "[Tolvenix]\n  \n", P::NotNameValue, 2},
        {"a name twice", "[Tolvenix]\n0=1\n100=a\n0=0\n", P::DuplicateName, 4, L"0"},
        {"not closed", "[Tolvenix]\nArgs0=\"abc\n", P::BadQuoting, 2},
        {"a lone quote", "[Tolvenix]\nArgs0=\"\n", P::BadQuoting, 2},
        {"closing quote escaped", "[Tolvenix]\nArgs0=\"abc\\\"\n", P::BadQuoting, 2},
        {"text after the quote", "[Tolvenix]\nArgs0=\"a\" b\n", P::BadQuoting, 2},
        {"bare quote inside", "[Tolvenix]\nArgs0=\"a\"b\"\n", P::BadQuoting, 2},
        {"unknown escape", "[Tolvenix]\nArgs0=\"a\\tb\"\n", P::BadQuoting, 2},
        {"lone CR", "[Tolvenix]\nArgs0=a\rb\n", P::BadQuoting, 2},
        {"lone CR in quotes", "[Tolvenix]\nArgs0=\"a\rb\"\n", P::BadQuoting, 2},
        {"overlong", "[Tolvenix]\n100=\xC0\xAF\n", P::NotUtf8, 2},
        {"encoded surrogate", "[Tolvenix]\n100=\xED\xA0\x80\n", P::NotUtf8, 2},
        {"past U+10FFFF", "[Tolvenix]\n100=\xF4\x90\x80\x80\n", P::NotUtf8, 2},
        {"lone continuation byte", "[Tolvenix]\n0=1\n100=\x80\n", P::NotUtf8, 3},
        {"cut at the end", "[Tolvenix]\n100=\xE8\xB7", P::NotUtf8, 2},
        {"code page 936", "[Tolvenix]\n100=C:\\\xC2\xB7\xBE\xB6\n", P::NotUtf8, 2},
        {"NUL", std::string("[Tolvenix]\n100=a\0b\n", 19), P::NotUtf8, 2},
        {"over 1 MiB", "[Tolvenix]\n" + std::string(kSettingsFileMaxBytes, '\n'), P::TooLarge, 0},
    };
    for (const Case& c : cases) {
        ParsedSettingsFile parsed = ParseSettingsFile(c.bytes);
        // Fatal, because the next checks dereference the optional.
        ASSERT_TRUE(parsed.error) << c.what;
        EXPECT_EQ(c.problem, parsed.error->problem) << c.what;
        EXPECT_EQ(c.line, parsed.error->line) << c.what;
        EXPECT_EQ(c.name, parsed.error->name) << c.what;
        EXPECT_TRUE(parsed.values.empty()) << c.what;
    }
    // Exactly the limit is a file like any other.
    std::string limit = "[Tolvenix]\n";
    // Padding with line ends adds only empty lines, which the parser skips, so nothing but the
    // size is tested. The refused row above is this limit plus the 11 bytes of its header line.
    limit.resize(kSettingsFileMaxBytes, '\n');
    EXPECT_FALSE(ParseSettingsFile(limit).error);

    EXPECT_EQ(L"第 3 行：未知的名称“Foo”", DescribeSettingsFileError({SettingsFileProblem::UnknownName, 3, L"Foo"}));
}

// Holds the writer and the parser to each other with the values hardest to carry: a lone quote, a
// lone blank, a backslash before a closing quote, and CR LF, CR and LF mixed. Args3, a single
// quote, has to travel as "\"" and come back as one character.
TEST(SettingsFile, WrittenAndReadBackEveryValueIsTheSame) {
    const SettingValues values = {
        {L"0", L"1"},
        {L"100", L"C:\\Program Files\\编辑器\\编辑.exe"},
        {L"700", L" 7 "},
        {L"1000", L""},
        {L"Args0", L"--alpha \"two words\""},
        {L"StartIn0", L"\"D:\\工作 目录\\\""},
        {L"Args1", L"\\\"\\\\\"\\"},
        {L"Args2", L"line one\r\nline two\rthree\nfour\t"},
        {L"Args3", L"\""},
        {L"Args4", L" "},
        {L"119", L"\U00020BB7 \x3000"},
        {L"TxtIetNr", L"http://例子.测试/?q=\"a b\"&x=1"},
    };
    const std::string bytes = WriteSettingsFile(values);
    ParsedSettingsFile parsed = ParseSettingsFile(bytes);
    ASSERT_FALSE(parsed.error) << parsed.error->line;
    EXPECT_EQ(values, parsed.values);
    // Writing what was read gives the same bytes, so exporting an imported file does not alter it.
    EXPECT_EQ(bytes, WriteSettingsFile(parsed.values));
}

// A store kept in a map; the writes fail from the failAt-th on (1-based), the first failCount of them.
struct FlakyStore {
    std::map<std::wstring, std::wstring> values;
    // Saves and removals share one count, so failAt can fall on either kind.
    int calls = 0, failAt = 0, failCount = 0;

    bool Fails() {
        ++calls;
        // The failing calls are failAt to failAt + failCount - 1: with 2 and 1 only the second
        // call fails, and the calls that put the values back succeed. A failAt of 0 turns failing
        // off.
        return failAt > 0 && calls >= failAt && calls < failAt + failCount;
    }
    SettingsWriter Writer() {
        // Fails() runs first, so a failing call is counted but leaves the map as it was. The comma
        // makes the lambda yield true after the change. Both lambdas hold this, so the writer must
        // not outlive the store or be used after the store has moved.
        return {[this](const std::wstring& n, const std::wstring& v) { return !Fails() && (values[n] = v, true); },
                [this](const std::wstring& n) { return !Fails() && (values.erase(n), true); },
                {},
                {}};
    }
    SettingValues AsValues() const {
        SettingValues out;
        // Walks SettingNames() instead of the map, so the result comes in the order of the names
        // and not alphabetically, and a value such as Foreign is left out.
        for (const std::wstring& name : SettingNames())
            if (auto it = values.find(name); it != values.end()) out.push_back({it->first, it->second});
        return out;
    }
};

// Fails the replacement at its first, second and last write and expects the previous values back
// each time; only when putting back fails too is a mixture accepted.
TEST(ReplaceSettings, MakesTheNewValuesTheWholeSettingsOrPutsThePreviousBack) {
    const SettingValues previous = {{L"0", L"1"}, {L"100", L"C:\\old.exe"}, {L"ShowMode", L"2"}};
    const SettingValues wanted = {{L"0", L"0"}, {L"101", L"C:\\new.exe"}, {L"Args1", L"-x"}};
    // The rows count on one call for each known name, a save or a removal. With fewer calls the
    // "last one" row would never meet its failure and would end as Replaced.
    const int writes = static_cast<int>(SettingNames().size());
    struct Case {
        // With failAt 5 and failCount writes, four calls succeed, the fifth fails, and the calls
        // after it up to number writes + 4 fail as well, which is where the putting back falls.
        int failAt, failCount;
        ReplaceOutcome outcome;
    } cases[] = {
        {0, 0, ReplaceOutcome::Replaced},
        {1, 1, ReplaceOutcome::PutBack},            // the first write
        {2, 1, ReplaceOutcome::PutBack},            // after one value was written
        {writes, 1, ReplaceOutcome::PutBack},       // the last one
        {5, writes, ReplaceOutcome::PutBackFailed}, // putting back fails as well
    };
    for (const Case& c : cases) {
        FlakyStore store;
        for (const NamedValue& v : previous) store.values[v.name] = v.value;
        store.values[L"Foreign"] = L"kept";  // a value the program does not read stays
        store.failAt = c.failAt;
        store.failCount = c.failCount;
        EXPECT_EQ(c.outcome, ReplaceSettings(wanted, previous, store.Writer())) << c.failAt;
        // After a failed putting back, the store may hold old and new values together, so its
        // content is not compared.
        if (c.outcome != ReplaceOutcome::PutBackFailed) {
            EXPECT_EQ(c.outcome == ReplaceOutcome::Replaced ? wanted : previous, store.AsValues()) << c.failAt;
        }
        // If Foreign had been removed, operator[] would add it again as an empty string, and the
        // comparison would still fail.
        EXPECT_EQ(L"kept", store.values[L"Foreign"]);
    }
}

class Transfer : public ::testing::Test {
protected:
    SettingsStore& store() { return scratch.store(); }
    // Returns void because ASSERT_TRUE needs it. A failed assertion leaves only this helper; the
    // calling test goes on.
    void Put(const SettingValues& values) {
        for (const NamedValue& v : values) ASSERT_TRUE(store().SaveValue(v.name, v.value));
    }
    test::ScratchStore scratch;
    test::ScratchFolder folder;
    // Built from folder, so it has to be declared after it. Only the path is made here: the folder
    // itself appears with the first backup, and tests use its absence as proof that no backup was
    // made.
    const std::wstring backups = folder / L"备份";
};

TEST_F(Transfer, ExportWritesEveryStoredStringValueAndOnlyThose) {
    Put({{L"Kjxw", L""}, {L"100", L"C:\\路径\\a.exe"}, {L"Foreign", L"not read"}});
    const DWORD number = 1;
    // The stored type counts, not the name: 0 is a known setting, but as a number it must be
    // missing from the export.
    scratch.PutRaw(L"0", REG_DWORD, &number, sizeof(number));  // read as missing
    const wchar_t expandable[] = L"%TEMP%\\b.exe";
    // sizeof covers the terminating null, which belongs to string data in the registry. The value
    // must reach the file with %TEMP% unexpanded, so that it still fits another machine or user.
    scratch.PutRaw(L"101", REG_EXPAND_SZ, expandable, sizeof(expandable));

    TransferResult result = ExportSettings(store(), folder / L"导出.ini");
    EXPECT_EQ(kTransferDone, result.code) << result.message;
    // Kjxw was stored first but is expected last: the export has its own order, whatever the order
    // of saving.
    EXPECT_EQ(WriteSettingsFile({{L"100", L"C:\\路径\\a.exe"}, {L"101", L"%TEMP%\\b.exe"}, {L"Kjxw", L""}}),
              test::ReadFileBytes(folder / L"导出.ini"));

    // The export does not create the folder of its target; it reports a failure.
    EXPECT_EQ(kTransferFailed, ExportSettings(store(), folder / L"no such folder\\a.ini").code);
}

// A disk that fills half-way through the export: Wine's WriteFile reports success with part of the bytes.
BOOL WINAPI HalfWrite(HANDLE file, LPCVOID data, DWORD size, LPDWORD written, LPOVERLAPPED) {
    // Returns success with a smaller count, so the writer notices the loss only by comparing
    // written with the size it asked for. An odd size rounds down: of 101 bytes, 50 are written.
    return ::WriteFile(file, data, size / 2, written, nullptr);
}

// The new export must not touch the earlier file until all of its bytes are written; otherwise a
// full disk would cost the user both.
TEST_F(Transfer, AnExportThatFailsHalfWayLeavesTheFileItWasToReplace) {
    Put({{L"100", L"C:\\a.exe"}, {L"Kjxw", L"1"}});
    const std::wstring file = folder / L"导出.ini";
    ASSERT_EQ(kTransferDone, ExportSettings(store(), file).code);
    const std::string earlier = test::ReadFileBytes(file);

    // Makes the second export differ from the first and far longer, so any part of it in the old
    // file would show.
    Put({{L"Args0", std::wstring(100000, L'x')}});
    SetWholeFileWriteCall(&HalfWrite);
    const TransferResult result = ExportSettings(store(), file);
    // The replaced call stays in force until it is reset here. No fatal assertion stands in
    // between, since leaving the test early would make later tests write half files too.
    SetWholeFileWriteCall(nullptr);
    EXPECT_EQ(kTransferFailed, result.code);
    EXPECT_NE(std::wstring::npos, result.message.find(L"无法写入文件")) << result.message;
    EXPECT_EQ(earlier, test::ReadFileBytes(file));
    // The target is the only name left in the folder, so the failed attempt has cleaned up
    // whatever it had begun.
    EXPECT_EQ(std::vector<std::wstring>{L"导出.ini"}, test::FileNamesIn(folder.path()));
}

// An import is a replacement, not a merge: values missing from the file disappear, values the
// program does not read stay, and the earlier set is written to a backup first.
TEST_F(Transfer, ImportBacksUpThenReplacesTheSettings) {
    // The suspend hotkey and "minimize" go with the rest; a file without them turns them off.
    const SettingValues before = {{L"0", L"1"},    {L"100", L"C:\\old.exe"}, {L"Activate0", L"1"}, {L"Minimize0", L"1"},
                                  {L"5003", L"1"}, {L"7003", L"80"},        {L"ShowMode", L"2"}};
    Put(before);
    Put({{L"Foreign", L"not read"}});
    const SettingValues file = {{L"1", L"1"},    {L"101", L"C:\\新.exe"}, {L"Activate1", L"1"}, {L"Minimize1", L"1"},
                                {L"5003", L"1"}, {L"6003", L"5"},       {L"7003", L"19"},      {L"ShowMode", L"0"}};
    test::WriteFileBytes(folder / L"in.ini", WriteSettingsFile(file));

    TransferResult result = ImportSettings(folder / L"in.ini", store(), WriterOf(store()), backups);
    EXPECT_EQ(kTransferDone, result.code) << result.message;
    EXPECT_EQ(file, ReadStoredSettings(store()));
    EXPECT_EQ(L"not read", store().GetValue(L"Foreign", L""));
    // Searching backwards from position 0 can match only at the very start, so 0 means the path
    // begins with the backup folder and prefix. The rest of the name is left open.
    ASSERT_EQ(0u, result.backupFile.rfind(backups + L"\\backup-", 0)) << result.backupFile;
    // The backup is an ordinary settings file and can be imported again to undo the import.
    // Foreign is not in it, because the import does not change it.
    EXPECT_EQ(WriteSettingsFile(before), test::ReadFileBytes(result.backupFile));

    const SettingValues without = {{L"101", L"C:\\b.exe"}};
    test::WriteFileBytes(folder / L"without.ini", WriteSettingsFile(without));
    ASSERT_EQ(kTransferDone, ImportSettings(folder / L"without.ini", store(), WriterOf(store()), backups).code);
    // The file holds neither setting, so both reads fall back to their defaults, and those mean
    // off.
    EXPECT_EQ(L"0", store().GetValue(keys::FixedEnable(kSuspendHotkey), defaults::kEnable));
    EXPECT_FALSE(ReadSlotOptions(store(), 1).minimize);
    // Puts the first file's values back in the store, so that the next import has a known set to
    // back up.
    test::WriteFileBytes(folder / L"in.ini", WriteSettingsFile(file));
    ASSERT_EQ(kTransferDone, ImportSettings(folder / L"in.ini", store(), WriterOf(store()), backups).code);

    // A second import in the same second gets a backup of its own.
    TransferResult again = ImportSettings(folder / L"in.ini", store(), WriterOf(store()), backups);
    EXPECT_EQ(kTransferDone, again.code) << again.message;
    EXPECT_NE(result.backupFile, again.backupFile);
    EXPECT_EQ(WriteSettingsFile(file), test::ReadFileBytes(again.backupFile));
}

// The file is read and checked in full before the backup, and the backup is complete before the
// first write. Each row stops at one of these steps, and the stored values must be untouched each
// time.
TEST_F(Transfer, ARefusedOrUnreadableFileOrAFailedBackupChangesNothing) {
    const SettingValues before = {{L"0", L"1"}, {L"100", L"C:\\old.exe"}};
    Put(before);
    test::WriteFileBytes(folder / L"bad.ini", "[Tolvenix]\n0=0\n100\n");
    test::WriteFileBytes(folder / L"good.ini", "[Tolvenix]\n0=0\n");
    test::WriteFileBytes(folder / L"large.ini", "[Tolvenix]\n" + std::string(kSettingsFileMaxBytes, '\n'));
    struct Case {
        std::wstring file, backupFolder;
        // Refused means that the content was read and not accepted; failed means that the file
        // could not be read or the backup not made.
        int code;
        // A piece of text the message must contain, so the user learns which line, file or folder
        // is at fault.
        const wchar_t* told;
    } cases[] = {
        {folder / L"bad.ini", backups, kTransferRefused, L"第 3 行"},
        {folder / L"large.ini", backups, kTransferRefused, L"1 MiB"},
        {folder / L"missing.ini", backups, kTransferFailed, L"missing.ini"},
        {folder / L"good.ini", folder / L"no such folder\\备份", kTransferFailed, L"备份"},
        {folder / L"good.ini", L"", kTransferFailed, L"备份"},
    };
    for (const Case& c : cases) {
        TransferResult result = ImportSettings(c.file, store(), WriterOf(store()), c.backupFolder);
        EXPECT_EQ(c.code, result.code) << c.file;
        EXPECT_NE(std::wstring::npos, result.message.find(c.told)) << result.message;
        // One store serves all the rows, which works only because no row changes it.
        EXPECT_EQ(before, ReadStoredSettings(store())) << c.file;
        EXPECT_FALSE(test::FileExists(backups)) << "a backup was made for " << c.file;
    }
}

TEST_F(Transfer, AFailedWritePutsTheSettingsBackAndSaysSo) {
    const SettingValues before = {{L"0", L"1"}, {L"100", L"C:\\old.exe"}};
    Put(before);
    test::WriteFileBytes(folder / L"in.ini", "[Tolvenix]\n0=0\n100=C:\\new.exe\n1=1\n");
    int saves = 0;
    SettingsWriter failing = WriterOf(store());
    // The capture copies the working save before the assignment replaces it; calling failing.save
    // from inside would recurse. Only the third save fails: two have gone through by then, and the
    // later ones, which put the old values back, succeed.
    failing.save = [&, save = failing.save](const std::wstring& n, const std::wstring& v) {
        return ++saves != 3 && save(n, v);  // the third write of the import fails
    };
    TransferResult result = ImportSettings(folder / L"in.ini", store(), failing, backups);
    EXPECT_EQ(kTransferFailed, result.code);
    EXPECT_NE(std::wstring::npos, result.message.find(L"已恢复")) << result.message;
    EXPECT_EQ(before, ReadStoredSettings(store()));
    // The backup stays after a failed import, in case the restored settings are not enough.
    EXPECT_EQ(WriteSettingsFile(before), test::ReadFileBytes(result.backupFile));
}

// The limits of a launch are applied at import, so an overlong value is refused with its line
// instead of failing later at the launch. One character over the limit is refused and the limit
// itself is taken.
TEST_F(Transfer, AValueLongerThanALaunchTakesRefusesTheFileNamingItsLine) {
    const SettingValues before = {{L"0", L"1"}, {L"100", L"C:\\old.exe"}};
    Put(before);
    struct Case {
        const wchar_t* name;
        LaunchLimit limit;
    } cases[] = {
        {L"101", kPathLimit}, {L"Args4", kArgumentsLimit}, {L"StartIn19", kStartInLimit}, {L"TxtIetNr", kWebAddressLimit}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::wstring file = folder / L"long.ini";
        auto fileWith = [&](size_t length) {
            test::WriteFileBytes(file, WriteSettingsFile({{L"1", L"1"}, {c.name, std::wstring(length, L'x')}}));
        };
        fileWith(c.limit.maxLength + 1);
        TransferResult refused = ImportSettings(file, store(), WriterOf(store()), backups);
        EXPECT_EQ(kTransferRefused, refused.code);
        // The message gives the kind of value, its actual length and the limit; a limit of 10
        // would read as 11 characters, at most 10.
        const std::wstring reason = L"第 3 行：" + std::wstring(c.limit.what) + L"过长（" +
                                    std::to_wstring(c.limit.maxLength + 1) + L" 个字符，最多 " +
                                    std::to_wstring(c.limit.maxLength) + L" 个）";
        EXPECT_NE(std::wstring::npos, refused.message.find(reason)) << refused.message;
        EXPECT_EQ(before, ReadStoredSettings(store()));
        EXPECT_FALSE(test::FileExists(backups));

        fileWith(c.limit.maxLength);
        EXPECT_EQ(kTransferDone, ImportSettings(file, store(), WriterOf(store()), backups).code);
        EXPECT_EQ(c.limit.maxLength, store().GetValue(c.name, L"").size());
        // Brings the store back to before and clears the backups, because the next row again
        // expects its refused import to leave no backup folder.
        ASSERT_TRUE(store().DeleteAll());
        Put(before);
        // RemoveDirectoryW removes only an empty folder, so the files go first.
        for (const std::wstring& made : test::FileNamesIn(backups)) ::DeleteFileW((backups + L"\\" + made).c_str());
        ::RemoveDirectoryW(backups.c_str());
    }
    // A value a launch does not take has no such limit.
    test::WriteFileBytes(folder / L"kjxw.ini", WriteSettingsFile({{L"Kjxw", std::wstring(5000, L'1')}}));
    EXPECT_EQ(kTransferDone, ImportSettings(folder / L"kjxw.ini", store(), WriterOf(store()), backups).code);
}

// The program killed after any one write of an import (a crash, a power cut, a forced log-off): the
// next start reads the settings before the import or after it, never a mix. The gate refuses every
// write from that one on.
TEST_F(Transfer, AnImportCutShortAfterAnyWriteGivesTheNextStartTheOldSetOrTheNew) {
    const SettingValues before = {{L"0", L"1"}, {L"100", L"C:\\old.exe"}, {L"Args0", L"-old"}, {L"ShowMode", L"2"},
                                  {L"TxtIetNr", L"http://old.test/"}};
    const SettingValues file = {{L"1", L"1"}, {L"101", L"C:\\新.exe"}, {L"RunAs1", L"1"}, {L"ShowMode", L"0"},
                                {L"Kjxw", L"1"}};
    test::WriteFileBytes(folder / L"in.ini", WriteSettingsFile(file));
    // Needs no upper bound: each round lets one more write through until an import ends without
    // meeting the gate.
    for (int allowed = 0;; ++allowed) {
        SCOPED_TRACE(testing::Message() << "cut after " << allowed << " writes");
        // A store of its own for each round, so nothing left by an earlier cut can help or disturb
        // this one.
        test::ScratchStore killed;
        for (const NamedValue& v : before) ASSERT_TRUE(killed.store().SaveValue(v.name, v.value));
        int writes = 0;
        // Counts only the writes it lets through. With allowed at 2, the first two pass and all
        // later ones are refused while writes stays at 2, so the writes of any clean-up are
        // refused too, as after a kill.
        killed.store().SetWriteGate([&] { return writes < allowed && ++writes; });
        const TransferResult result = ImportSettings(folder / L"in.ini", killed.store(), WriterOf(killed.store()), backups);
        // The next start must be able to write again, and the gate refers to locals of this round
        // that end before the store does.
        killed.store().SetWriteGate(nullptr);
        // An export before the next start reads the set the store will hold.
        const SettingValues exported = ReadStoredSettings(killed.store());
        EXPECT_TRUE(exported == before || exported == file) << WriteSettingsFile(exported);
        FinishPendingSettings(killed.store());
        const SettingValues now = killed.Values();
        // Finishing the pending work must settle on the set the export already showed, not switch
        // to the other.
        EXPECT_EQ(exported, now);
        // Fewer writes than allowed means the gate refused none. An import of 5 writes completes
        // at allowed 5 but still has writes equal to allowed, so the loop ends at 6.
        if (writes < allowed) {  // the import ran to its end
            EXPECT_EQ(kTransferDone, result.code) << result.message;
            EXPECT_EQ(file, now);
            break;
        }
    }
}

// Two imports at one moment: the second runs only once the first has written every value, so the
// settings are exactly its file and its backup holds what the first wrote.
TEST_F(Transfer, ImportsRunOneAtATime) {
    const SettingValues before = {{L"0", L"1"}, {L"100", L"C:\\old.exe"}};
    const SettingValues first = {{L"0", L"1"}, {L"100", L"C:\\first.exe"}, {L"ShowMode", L"0"}};
    const SettingValues second = {{L"1", L"1"}, {L"101", L"C:\\second.exe"}, {L"Kjxw", L"1"}};
    Put(before);
    test::WriteFileBytes(folder / L"first.ini", WriteSettingsFile(first));
    test::WriteFileBytes(folder / L"second.ini", WriteSettingsFile(second));

    // The second import starts while the first is between its writes, and has half a second to
    // get in between.
    TransferResult secondResult;
    std::thread other;
    // Touched only by the first import's thread, since the second import uses a writer of its own.
    int saves = 0;
    SettingsWriter writer = WriterOf(store());
    writer.save = [&, save = writer.save](const std::wstring& n, const std::wstring& v) {
        // One value of the first file is saved by now and this one is not, so a second import that
        // did not wait would find a half-written set and back that up.
        if (++saves == 2) {
            other = std::thread([&] {
                secondResult = ImportSettings(folder / L"second.ini", store(), WriterOf(store()), backups);
            });
            ::Sleep(500);
        }
        return save(n, v);
    };
    TransferResult firstResult = ImportSettings(folder / L"first.ini", store(), writer, backups);
    // Had the second save never come, no thread would exist and join would throw.
    ASSERT_TRUE(other.joinable());
    // The results and backups are read only after this, when the second import has stored its
    // result.
    other.join();

    EXPECT_EQ(kTransferDone, firstResult.code) << firstResult.message;
    EXPECT_EQ(kTransferDone, secondResult.code) << secondResult.message;
    EXPECT_EQ(second, ReadStoredSettings(store()));
    EXPECT_EQ(WriteSettingsFile(before), test::ReadFileBytes(firstResult.backupFile));
    // All three values of the first file are in this backup, so the second import read the store
    // only after the first had finished.
    EXPECT_EQ(WriteSettingsFile(first), test::ReadFileBytes(secondResult.backupFile));
}

// Another thread holding the import lock for the test: until release, or, with abandon, until the
// thread ends without releasing it.
class LockHolder {
public:
    explicit LockHolder(bool abandon) {
        // Both events are manual-reset and start unset: once set they stay set, so it does not
        // matter whether the waiting side arrives before or after.
        taken_.reset(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
        release_.reset(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
        // The lock has to be held by another thread: a Windows mutex belongs to a thread, and its
        // owner could take it again without waiting. The events exist before the thread starts
        // using them.
        thread_ = std::thread([this, abandon] {
            UniqueKernelHandle lock(::CreateMutexW(nullptr, FALSE, kImportLockName));
            ::WaitForSingleObject(lock.get(), INFINITE);
            ::SetEvent(taken_.get());
            // Ends the thread while it owns the mutex, which makes the system mark it abandoned.
            // This shows only if another handle keeps the mutex alive, as kept does in the test
            // below.
            if (abandon) return;
            ::WaitForSingleObject(release_.get(), INFINITE);
            ::ReleaseMutex(lock.get());
        });
        // The constructor returns only once the lock is taken, so the test cannot start its import
        // too early.
        EXPECT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(taken_.get(), 5000));
        // The mutex counts as abandoned only when the thread has ended, so its end is awaited
        // here.
        if (abandon) thread_.join();
    }
    ~LockHolder() { Release(); }
    // Can be called twice, by the test and then by the destructor: setting the event again changes
    // nothing and a joined thread is skipped. On return the mutex has been released.
    void Release() {
        ::SetEvent(release_.get());
        if (thread_.joinable()) thread_.join();
    }

private:
    UniqueKernelHandle taken_, release_;
    std::thread thread_;
};

// Whether a thread other than this one can take the import lock at once.
bool LockFree() {
    DWORD result = WAIT_FAILED;
    // Asks from a fresh thread, because a lock still owned by the test's own thread would be
    // granted to that thread again and look free.
    std::thread([&result] {
        UniqueKernelHandle lock(::CreateMutexW(nullptr, FALSE, kImportLockName));
        result = ::WaitForSingleObject(lock.get(), 0);
        // An abandoned mutex is handed over as well, so it must be released here too.
        if (result == WAIT_OBJECT_0 || result == WAIT_ABANDONED) ::ReleaseMutex(lock.get());
    }).join();
    // A held lock times out at once and an abandoned one does not count as free: only a properly
    // released lock gives true.
    return result == WAIT_OBJECT_0;
}

TEST_F(Transfer, AnImportWaitsForTheLockAndTakesOneItsHolderLeftBehind) {
    const SettingValues before = {{L"0", L"1"}, {L"100", L"C:\\old.exe"}};
    const SettingValues file = {{L"1", L"1"}};
    Put(before);
    test::WriteFileBytes(folder / L"in.ini", WriteSettingsFile(file));
    // The lock object lives on between its holders, as it does while any import of the session runs.
    UniqueKernelHandle kept(::CreateMutexW(nullptr, FALSE, kImportLockName));
    {
        LockHolder holder(false);
        // The last argument limits the wait, so the import gives up while the holder still has the
        // lock. It must fail before it makes a backup or writes a value.
        TransferResult waited = ImportSettings(folder / L"in.ini", store(), WriterOf(store()), backups, 300);
        EXPECT_EQ(kTransferFailed, waited.code);
        EXPECT_NE(std::wstring::npos, waited.message.find(L"另一个导入正在进行")) << waited.message;
        EXPECT_EQ(before, ReadStoredSettings(store()));
        EXPECT_FALSE(test::FileExists(backups));
        holder.Release();
        // The same call succeeds once the lock is free, so the earlier failure came from the lock
        // alone.
        EXPECT_EQ(kTransferDone, ImportSettings(folder / L"in.ini", store(), WriterOf(store()), backups, 300).code);
        EXPECT_EQ(file, ReadStoredSettings(store()));
    }
    EXPECT_TRUE(LockFree());

    // A holder that ended half-way leaves the lock abandoned: the next import owns it, and lets it go.
    Put(before);
    // Its thread has already ended when the constructor returns, so the import meets an abandoned
    // lock, not a held one.
    LockHolder abandoned(true);
    TransferResult taken = ImportSettings(folder / L"in.ini", store(), WriterOf(store()), backups, 300);
    EXPECT_EQ(kTransferDone, taken.code) << taken.message;
    // True only if the import released the lock it took over; the test's thread is still running
    // and would otherwise keep it.
    EXPECT_TRUE(LockFree());
}

}  // namespace
}  // namespace tvx
