#pragma once
// The description a program carries in its version information ("FileDescription"): the name a
// user knows it by, which its file name often is not ("记事本" for notepad.exe).

#include <string>

namespace tvx {

// The FileDescription of the first translation the file's version information lists, without
// surrounding blanks; empty when the file has none or cannot be read. Reads the file: on a share it
// may take long. version.dll is loaded at the first call, not at start.
std::wstring FileDescriptionOf(const std::wstring& path);

}  // namespace tvx
