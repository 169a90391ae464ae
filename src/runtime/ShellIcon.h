#pragma once
// The icon the shell shows for a file, a folder or a shortcut, at a size of the caller's DPI: what
// a user recognises a program by in a list. The shell's lookup can take long (a share that does not
// answer, a program's icon read from disk): call it off the window's thread where a window waits.

#include "runtime/Handles.h"

#include <string>

namespace tvx {

// The shell's icon for path at size x size pixels (a program's own icon, a document's type, a
// shortcut's), or null when nothing is there or the shell has no icon for it. The calling thread
// must be in a COM apartment (ComApartment). The caller owns the icon.
UniqueIcon ShellIconForPath(const std::wstring& path, int size);

}  // namespace tvx
