// Export and import of the settings with the real program under Wine: from the command line, beside
// a running copy, which then takes the imported settings.

#include "app/SettingsFile.h"
#include "app/SettingsTransfer.h"
#include "runtime/Utf16.h"
#include "support/Scratch.h"
#include "support/Tolvenix.h"
#include "ui/main/MainWindowCommands.h"
#include "ui/settings/SettingsDialog.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tvx {
namespace {

using test::Eventually;

// The program's line of result, as text.
std::wstring Said(const test::CommandRun& run) { return ToUtf16(run.output, CP_UTF8); }

class SettingsTransferE2E : public test::TolvenixTest {
protected:
    void TearDown() override {
        test::TolvenixTest::TearDown();
        for (const std::wstring& backup : NewBackups()) ::DeleteFileW(backup.c_str());
    }
    test::CommandRun Run(const wchar_t* command, const std::wstring& file) {
        return test::RunTolvenixCommand(std::wstring(command) + L" \"" + file + L"\"");
    }
    // The backup files this test made.
    std::vector<std::wstring> NewBackups() const {
        std::vector<std::wstring> made;
        for (const std::wstring& name : BackupNames())
            if (std::find(backupsBefore.begin(), backupsBefore.end(), name) == backupsBefore.end())
                made.push_back(SettingsBackupFolder() + L"\\" + name);
        return made;
    }
    static std::vector<std::wstring> BackupNames() { return test::FileNamesIn(SettingsBackupFolder()); }

    test::ScratchFolder folder;
    const std::vector<std::wstring> backupsBefore = BackupNames();
};

TEST_F(SettingsTransferE2E, ExportClearImportGivesBackEveryValueAndBacksUpWhatItReplaced) {
    // Every value the program reads, most with plain text, some with what a file could spoil.
    SettingValues all;
    for (const std::wstring& name : SettingNames()) all.push_back({name, L"v" + name});
    const SettingValues odd = {
        {L"100", L"C:\\Program Files\\编辑器\\编辑 器.exe"},
        {L"Args0", L"--alpha \"two words\""},
        {L"StartIn0", L"\"D:\\工作 目录\\\""},
        {L"Args1", L" lead and trail\t"},
        {L"Args2", L"line one\r\nline two"},
        {L"119", L""},
        {L"TxtIetNr", L"\\\\server\\share\\\\"},
    };
    for (NamedValue& v : all)
        for (const NamedValue& o : odd)
            if (v.name == o.name) v.value = o.value;
    for (const NamedValue& v : all) ASSERT_TRUE(store.SaveValue(v.name, v.value)) << v.name;

    const std::wstring file = folder / L"设置 导出.ini";
    test::CommandRun exported = Run(L"/export", file);
    EXPECT_EQ(0u, exported.exitCode) << exported.output;
    EXPECT_NE(std::wstring::npos, Said(exported).find(file)) << exported.output;

    ASSERT_TRUE(store.DeleteAll());
    const SettingValues replaced = {{L"5", L"1"}, {L"Kjxw", L"1"}};
    for (const NamedValue& v : replaced) store.SaveValue(v.name, v.value);
    test::CommandRun imported = Run(L"/import", file);
    EXPECT_EQ(0u, imported.exitCode) << imported.output;
    EXPECT_EQ(all, ReadStoredSettings(store));

    // The line names the backup, which holds the settings from before the import.
    std::vector<std::wstring> backups = NewBackups();
    ASSERT_EQ(1u, backups.size());
    EXPECT_NE(std::wstring::npos, Said(imported).find(backups[0])) << imported.output;
    EXPECT_EQ(replaced, ParseSettingsFile(test::ReadFileBytes(backups[0])).values);
}

// A write of the settings that the program did not live to finish: what an export reads, and what
// the next start registers, is the whole set that was being written.
TEST_F(SettingsTransferE2E, AWriteCutShortIsTheWholeNewSetForAnExportAndForTheNextStart) {
    ASSERT_TRUE(Eventually([] { return !test::CombinationTaken(MOD_CONTROL, 'Q'); }, 5000));
    const SettingValues written = {{L"0", L"1"}, {L"100", L"C:\\new.exe"}, {L"700", L"1"}, {L"1000", L"81"}};
    ASSERT_TRUE(store.SavePendingSet(written));
    // Cut short after two values: slot 0 enabled, on Alt (the default modifier) with the old key.
    store.SaveValue(L"0", L"1");
    store.SaveValue(L"100", L"C:\\new.exe");
    store.SaveValue(L"1000", L"48");
    store.SaveValue(L"Kjxw", L"1");  // a value the new set lacks: removed by the write

    const std::wstring file = folder / L"exported.ini";
    EXPECT_EQ(0u, Run(L"/export", file).exitCode);
    EXPECT_EQ(WriteSettingsFile(written), test::ReadFileBytes(file));

    ASSERT_NE(nullptr, program.Start());
    EXPECT_TRUE(test::CombinationTaken(MOD_CONTROL, 'Q'));
    EXPECT_EQ(written, ReadStoredSettings(store));
    EXPECT_FALSE(store.HasPendingSet());
}

TEST_F(SettingsTransferE2E, AFileWithOneBadLineIsRefusedNamingItAndChangesNothing) {
    store.SaveValue(L"0", L"1");
    store.SaveValue(L"100", L"C:\\a.exe");
    const SettingValues before = ReadStoredSettings(store);
    const std::wstring file = folder / L"bad.ini";
    test::WriteFileBytes(file, "[Tolvenix]\r\n0=0\r\n100=C:\\b.exe\r\n1000\r\nShowMode=2\r\n");

    test::CommandRun run = Run(L"/import", file);
    EXPECT_EQ(1u, run.exitCode);
    EXPECT_NE(std::wstring::npos, Said(run).find(L"第 4 行")) << run.output;
    EXPECT_EQ(before, ReadStoredSettings(store));
    EXPECT_TRUE(NewBackups().empty());

    EXPECT_EQ(2u, Run(L"/import", folder / L"missing.ini").exitCode);
    EXPECT_EQ(2u, test::RunTolvenixCommand(L"/import").exitCode);  // no file named
}

// The backup an import's line of result names.
std::wstring BackupNamed(const test::CommandRun& run) {
    const std::wstring said = Said(run), marker = L"原来的设置备份在 ";
    const size_t at = said.find(marker);
    if (at == std::wstring::npos) return {};
    const size_t from = at + marker.size();
    return said.substr(from, said.find_first_of(L"\r\n", from) - from);
}

// Two imports started together, twenty times: each time the settings afterwards are exactly one of
// the two files, both imports say they are done, and each backup holds what that import replaced:
// the settings from before for the one that ran first, the first one's file for the other.
TEST_F(SettingsTransferE2E, TwoImportsAtOneMomentRunOneAfterTheOther) {
    SettingValues files[2];
    for (const std::wstring& name : SettingNames()) {
        files[0].push_back({name, L"a" + name});
        files[1].push_back({name, L"b" + name});
    }
    const std::wstring paths[2] = {folder / L"a.ini", folder / L"b.ini"};
    for (int i = 0; i < 2; ++i) test::WriteFileBytes(paths[i], WriteSettingsFile(files[i]));
    const SettingValues before = {{L"5", L"1"}, {L"Kjxw", L"1"}};

    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(store.DeleteAll());
        for (const NamedValue& v : before) store.SaveValue(v.name, v.value);
        test::TolvenixCommand first(L"/import \"" + paths[0] + L"\""), second(L"/import \"" + paths[1] + L"\"");
        const test::CommandRun runs[2] = {first.Finish(), second.Finish()};
        for (const test::CommandRun& run : runs) ASSERT_EQ(0u, run.exitCode) << run.output;

        const SettingValues now = ReadStoredSettings(store);
        ASSERT_TRUE(now == files[0] || now == files[1]) << "the settings mix the two files";
        const int last = now == files[0] ? 0 : 1;
        EXPECT_EQ(before, ParseSettingsFile(test::ReadFileBytes(BackupNamed(runs[1 - last]))).values);
        EXPECT_EQ(files[1 - last], ParseSettingsFile(test::ReadFileBytes(BackupNamed(runs[last]))).values);
    }
}

