/*
 * Reads the description from a file's version resource in steps, each needing the one before: the
 * block's size, the block, its translation list, then the string stored under that translation.
 * Any step that fails gives an empty result.
 */
#include "runtime/FileDescription.h"

#include "runtime/SystemLibrary.h"
#include "runtime/Text.h"

#include <windows.h>

#include <cwchar>
#include <vector>

namespace tvx {

std::wstring FileDescriptionOf(const std::wstring& path) {
    using SizeFn = DWORD(WINAPI*)(LPCWSTR, LPDWORD);
    using InfoFn = BOOL(WINAPI*)(LPCWSTR, DWORD, DWORD, LPVOID);
    using QueryFn = BOOL(WINAPI*)(LPCVOID, LPCWSTR, LPVOID*, PUINT);
    static const auto sizeOf = SystemFunction<SizeFn>(L"version.dll", "GetFileVersionInfoSizeW");
    static const auto infoOf = SystemFunction<InfoFn>(L"version.dll", "GetFileVersionInfoW");
    static const auto query = SystemFunction<QueryFn>(L"version.dll", "VerQueryValueW");
    if (path.empty() || !sizeOf || !infoOf || !query) return {};

    DWORD ignored = 0;
    const DWORD size = sizeOf(path.c_str(), &ignored);
    if (size == 0) return {};
    std::vector<BYTE> block(size);
    if (!infoOf(path.c_str(), 0, size, block.data())) return {};

    struct Translation {
        WORD language, codePage;
    };
    // VerQueryValueW returns pointers into block, here and for text below, so they are not freed
    // and block must outlive them.
    Translation* translations = nullptr;
    UINT bytes = 0;
    if (!query(block.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translations), &bytes) ||
        !translations || bytes < sizeof(Translation))
        return {};
    wchar_t name[64];
    // Only the first translation is tried. Language 0x0409 with code page 0x04b0 gives
    // \StringFileInfo\040904b0\FileDescription: 40 characters, well within the 64 of name.
    std::swprintf(name, 64, L"\\StringFileInfo\\%04x%04x\\FileDescription", translations[0].language,
                  translations[0].codePage);
    wchar_t* text = nullptr;
    UINT length = 0;
    if (!query(block.data(), name, reinterpret_cast<void**>(&text), &length) || !text || length == 0) return {};
    // The length counts the terminating zero where there is one.
    return TrimSpaces(std::wstring_view(text, wcsnlen(text, length)));
}

}  // namespace tvx
