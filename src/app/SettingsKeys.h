#pragma once
// The slot model and every key of the settings store, with the default each reader uses.
// No system dependency.

#include <array>
#include <string>

namespace tvx {

constexpr int kSlotCount = 20;   // program slots 0 to 19
// Fixed hotkeys: 0 shut down, 1 restart, 2 open the web address, 3 suspend or resume the others.
// The first three are actions of their own; the fourth does what the tray menu's toggle does.
constexpr int kFixedCount = 4;
constexpr int kSuspendHotkey = 3;
constexpr int kFixedActionCount = kSuspendHotkey;  // the fixed hotkeys that are actions: 0 to 2
constexpr int kModifierChoices = 10;

namespace keys {

inline std::wstring SlotEnable(int n) { return std::to_wstring(n); }
inline std::wstring SlotPath(int n) { return std::to_wstring(100 + n); }
inline std::wstring SlotModifier(int n) { return std::to_wstring(700 + n); }
inline std::wstring SlotKey(int n) { return std::to_wstring(1000 + n); }
inline std::wstring FixedEnable(int f) { return std::to_wstring(5000 + f); }
inline std::wstring FixedModifier(int f) { return std::to_wstring(6000 + f); }
inline std::wstring FixedKey(int f) { return std::to_wstring(7000 + f); }
// A program slot's launch options; absent when at their defaults (see SlotOptions).
inline std::wstring SlotArgs(int n) { return L"Args" + std::to_wstring(n); }
inline std::wstring SlotStartIn(int n) { return L"StartIn" + std::to_wstring(n); }
inline std::wstring SlotRunAs(int n) { return L"RunAs" + std::to_wstring(n); }
inline std::wstring SlotActivate(int n) { return L"Activate" + std::to_wstring(n); }
inline std::wstring SlotMinimize(int n) { return L"Minimize" + std::to_wstring(n); }

inline const wchar_t kShowMode[] = L"ShowMode";
inline const wchar_t kAskBeforeLaunch[] = L"Kjxw";
inline const wchar_t kWebAddress[] = L"TxtIetNr";
// "1": the hotkeys step aside while a full-screen program is in front; "0" or absent: they never do.
inline const wchar_t kFullScreenYield[] = L"FullScreenYield";

}  // namespace keys

namespace defaults {

inline const wchar_t kEnable[] = L"0";
inline const wchar_t kSlotPath[] = L"";
inline const wchar_t kSlotModifier[] = L"0";    // "Alt"
inline const wchar_t kFixedModifier[] = L"3";   // "Win"
inline const wchar_t kShowMode[] = L"1";        // default window state
inline const wchar_t kAskBeforeLaunch[] = L"0";

// Keys "0" to "9" for slots 0 to 9; numeric keypad 0 to 9 (96 to 105) for slots 10 to 19.
constexpr int SlotKeyCode(int n) { return n < 10 ? 48 + n : 86 + n; }
// F10, F11, F12; the suspend hotkey has no key until the user gives it one (0: nothing registered).
constexpr int FixedKeyCode(int f) { return f == kSuspendHotkey ? 0 : 121 + f; }

inline std::wstring SlotKey(int n) { return std::to_wstring(SlotKeyCode(n)); }
inline std::wstring FixedKey(int f) { return std::to_wstring(FixedKeyCode(f)); }

}  // namespace defaults

// The two modifier lists; a stored choice indexes the list of its own kind.
inline const std::array<const wchar_t*, kModifierChoices> kSlotModifierNames = {
    L"Alt", L"Ctrl", L"Shift", L"Win", L"Alt+Shift", L"Alt+Ctrl", L"Alt+Win", L"Ctrl+Win", L"Shift+Win", L"无"};
inline const std::array<const wchar_t*, kModifierChoices> kFixedModifierNames = {
    L"Alt", L"Shift", L"Ctrl", L"Win", L"Alt+Ctrl", L"Alt+Shift", L"Alt+Win", L"Ctrl+Win", L"Shift+Win", L"无"};

// The fixed hotkeys as the settings dialog captions them, without their number.
inline const std::array<const wchar_t*, kFixedCount> kFixedHotkeyNames = {L"关机热键", L"重启热键", L"上网热键",
                                                                        L"暂停/恢复热键"};

// The window states of launched programs, by "ShowMode".
inline const std::array<const wchar_t*, 3> kShowModeNames = {L"最大化", L"缺省", L"最小化"};

// An enable value counts as enabled when it holds a non-zero number; anything else is disabled.
bool ReadsAsEnabled(const std::wstring& value);

}  // namespace tvx
