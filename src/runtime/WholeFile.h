#pragma once
// A file read or written as a whole.

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>

namespace tvx {

// The file's bytes; nothing when it cannot be opened or read (*error then holds the system's error
// code). A file larger than maxBytes is not read: *tooLarge is set and the bytes are empty.
std::optional<std::string> ReadWholeFile(const std::wstring& path, size_t maxBytes = SIZE_MAX, DWORD* error = nullptr,
                                         bool* tooLarge = nullptr);

// Writes bytes as the whole file, created as disposition says (CREATE_ALWAYS, CREATE_NEW); 0, or the
// system's error code. The bytes are written through to path + ".part", which then takes path's
// place: path is the whole new file or, on any failure, the file it was (or still missing).
DWORD WriteWholeFile(const std::wstring& path, const std::string& bytes, DWORD disposition = CREATE_ALWAYS);

// The call that writes the bytes: the system's WriteFile, or a stand-in that fails half-way as a
// full disk does (tests). nullptr puts the system's back.
using WriteFileCall = BOOL(WINAPI*)(HANDLE file, LPCVOID data, DWORD size, LPDWORD written, LPOVERLAPPED overlapped);
void SetWholeFileWriteCall(WriteFileCall call);

}  // namespace tvx
