#pragma once
// File paths as the program builds and takes them apart: backslash or slash between the parts, a
// drive root ("C:\") keeping its backslash.

#include <string>
#include <string_view>

namespace tvx {

// folder and name with one backslash between them (none added when folder is empty or ends in one).
std::wstring JoinPath(std::wstring folder, std::wstring_view name);
// The folder part of path, without its last backslash except for a drive root ("C:\"); empty when
// path names no folder ("a.exe", "\a.exe").
std::wstring FolderOf(const std::wstring& path);
// The part after the last backslash or slash; the whole path when there is none.
std::wstring FileNameOf(const std::wstring& path);
// Whether path ends in extension (given in lower case, with its dot), in any case.
bool HasExtension(std::wstring_view path, std::wstring_view extension);
// Whether path names a shortcut: it ends in ".lnk", in any case.
bool IsShortcutPath(std::wstring_view path);

}  // namespace tvx
