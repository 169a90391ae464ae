#pragma once
// The system's open and save dialogs, with their DLL (comdlg32) loaded at the first use: the
// start does not need it.

#include <windows.h>
#include <commdlg.h>

#include <optional>
#include <string>

namespace tvx {

struct FileDialogRequest {
    HWND owner = nullptr;                       // modal over this window
    const wchar_t* filter = nullptr;            // "name\0pattern\0...\0"
    const wchar_t* title = nullptr;
    std::wstring initialName;                   // the file name the dialog starts with
    const wchar_t* defaultExtension = nullptr;  // added to a name typed without one
    DWORD flags = 0;                            // OFN_* beyond those every dialog here has
    bool save = false;                          // the save dialog, else the open dialog
};

// The file the user chose; nothing when the dialog was cancelled or could not be shown. The
// program's current directory stays what it was, whatever folder the user browses to.
std::optional<std::wstring> AskFileName(const FileDialogRequest& request);

}  // namespace tvx
