#include "runtime/WholeFile.h"

#include "runtime/Handles.h"

namespace tvx {
namespace {
WriteFileCall g_writeFile = nullptr;
}  // namespace

void SetWholeFileWriteCall(WriteFileCall call) { g_writeFile = call; }

std::optional<std::string> ReadWholeFile(const std::wstring& path, size_t maxBytes, DWORD* error, bool* tooLarge) {
    auto fail = [error] {
        if (error) *error = ::GetLastError();
        return std::nullopt;
    };
    if (tooLarge) *tooLarge = false;
    UniqueFileHandle file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    LARGE_INTEGER size{};
    if (!file || !::GetFileSizeEx(file.get(), &size)) return fail();
    if (static_cast<unsigned long long>(size.QuadPart) > maxBytes) {
        if (tooLarge) *tooLarge = true;
        return std::string();
    }
    std::string bytes(static_cast<size_t>(size.QuadPart), '\0');
    DWORD read = 0;
    if (!bytes.empty() && !::ReadFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr))
        return fail();
    bytes.resize(read);
    return bytes;
}

namespace {

// Writes bytes as the whole of a new file at path, replacing one that is there, through to the disk;
// 0, or the system's error code. *made tells whether the file was created.
DWORD WriteThrough(const std::wstring& path, const std::string& bytes, bool* made) {
    UniqueFileHandle file(
        ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    *made = static_cast<bool>(file);
    if (!file) return ::GetLastError();
    DWORD written = 0, error = 0;
    const WriteFileCall write = g_writeFile ? g_writeFile : &::WriteFile;
    if (!write(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) ||
        !::FlushFileBuffers(file.get()))
        error = ::GetLastError();
    else if (written != bytes.size())
        error = ERROR_DISK_FULL;  // a short write that reported success: the disk filled up
    // A write can still fail as the file is closed.
    if (!file.close() && !error) error = ::GetLastError() ? ::GetLastError() : ERROR_WRITE_FAULT;
    return error;
}

}  // namespace

DWORD WriteWholeFile(const std::wstring& path, const std::string& bytes, DWORD disposition) {
    const bool replace = disposition != CREATE_NEW;
    if (!replace && ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) return ERROR_FILE_EXISTS;
    // The bytes go to a file of their own beside path, which takes path's place only once every
    // byte is on the disk: a write that fails half-way, or a program ended during it, leaves path
    // as it was (an end during it can leave the .part file, which the next write replaces).
    const std::wstring part = path + L".part";
    bool made = false;
    DWORD error = WriteThrough(part, bytes, &made);
    if (!error && !::MoveFileExW(part.c_str(), path.c_str(),
                                 MOVEFILE_WRITE_THROUGH | (replace ? MOVEFILE_REPLACE_EXISTING : 0)))
        error = ::GetLastError();
    if (error && made) ::DeleteFileW(part.c_str());
    return error;
}

}  // namespace tvx
