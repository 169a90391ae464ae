#pragma once
// What the form runtime tells a program about itself.

#include <string>

namespace tvx {

// Full path of the running executable.
std::wstring ExecutablePath();
// The executable's directory as the system reports it: no trailing backslash, except for a drive
// root ("C:\").
std::wstring ProgramDirectory();
// The executable's file name without its extension ("Tolvenix").
std::wstring ExecutableName();

}  // namespace tvx
