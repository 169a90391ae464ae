#pragma once
// Export and import of the settings: the store written to a settings file (app/SettingsFile.h),
// and a file made the whole settings, after a backup of the settings it replaces. The command line
// and the main window's menus both do their work through here.

#include "app/SettingsFile.h"
#include "app/SettingsStore.h"

#include <windows.h>

#include <functional>
#include <string>

namespace tvx {

// The values of SettingNames() the store holds, in that order; a missing value is left out (a
// value of another type than a string counts as missing, as for every reader). While a set is being
// put in place (SettingsStore::PendingSet), that set: what the store holds once it is finished.
SettingValues ReadStoredSettings(const SettingsStore& store);

// Where an import writes: the store, or a stand-in in tests.
struct SettingsWriter {
    std::function<bool(const std::wstring& name, const std::wstring& value)> save;
    std::function<bool(const std::wstring& name)> remove;
    // Keep the whole set being written from before its first write until after its last
    // (SettingsStore::SavePendingSet, RemovePendingSet). Empty in stand-ins that need no such record.
    std::function<bool(const SettingValues& values)> begin;
    std::function<bool()> end;
};
SettingsWriter WriterOf(SettingsStore& store);

enum class ReplaceOutcome {
    Replaced,       // values are the settings now
    PutBack,        // a write failed; previous is in place again
    PutBackFailed,  // a write failed, and so did one of putting previous back
};
// Makes values the whole settings: each name of SettingNames() is written with its value in values
// or removed when values lacks it. At the first write or removal that fails, previous is put back
// the same way. The set being written is kept whole first (writer.begin), so a start after the
// program ended half-way finishes it (FinishPendingSettings); when that record cannot be made,
// nothing is written (PutBack).
ReplaceOutcome ReplaceSettings(const SettingValues& values, const SettingValues& previous,
                               const SettingsWriter& writer);

// The exit codes of the command line; the menus tell the same outcomes in a box.
enum TransferCode : int {
    kTransferDone = 0,
    kTransferRefused = 1,  // the file is not a settings file; nothing was changed
    kTransferFailed = 2,   // anything else went wrong
};
struct TransferResult {
    int code = kTransferFailed;
    std::wstring message;     // one line for the user
    std::wstring backupFile;  // an import that got as far as its backup: the backup's full path
};

// Writes the settings of store to file (created or replaced).
TransferResult ExportSettings(const SettingsStore& store, const std::wstring& file);

// %LOCALAPPDATA%\Tolvenix, where imports keep their backups; empty when the system names no such
// folder.
std::wstring SettingsBackupFolder();

// Imports of this session, from the command line or a menu, run one at a time: each holds this
// named mutex from reading the settings it replaces until they are written (or put back), and a
// second waits for it up to lockWaitMs.
inline const wchar_t kImportLockName[] = L"Local\\Solmira-Tolvenix-Import";
constexpr DWORD kImportLockWaitMs = 5000;

// What a start does before it reads the settings: finishes a write of the whole set that was cut short
// (the program killed, the power gone), so the settings are that set; one that does not read as a
// set is dropped. Waits for the import lock (kImportLockName) up to lockWaitMs, and leaves the set to
// its writer when another process of the session holds the lock that long.
void FinishPendingSettings(SettingsStore& store, DWORD lockWaitMs = kImportLockWaitMs);

// Reads file, and when it is a good settings file saves the settings of store to a new backup file
// in backupFolder (created when missing; the date and time in its name), then makes the file's
// values the settings through writer. A file is refused as well when a value is longer than a
// launch takes (app/LaunchLimits.h). A refused file, a failed read, a failed backup or another
// import that holds the lock past lockWaitMs changes nothing.
TransferResult ImportSettings(const std::wstring& file, const SettingsStore& store, const SettingsWriter& writer,
                              const std::wstring& backupFolder, DWORD lockWaitMs = kImportLockWaitMs);

// The message a successful import sends to the running tray program's main window (of that window
// class), which then takes the new settings.
UINT SettingsReplacedMessage();
void TellSettingsReplaced(const wchar_t* mainWindowClass);

}  // namespace tvx
