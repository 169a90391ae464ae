/*
 * Registers the program to start at logon, removes that registration, and clears the stored
 * settings, telling the user how each went. Setting builds a quoted command from the program's own
 * path, and WriteAutoStart tries the machine key before the user key. Both setting and cancelling
 * rely on RemoveValue, which judges success by whether the value is absent, not by whether it
 * deleted anything. The registry functions take their places as parameters and show no messages;
 * the command functions at the end do that.
 */
#include "ui/main/AutoStart.h"

#include "app/SettingsStore.h"
#include "runtime/AppInfo.h"
#include "runtime/Dialogs.h"
#include "runtime/Handles.h"
#include "runtime/Path.h"

namespace tvx {
namespace {

// Creates the key when it does not exist yet. The size is in bytes and includes the terminating
// null: a command of 10 characters is stored as 22 bytes.
LSTATUS WriteValue(const RunKeyPlace& place, const std::wstring& command) {
    HKEY opened = nullptr;
    LSTATUS status = ::RegCreateKeyExW(place.root, place.path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                       KEY_SET_VALUE, nullptr, &opened, nullptr);
    if (status != ERROR_SUCCESS) return status;
    UniqueKey key(opened);
    return ::RegSetValueExW(key.get(), kAutoStartValueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(command.c_str()),
                            static_cast<DWORD>((command.size() + 1) * sizeof(wchar_t)));
}

// Asks for neither type nor data, only whether the value is there. A key that cannot be opened for
// reading counts as not holding it.
bool ValueExists(const RunKeyPlace& place) {
    HKEY opened = nullptr;
    if (::RegOpenKeyExW(place.root, place.path.c_str(), 0, KEY_QUERY_VALUE, &opened) != ERROR_SUCCESS) return false;
    UniqueKey key(opened);
    return ::RegQueryValueExW(key.get(), kAutoStartValueName, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

// True when the value is gone from this key afterwards.
bool RemoveValue(const RunKeyPlace& place) {
    HKEY opened = nullptr;
    LSTATUS status = ::RegOpenKeyExW(place.root, place.path.c_str(), 0, KEY_SET_VALUE, &opened);
    // Without the key there can be no value in it.
    if (status == ERROR_FILE_NOT_FOUND) return true;
    // A key we may not change is fine as long as it does not hold our value.
    if (status != ERROR_SUCCESS) return !ValueExists(place);
    UniqueKey key(opened);
    status = ::RegDeleteValueW(key.get(), kAutoStartValueName);
    return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
}

}  // namespace

AutoStartPlaces SystemAutoStartPlaces() {
    return AutoStartPlaces{{HKEY_LOCAL_MACHINE, kRunKeyPath}, {HKEY_CURRENT_USER, kRunKeyPath}};
}

// C:\Tools and app.exe give "C:\Tools\app.exe", with the quotes as part of the value.
std::wstring AutoStartCommand(const std::wstring& directory, const std::wstring& fileName) {
    if (directory.empty() || fileName.empty()) return {};
    return L"\"" + JoinPath(directory, fileName) + L"\"";
}

// One entry only: the value written in one key is removed from the other where the system lets us,
// or Windows would start the program twice at logon.
AutoStartOutcome WriteAutoStart(const AutoStartPlaces& places, const std::wstring& command) {
    if (WriteValue(places.machine, command) == ERROR_SUCCESS) {
        RemoveValue(places.user);
        return AutoStartOutcome::ForAllUsers;
    }
    if (WriteValue(places.user, command) == ERROR_SUCCESS) {
        // The machine key has just refused a write, so this may fail too; the outcome reports only
        // where the value was written.
        RemoveValue(places.machine);
        return AutoStartOutcome::ForCurrentUser;
    }
    return AutoStartOutcome::Failed;
}

bool RemoveAutoStart(const AutoStartPlaces& places) {
    // Both removals run before the results are combined. Joined directly with &&, a refusal by the
    // machine key would leave the user's value untouched.
    bool machine = RemoveValue(places.machine);
    bool user = RemoveValue(places.user);
    return machine && user;
}

void SetAutoStartCommand(const AutoStartPlaces& places) {
    // No program path to register (the command is empty then): nothing to report.
    std::wstring command = AutoStartCommand(ProgramDirectory(), FileNameOf(ExecutablePath()));
    if (command.empty()) return;
    switch (WriteAutoStart(places, command)) {
        case AutoStartOutcome::ForAllUsers:
            ShowMessage(L"成功的设置了自启动", MB_OK | MB_ICONINFORMATION);
            break;
        case AutoStartOutcome::ForCurrentUser:
            ShowMessage(L"成功的设置了自启动。\r\n（没有为所有用户设置自启动的权限，只对当前用户有效。）",
                        MB_OK | MB_ICONINFORMATION);
            break;
        case AutoStartOutcome::Failed:
            ShowMessage(L"无法设置自启动：系统拒绝写入注册表中的自启动项。", MB_OK | MB_ICONEXCLAMATION);
            break;
    }
}

// Clearing one key while the other refuses still counts as failure and shows the second message.
void CancelAutoStartCommand(const AutoStartPlaces& places) {
    if (RemoveAutoStart(places)) ShowMessage(L"成功的撤消了自启动", MB_OK | MB_ICONINFORMATION);
    else ShowMessage(L"无法撤消自启动：系统拒绝修改注册表中的自启动项。", MB_OK | MB_ICONEXCLAMATION);
}

void ClearSettingsCommand() {
    // Any answer but Yes leaves the settings as they are.
    if (ShowMessage(L"这将清除所有设置，要继续吗?", MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    if (AppSettings().DeleteAll()) ShowMessage(L"已将注册表中的相关内容清除", MB_OK | MB_ICONINFORMATION);
    else ShowMessage(L"无法清除设置：注册表拒绝了删除。", MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace tvx
