#include "runtime/Environment.h"

#include "runtime/Handles.h"
#include "runtime/SystemLibrary.h"

#include <windows.h>
#include <userenv.h>

#include <algorithm>
#include <cwctype>

namespace tvx {
namespace {

// A variable's name in the form the system compares it: names differ only by case.
std::wstring NameKey(std::wstring name) {
    std::transform(name.begin(), name.end(), name.begin(), [](wchar_t c) { return std::towupper(c); });
    return name;
}

// The names an earlier rebuild set, so that the next one removes those the user deleted meanwhile.
// Only the thread of the main window rebuilds.
std::vector<std::wstring>& NamesSetByRefresh() {
    static auto* names = new std::vector<std::wstring>;  // never destroyed: no order at the end matters
    return *names;
}

}  // namespace

std::wstring ExpandVariables(const std::wstring& text) {
    if (text.find(L'%') == std::wstring::npos) return text;
    std::wstring expanded(text.size() + 64, L'\0');
    for (int attempt = 0; attempt < 4; ++attempt) {
        // The answer counts the terminating NUL, written or needed.
        const DWORD needed =
            ::ExpandEnvironmentStringsW(text.c_str(), expanded.data(), static_cast<DWORD>(expanded.size()));
        if (needed == 0) return text;
        if (needed <= expanded.size()) {
            expanded.resize(needed - 1);
            return expanded;
        }
        expanded.resize(needed);
    }
    return text;
}

bool AnnouncesEnvironmentChange(const wchar_t* area) {
    return area && ::CompareStringOrdinal(area, -1, L"Environment", -1, TRUE) == CSTR_EQUAL;
}

std::vector<std::wstring> EnvironmentEntries(const wchar_t* block) {
    std::vector<std::wstring> entries;
    for (const wchar_t* p = block; p && *p; p += entries.back().size() + 1) entries.emplace_back(p);
    return entries;
}

bool RefreshEnvironmentFromUser() {
    static const auto create =
        SystemFunction<decltype(&::CreateEnvironmentBlock)>(L"userenv.dll", "CreateEnvironmentBlock");
    static const auto destroy =
        SystemFunction<decltype(&::DestroyEnvironmentBlock)>(L"userenv.dll", "DestroyEnvironmentBlock");
    if (!create || !destroy) return false;
    HANDLE opened = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY | TOKEN_DUPLICATE, &opened)) return false;
    const UniqueKernelHandle token(opened);
    void* block = nullptr;
    if (!create(&block, token.get(), FALSE)) return false;
    const std::vector<std::wstring> entries = EnvironmentEntries(static_cast<const wchar_t*>(block));
    destroy(block);

    std::vector<std::wstring> names;
    for (const std::wstring& entry : entries) {
        // A name starts with its first character, which may be '=' (none such is expected here).
        const size_t equals = entry.find(L'=', 1);
        if (equals == std::wstring::npos) continue;
        const std::wstring name = entry.substr(0, equals);
        if (::SetEnvironmentVariableW(name.c_str(), entry.c_str() + equals + 1)) names.push_back(NameKey(name));
    }
    for (const std::wstring& earlier : NamesSetByRefresh())
        if (std::find(names.begin(), names.end(), earlier) == names.end())
            ::SetEnvironmentVariableW(earlier.c_str(), nullptr);
    NamesSetByRefresh() = std::move(names);
    return true;
}

}  // namespace tvx