TEST_F(SettingsTransferE2E, TheRunningProgramDropsItsOpenDialogAndTakesTheImportedHotkeys) {
    const test::MarkerCopy before(L"e2e-import-before.exe");
    const test::MarkerCopy after(L"e2e-import-after.exe");
    EnableCtrlQ(before.path());
    ASSERT_TRUE(Eventually([] { return !test::CombinationTaken(MOD_CONTROL, 'W'); }, 5000));
    ASSERT_NE(nullptr, program.Start());
    ::PostMessageW(program.main(), WM_COMMAND, kOpenSettingsCommand, 0);
    ASSERT_NE(nullptr, program.process().WaitForWindow(kSettingsDialogClass, 10000));

    // Slot 0 moves from Ctrl+Q to Ctrl+W and starts another program.
    const SettingValues imported = {{L"0", L"1"}, {L"100", after.path()}, {L"700", L"1"}, {L"1000", L"87"}};
    const std::wstring file = folder / L"in.ini";
    test::WriteFileBytes(file, WriteSettingsFile(imported));
    test::CommandRun run = Run(L"/import", file);
    ASSERT_EQ(0u, run.exitCode) << run.output;
    EXPECT_TRUE(program.Running());

    EXPECT_TRUE(Eventually([&] { return program.process().Windows(kSettingsDialogClass).empty(); }, 10000))
        << "the settings dialog stayed open";
    // Whatever the program tells meanwhile is answered; the new hotkey works once it is taken.
    bool launched = false;
    for (int attempt = 0; attempt < 20 && !launched; ++attempt) {
        for (const test::ForeignBox& box : program.Boxes()) test::AnswerMessageBox(box, IDOK);
        test::PressKeys(MOD_CONTROL, 'W');
        launched = Eventually([&] { return test::FileExists(after.log()); }, 750);
    }
    EXPECT_TRUE(launched) << "the imported hotkey launched nothing";
    EXPECT_FALSE(test::CombinationTaken(MOD_CONTROL, 'Q')) << "the replaced hotkey is still held";
    test::PressKeys(MOD_CONTROL, 'Q');
    ::Sleep(1000);
    EXPECT_FALSE(test::FileExists(before.log()));
    EXPECT_EQ(imported, ReadStoredSettings(store)) << "the closed dialog wrote its values";
}

}  // namespace
}  // namespace tvx
