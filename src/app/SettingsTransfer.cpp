#include "app/SettingsTransfer.h"

#include "app/LaunchLimits.h"
#include "runtime/Handles.h"
#include "runtime/Path.h"
#include "runtime/SystemError.h"
#include "runtime/WholeFile.h"

#include <shlobj.h>

#include <cstdio>
#include <optional>

namespace tvx {
namespace {

// No stored value holds a NUL (a reader stops at the first), so this default tells a missing value
// from every stored one, the empty string included.
const std::wstring kMissing(1, L'\0');

// Saves the file as a new backup in folder, named after the local date and time
// ("backup-20240501-093000.ini"; "-2", "-3", ... when that name is taken). Its path, or the
// system's error code.
std::optional<std::wstring> WriteBackup(const std::wstring& folder, const std::string& bytes, DWORD& error) {
    if (folder.empty()) {
        error = ERROR_PATH_NOT_FOUND;
        return std::nullopt;
    }
    if (!::CreateDirectoryW(folder.c_str(), nullptr) && ::GetLastError() != ERROR_ALREADY_EXISTS) {
        error = ::GetLastError();
        return std::nullopt;
    }
    SYSTEMTIME now{};
    ::GetLocalTime(&now);
    wchar_t stamp[32];
    std::swprintf(stamp, 32, L"backup-%04u%02u%02u-%02u%02u%02u", now.wYear, now.wMonth, now.wDay, now.wHour,
                  now.wMinute, now.wSecond);
    for (int n = 1; n < 100; ++n) {
        std::wstring path = JoinPath(folder, stamp + (n == 1 ? L"" : L"-" + std::to_wstring(n)) + L".ini");
        error = WriteWholeFile(path, bytes, CREATE_NEW);
        if (error == 0) return path;
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) return std::nullopt;
    }
    return std::nullopt;
}

// Writes each known name from values, or removes it; false at the first failure, or, with
// toTheEnd, after trying every name.
bool WriteAll(const SettingValues& values, const SettingsWriter& writer, bool toTheEnd) {
    bool ok = true;
    for (const std::wstring& name : SettingNames()) {
        const NamedValue* given = nullptr;
        for (const NamedValue& v : values)
            if (v.name == name) given = &v;
        bool done = given ? writer.save(name, given->value) : writer.remove(name);
        ok = ok && done;
        if (!ok && !toTheEnd) return false;
    }
    return ok;
}

// The import lock (kImportLockName), waited for up to waitMs and held until the end of this owner.
// A holder that ended without releasing it (WAIT_ABANDONED) left it to this one.
class ImportLock {
public:
    explicit ImportLock(DWORD waitMs) : lock_(::CreateMutexW(nullptr, FALSE, kImportLockName)) {
        waited_ = lock_ ? ::WaitForSingleObject(lock_.get(), waitMs) : WAIT_FAILED;
    }
    ~ImportLock() {
        if (Held()) ::ReleaseMutex(lock_.get());
    }
    ImportLock(const ImportLock&) = delete;
    ImportLock& operator=(const ImportLock&) = delete;
    bool Held() const { return waited_ == WAIT_OBJECT_0 || waited_ == WAIT_ABANDONED; }
    bool TimedOut() const { return waited_ == WAIT_TIMEOUT; }

private:
    UniqueKernelHandle lock_;
    DWORD waited_;
};

// The first value of a parsed file that is longer than a launch takes.
std::optional<SettingsFileError> FirstOverlongValue(const ParsedSettingsFile& parsed) {
    for (size_t i = 0; i < parsed.values.size(); ++i) {
        const NamedValue& v = parsed.values[i];
        if (auto limit = LaunchLimitOf(v.name); limit && !Fits(*limit, v.value))
            return SettingsFileError{SettingsFileProblem::TooLong, parsed.lines[i], v.name, v.value.size()};
    }
    return std::nullopt;
}

}  // namespace

SettingValues ReadStoredSettings(const SettingsStore& store) {
    const std::optional<SettingValues> pending = store.PendingSet();
    SettingValues values;
    for (const std::wstring& name : SettingNames()) {
        if (pending) {
            for (const NamedValue& v : *pending)
                if (v.name == name) values.push_back(v);
        } else if (std::wstring value = store.GetValue(name, kMissing); value != kMissing) {
            values.push_back({name, std::move(value)});
        }
    }
    return values;
}

SettingsWriter WriterOf(SettingsStore& store) {
    return {[&store](const std::wstring& name, const std::wstring& value) { return store.SaveValue(name, value); },
            [&store](const std::wstring& name) { return store.RemoveValue(name); },
            [&store](const SettingValues& values) { return store.SavePendingSet(values); },
            [&store] { return store.RemovePendingSet(); }};
}

