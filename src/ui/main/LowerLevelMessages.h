#pragma once
// An elevated program's window gets from processes at a lower integrity level only the messages it
// allows (Windows drops the others): the main window allows, for itself alone, exactly the ones it
// needs from them.

#include <windows.h>

#include <vector>

namespace tvx {

// "TaskbarCreated" from a shell that does not run elevated, the show-yourself message of a second
// start (SingleInstance) and the notification of an import from the command line
// (SettingsReplacedMessage); a message the system could not register is left out.
std::vector<UINT> MessagesFromLowerLevels();

using MessageFilterCall = BOOL(WINAPI*)(HWND, UINT, DWORD, PCHANGEFILTERSTRUCT);
// Allows each of those messages for window (ChangeWindowMessageFilterEx, MSGFLT_ALLOW). False when
// the system refused one; the others are allowed still.
bool AllowMessagesFromLowerLevels(HWND window, MessageFilterCall filter = &::ChangeWindowMessageFilterEx);

}  // namespace tvx
