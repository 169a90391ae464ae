#pragma once
// What a pressed hotkey does. The texts and codes are pure; the actions go through the seams.

#include "runtime/DesktopShell.h"

#include <windows.h>
#include <reason.h>

#include <optional>
#include <string>

namespace tvx {

struct SlotOptions;

// The stored "ShowMode" as a show code and the word used in the launch question. Not a number:
// nothing (the press launches nothing); a number outside 0 to 2: the default window state.
struct ShowModeChoice {
    int showCode;
    const wchar_t* word;
};
std::optional<ShowModeChoice> ShowModeFromStored(const std::wstring& stored);

// "真的要以" word "方式启动" CR LF path "吗？"; with arguments, the path, a space and the
// arguments before "吗？".
std::wstring LaunchQuestion(const wchar_t* word, const std::wstring& path, const std::wstring& args);

// Only exactly "1" asks.
inline bool AsksBeforeLaunch(const std::wstring& stored) { return stored == L"1"; }

// The folder a program launched from path starts in: the slot's start-in folder when it holds more
// than blanks, else the folder of the path ("C:\\" for a file in a drive's root). Empty for a shortcut, which
// starts in the folder it names itself, and for a path without a folder.
std::wstring WorkingFolderOf(const std::wstring& path, const std::wstring& startIn);

// Whether a slot's program starts through the desktop shell's process, at the user's normal level:
// when this process runs elevated, the shell does not, and the slot does not ask for the administrator.
bool StartsAtShellLevel(const Elevation& elevation, bool runAs);

// Starts the program of a slot as Explorer would: with the slot's arguments, in its start-in folder
// or its own, as administrator when asked ("runas"). An existing ".exe" named by its full path starts
// directly (CreateProcessW, as the shell would start it), unless it is to run as administrator, asks
// for that itself, is marked as downloaded or has an App Paths entry; everything else starts through
// the shell (owner: the window of its boxes). Run elevated while the desktop shell is not, a program
// not asked to run as administrator starts through the shell's process (StartsAtShellLevel), and as
// above where that fails. Returns the text of the box that tells a launch the system refused, naming
// the path and the reason, or a start-in folder that does not exist; nothing for a start, a declined
// elevation prompt or an empty path. May take long (the file system, the network, the shell): the
// launch thread calls it. The values must fit the launch limits (LaunchFitsLimits).
std::optional<std::wstring> StartSlotProgram(const std::wstring& path, int showCode, const SlotOptions& options,
                                             HWND owner);

// Lets the program that starts come to the front (the press gave that right to this process), then
// hands StartSlotProgram to a launch thread (hotkeys/LaunchThread.h) and returns; its refusal comes
// back to the main window as a box.
void LaunchProgram(const std::wstring& path, int showCode, const SlotOptions& options);

// The actions of a press; each reads the store at the time of the press. A slot's path, arguments
// and start-in folder have their %NAME% expanded (ExpandVariables) before anything is checked.
void LaunchSlot(int n);
// The fixed hotkeys: 0 shuts the computer down, 1 restarts it (each after its question, whose
// default button is No), 2 opens the web address. A shutdown powers the machine off where it can;
// both are announced to the system as planned, and a refusal is told with the system's reason.
void RunFixedHotkey(int f);

constexpr UINT kShutdownFlags = EWX_SHUTDOWN | EWX_POWEROFF | EWX_FORCE;
constexpr UINT kRestartFlags = EWX_REBOOT | EWX_FORCE;
constexpr DWORD kPlannedEndSessionReason =
    SHTDN_REASON_MAJOR_OTHER | SHTDN_REASON_MINOR_OTHER | SHTDN_REASON_FLAG_PLANNED;

}  // namespace tvx
