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

// Writes bytes as the whole file, created as disposition says (CREATE_ALWAYS, CREATE_NEW), and has
// the system write it through; 0, or the system's error code. A file left half written is deleted.
DWORD WriteWholeFile(const std::wstring& path, const std::string& bytes, DWORD disposition = CREATE_ALWAYS);

}  // namespace tvx
