#pragma once
// Hotkey registration: RegisterHotKey / UnregisterHotKey of the program's hotkeys on the main
// window, in two groups, the twenty program slots and the four fixed hotkeys (shut down, restart,
// the web address, and the suspend hotkey that suspends and resumes all the others).

#include <windows.h>

#include <string>
#include <vector>

namespace tvx {

// RegisterHotKey / UnregisterHotKey, behind a seam so tests can record the calls.
class IHotkeyApi {
public:
    virtual ~IHotkeyApi() = default;
    virtual bool Register(HWND window, int id, UINT modifiers, UINT keyCode) = 0;
    virtual bool Unregister(HWND window, int id) = 0;
};

IHotkeyApi& HotkeyApi();
void SetHotkeyApi(IHotkeyApi* api);  // nullptr: the system again

// RegisterSlotHotkeys ("register hotkeys"): registers every enabled program slot on MainWindowHandle. False when
// it stopped on an invalid modifier choice (after its message) or on a stored value that is not a
// number (silently).
bool RegisterSlotHotkeys();
// UnregisterSlotHotkeys: releases all twenty slot ids. True.
bool UnregisterSlotHotkeys();
// RegisterFixedHotkeys ("power and Internet"): registers every enabled fixed hotkey (shutdown, restart, the
// web address, the suspend hotkey); false as for RegisterSlotHotkeys. The suspend hotkey, which
// UnregisterFixedHotkeys leaves registered, is kept while it holds the combination stored for it,
// registered again when that changed, and released when it is off or has no key (key code 0).
bool RegisterFixedHotkeys();
// UnregisterFixedHotkeys: releases the ids of the three fixed actions. The suspend hotkey stays
// registered: every suspension of the hotkeys goes through here, and it has to bring them back. True.
bool UnregisterFixedHotkeys();
// The suspend hotkey alone, as RegisterFixedHotkeys treats it: new settings taken while the others
// stay suspended. False as for RegisterSlotHotkeys.
bool RegisterSuspendHotkey();
// Releases the suspend hotkey too (the program's window goes).
void UnregisterSuspendHotkey();

// A hotkey whose combination the system would not give: another program holds it (or another
// hotkey of this program does).
struct RefusedHotkey {
    bool fixed = false;  // false: a program slot
    int index = 0;       // slot 0 to 19, or fixed hotkey 0 to 3
    int choice = 0;      // the modifier choice, in the list of its kind
    int keyCode = 0;
    std::wstring path;   // the slot's program path; empty for a fixed hotkey
};
// What the last RegisterSlotHotkeys / RegisterFixedHotkeys could not take. UnregisterSlotHotkeys / UnregisterFixedHotkeys empty them.
const std::vector<RefusedHotkey>& RefusedSlotHotkeys();
const std::vector<RefusedHotkey>& RefusedFixedHotkeys();
// One line per hotkey, CR LF between: "程序快捷键 4（notepad.exe）：Alt+3", "关机热键：Win+F10".
std::wstring RefusedHotkeyLines(const std::vector<RefusedHotkey>& refused);
// A refused hotkey's combination as the user reads it ("Alt+3").
std::wstring CombinationOf(const RefusedHotkey& r);
// The box that tells the user, title "Tolvenix": the hint and the lines of both groups. Shows
// nothing when every hotkey was taken.
void ReportRefusedHotkeys();
// The same box for the hotkeys given.
void ReportRefusedHotkeys(const std::vector<RefusedHotkey>& slots, const std::vector<RefusedHotkey>& fixed);

// The refused hotkeys whose combination another program holds: those that no registration of this
// program holds either (a combination given twice in the settings is this program's own).
std::vector<RefusedHotkey> HotkeysHeldElsewhere();
// Tries every refused hotkey of both groups once more, each alone: what is taken now leaves the
// refused lists silently. True when at least one was taken.
bool RetryRefusedHotkeys();
inline const wchar_t kRefusedHotkeysHint[] = L"下列快捷键的组合键已被其他程序占用，现在无法使用：";

// Whether this program holds the combination (modifier flags as RegisterHotKey takes them, without
// MOD_NOREPEAT) through one of its registered hotkeys.
bool HeldByThisProgram(UINT modifiers, UINT keyCode);

// The group operations as the settings dialog and the tray menu use them: implemented by the
// tray program (ui/main/TrayProgram), replaceable in tests.
class IHotkeyRegistrar {
public:
    virtual ~IHotkeyRegistrar() = default;
    virtual bool RegisterSlotHotkeys() = 0;
    virtual bool UnregisterSlotHotkeys() = 0;
    virtual bool RegisterFixedHotkeys() = 0;
    virtual bool UnregisterFixedHotkeys() = 0;
    // The settings dialog has written its values (before it registers any group again).
    virtual void SettingsApplied() {}
};

}  // namespace tvx
