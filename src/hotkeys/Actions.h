#pragma once
// What a pressed hotkey does. The texts and codes are pure; the actions go through the seams.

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

// Starts the program of a slot as Explorer would: with the slot's arguments, in its start-in folder
// or its own, as administrator when asked ("runas"), allowed to come to the front. An existing
// ".exe" named by its full path starts directly (CreateProcessW, as the shell would start it),
// unless it is to run as administrator, asks for that itself, is marked as downloaded or has an
// App Paths entry; everything else starts through the shell. A launch the system refuses is told
// in a box naming the path and the reason, and so is a start-in folder that does not exist; a
// declined elevation prompt is not. An empty path launches nothing. The
// values must fit the launch limits (LaunchFitsLimits), which a press checks first.
void LaunchProgram(const std::wstring& path, int showCode, const SlotOptions& options);

// The actions of a press; each reads the store at the time of the press.
void LaunchSlot(int n);
void RunFixedHotkey(int f);

}  // namespace tvx
