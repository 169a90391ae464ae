#include "runtime/WholeFile.h"

#include "runtime/Handles.h"

namespace tvx {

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

DWORD WriteWholeFile(const std::wstring& path, const std::string& bytes, DWORD disposition) {
    UniqueFileHandle file(
        ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return ::GetLastError();
    DWORD written = 0, error = 0;
    if (!::WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) ||
        !::FlushFileBuffers(file.get()))
        error = ::GetLastError();
    else if (written != bytes.size())
        error = ERROR_WRITE_FAULT;
    // A write can still fail as the file is closed.
    if (!file.close() && !error) error = ::GetLastError() ? ::GetLastError() : ERROR_WRITE_FAULT;
    if (error) ::DeleteFileW(path.c_str());
    return error;
}

}  // namespace tvx
