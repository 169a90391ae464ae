#pragma once
// Starting the program with Windows: the value "Tolvenix-Ex" under a Run key. The machine-wide key
// is tried first; where the system refuses it (a standard user), the current user's key is used.

#include <windows.h>

#include <string>

namespace tvx {

inline const wchar_t kRunKeyPath[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
inline const wchar_t kAutoStartValueName[] = L"Tolvenix-Ex";

// One Run key: a root and the path below it.
struct RunKeyPlace {
    HKEY root;
    std::wstring path;
};
struct AutoStartPlaces {
    RunKeyPlace machine;  // for every user
    RunKeyPlace user;     // for the current user only
};
// HKEY_LOCAL_MACHINE and HKEY_CURRENT_USER, each with kRunKeyPath.
AutoStartPlaces SystemAutoStartPlaces();

// The command Windows runs at logon: the program's full path in double quotes, so a path with
// spaces cannot be taken for a shorter program. directory may end in a backslash (a drive root).
// Empty when either part is empty.
std::wstring AutoStartCommand(const std::wstring& directory, const std::wstring& fileName);

enum class AutoStartOutcome {
    ForAllUsers,     // written under the machine key
    ForCurrentUser,  // the machine key refused; written under the user's key
    Failed,          // neither key took the value
};
AutoStartOutcome WriteAutoStart(const AutoStartPlaces& places, const std::wstring& command);
// Removes the value from both keys. True when it is absent from both afterwards (also when it
// never existed).
bool RemoveAutoStart(const AutoStartPlaces& places);

// The main window's commands, with their messages. The places default to the system's Run keys.
void SetAutoStartCommand(const AutoStartPlaces& places);
void CancelAutoStartCommand(const AutoStartPlaces& places);
void ClearSettingsCommand();

}  // namespace tvx
