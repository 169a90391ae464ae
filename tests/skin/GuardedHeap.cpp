/*
 * Replaces the program's global operator new and delete so that a touch of freed memory faults.
 * While a Scope is open, new cuts committed pages from one reserved address range by advancing an
 * atomic offset, and turns to malloc when that yields nothing. Delete chooses the release by the
 * block's address and decommits guarded pages, whose addresses stay reserved. A handler registered
 * with the first Scope turns an access violation in that range into a line on stderr and exit code
 * 99.
 */
#include "GuardedHeap.h"

#include <windows.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace tvx::test::GuardedHeap {
namespace {

constexpr size_t kPage = 4096;
constexpr size_t kHeader = 16;                     // the block's page count; keeps 16-byte alignment
constexpr size_t kRegion = size_t(1) << 31;        // reserved address space, never reused

std::atomic<int> g_scopes{0};
std::atomic<size_t> g_next{0};  // next free page offset in the region
std::atomic<long> g_allocated{0}, g_freed{0};
char* g_region = nullptr;

bool InRegion(const void* pointer) {
    const auto* address = static_cast<const char*>(pointer);
    return g_region && address >= g_region && address < g_region + kRegion;
}

LONG CALLBACK ReportFreedAccess(EXCEPTION_POINTERS* info) {
    const EXCEPTION_RECORD* record = info->ExceptionRecord;
    if (record->ExceptionCode != EXCEPTION_ACCESS_VIOLATION || record->NumberParameters < 2) return EXCEPTION_CONTINUE_SEARCH;
    // The address the faulting instruction touched, as the system reports it.
    const void* address = reinterpret_cast<const void*>(record->ExceptionInformation[1]);
    // Faults elsewhere go on to the other handlers, so only touches of the reserved range end the
    // program here.
    if (!InRegion(address)) return EXCEPTION_CONTINUE_SEARCH;
    std::fprintf(stderr, "\nUSE AFTER FREE: %s of freed memory at %p (instruction at %p)\n",
                 record->ExceptionInformation[0] ? "write" : "read", address, record->ExceptionAddress);
    std::fflush(stderr);
    ::TerminateProcess(::GetCurrentProcess(), 99);
    return EXCEPTION_CONTINUE_SEARCH;
}

void* GuardedAllocate(size_t size) {
    // Rounds up with the header included: 4080 bytes give 8191 / 4096 = 1 page, 4081 bytes give 2.
    const size_t pages = (size + kHeader + kPage - 1) / kPage;
    const size_t offset = g_next.fetch_add(pages * kPage);
    if (offset + pages * kPage > kRegion) return nullptr;  // exhausted: the plain heap serves
    char* block = static_cast<char*>(::VirtualAlloc(g_region + offset, pages * kPage, MEM_COMMIT, PAGE_READWRITE));
    if (!block) return nullptr;
    *reinterpret_cast<size_t*>(block) = pages;
    ++g_allocated;
    return block + kHeader;
}

void GuardedFree(void* p) {
    char* block = static_cast<char*>(p) - kHeader;
    const size_t pages = *reinterpret_cast<size_t*>(block);  // a second delete faults here
    ::VirtualFree(block, pages * kPage, MEM_DECOMMIT);
    ++g_freed;
}

}  // namespace

Scope::Scope() {
    // A function-local static, so the range is reserved and the handler added once, however many
    // scopes open.
    static const bool ready = [] {
        g_region = static_cast<char*>(::VirtualAlloc(nullptr, kRegion, MEM_RESERVE, PAGE_NOACCESS));
        ::AddVectoredExceptionHandler(1, ReportFreedAccess);
        return g_region != nullptr;
    }();
    if (ready) ++g_scopes;
}

Scope::~Scope() {
    if (g_region) --g_scopes;
}

long Allocated() { return g_allocated.load(); }
long Freed() { return g_freed.load(); }

}  // namespace tvx::test::GuardedHeap

using namespace tvx::test::GuardedHeap;

void* operator new(size_t size) {
    if (g_scopes.load() > 0) {
        if (void* p = GuardedAllocate(size)) return p;
    }
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept {
    if (!p) return;
    // Goes by address, not by open scopes: a block may be freed after its scope closed, or have
    // come from malloc before one opened.
    if (InRegion(p)) {
        GuardedFree(p);
        return;
    }
    std::free(p);
}

void operator delete(void* p, size_t) noexcept { ::operator delete(p); }
