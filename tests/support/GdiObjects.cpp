#include "support/GdiObjects.h"

#include <windows.h>
#include <winternl.h>

#include <cstddef>

namespace tvx::test {
namespace {

// An entry of the handle table as Wine lays it out (the tests run only as x86-64).
struct GdiHandleEntry {
    ULONGLONG object;
    ULONG owner;
    USHORT unique;
    UCHAR type;  // 0: a free entry
    UCHAR flags;
    ULONGLONG user;
};
constexpr int kGdiHandleEntries = 0x10000;
// Where the PEB keeps the table's address.
constexpr size_t kGdiTableOffset = sizeof(void*) == 8 ? 0xF8 : 0x94;

}  // namespace

long GdiObjectsInProcess() {
    if (const DWORD counted = ::GetGuiResources(::GetCurrentProcess(), GR_GDIOBJECTS)) return static_cast<long>(counted);
    using QueryProcess = NTSTATUS(WINAPI*)(HANDLE, PROCESSINFOCLASS, PVOID, ULONG, PULONG);
    const auto query = reinterpret_cast<QueryProcess>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "NtQueryInformationProcess")));
    PROCESS_BASIC_INFORMATION basic{};
    if (!query || query(::GetCurrentProcess(), ProcessBasicInformation, &basic, sizeof(basic), nullptr) != 0) return -1;
    const BYTE* peb = reinterpret_cast<const BYTE*>(basic.PebBaseAddress);
    const auto* table = *reinterpret_cast<const GdiHandleEntry* const*>(peb + kGdiTableOffset);
    if (!table) return -1;
    long live = 0;
    for (int i = 0; i < kGdiHandleEntries; ++i)
        if (table[i].type) ++live;
    return live;
}

}  // namespace tvx::test