ReplaceOutcome ReplaceSettings(const SettingValues& values, const SettingValues& previous,
                               const SettingsWriter& writer) {
    if (writer.begin && !writer.begin(values)) return ReplaceOutcome::PutBack;  // nothing was written
    ReplaceOutcome outcome = ReplaceOutcome::Replaced;
    if (!WriteAll(values, writer, false)) {
        // Cut short while putting back, the next start finishes previous.
        if (writer.begin) writer.begin(previous);
        outcome = WriteAll(previous, writer, true) ? ReplaceOutcome::PutBack : ReplaceOutcome::PutBackFailed;
    }
    if (writer.end) writer.end();
    return outcome;
}

void FinishPendingSettings(SettingsStore& store, DWORD lockWaitMs) {
    if (!store.HasPendingSet()) return;
    // A writer of this session still at work holds the lock, and finishes its set itself.
    ImportLock lock(lockWaitMs);
    if (!lock.Held()) return;
    if (std::optional<SettingValues> pending = store.PendingSet()) WriteAll(*pending, WriterOf(store), true);
    store.RemovePendingSet();
}

TransferResult ExportSettings(const SettingsStore& store, const std::wstring& file) {
    const SettingValues values = ReadStoredSettings(store);
    const std::string bytes = WriteSettingsFile(values);
    // The file must give back every value as it is; text UTF-8 cannot hold (a lone surrogate)
    // would come back changed.
    if (ParseSettingsFile(bytes).values != values)
        return {kTransferFailed, L"设置中有无法写成 UTF-8 文本的字符，未导出", {}};
    if (DWORD error = WriteWholeFile(file, bytes, CREATE_ALWAYS))
        return {kTransferFailed, L"无法写入文件 " + file + L"：" + SystemErrorText(error), {}};
    return {kTransferDone, L"设置已导出到 " + file, {}};
}

std::wstring SettingsBackupFolder() {
    wchar_t folder[MAX_PATH] = L"";
    if (FAILED(::SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, folder)) ||
        !*folder)
        return {};
    return JoinPath(folder, L"Tolvenix");
}

TransferResult ImportSettings(const std::wstring& file, const SettingsStore& store, const SettingsWriter& writer,
                              const std::wstring& backupFolder, DWORD lockWaitMs) {
    DWORD error = 0;
    bool tooLarge = false;
    std::optional<std::string> bytes = ReadWholeFile(file, kSettingsFileMaxBytes, &error, &tooLarge);
    if (!bytes) return {kTransferFailed, L"无法读取文件 " + file + L"：" + SystemErrorText(error), {}};
    ParsedSettingsFile parsed =
        tooLarge ? ParsedSettingsFile{{}, {}, SettingsFileError{SettingsFileProblem::TooLarge, 0, {}}} : ParseSettingsFile(*bytes);
    if (!parsed.error) parsed.error = FirstOverlongValue(parsed);
    if (parsed.error)
        return {kTransferRefused,
                L"文件 " + file + L" 不是可导入的设置文件，设置未改动：" + DescribeSettingsFileError(*parsed.error), {}};

    // From here until the settings are written or put back, no other import of the session runs.
    ImportLock lock(lockWaitMs);
    if (lock.TimedOut()) return {kTransferFailed, L"另一个导入正在进行，设置未改动", {}};
    if (!lock.Held()) return {kTransferFailed, L"无法开始导入，设置未改动：" + SystemErrorText(::GetLastError()), {}};

    const SettingValues previous = ReadStoredSettings(store);
    std::optional<std::wstring> backup = WriteBackup(backupFolder, WriteSettingsFile(previous), error);
    if (!backup)
        return {kTransferFailed,
                L"无法在 " + backupFolder + L" 保存原来设置的备份，设置未改动：" + SystemErrorText(error), {}};

    switch (ReplaceSettings(parsed.values, previous, writer)) {
        case ReplaceOutcome::Replaced:
            return {kTransferDone, L"已从 " + file + L" 导入设置，原来的设置备份在 " + *backup, *backup};
        case ReplaceOutcome::PutBack:
            return {kTransferFailed, L"写入设置失败，已恢复原来的设置（备份在 " + *backup + L"）", *backup};
        case ReplaceOutcome::PutBackFailed: break;
    }
    return {kTransferFailed, L"写入设置失败，恢复原来的设置也未完成：请导入备份 " + *backup, *backup};
}

UINT SettingsReplacedMessage() {
    static const UINT message = ::RegisterWindowMessageW(L"Solmira-Tolvenix-SettingsReplaced");
    return message;
}

void TellSettingsReplaced(const wchar_t* mainWindowClass) {
    HWND window = nullptr;
    while ((window = ::FindWindowExW(nullptr, window, mainWindowClass, nullptr)) != nullptr)
        ::PostMessageW(window, SettingsReplacedMessage(), 0, 0);
}

}  // namespace tvx
