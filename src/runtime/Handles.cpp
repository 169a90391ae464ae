#include "runtime/Handles.h"

#include <array>
#include <atomic>

namespace tvx::handle_count {
namespace {
// Mostly the user-interface thread, but a lookup off it (the shell's icon for a path) makes an icon
// on a thread of the pool and hands it over, or frees it there when nobody waits for it any more.
std::array<std::atomic<long>, static_cast<int>(HandleKind::Count)> g_live{};
}  // namespace

long Live(HandleKind kind) { return g_live[static_cast<int>(kind)].load(); }
void Created(HandleKind kind) { ++g_live[static_cast<int>(kind)]; }
void Released(HandleKind kind) { --g_live[static_cast<int>(kind)]; }

}  // namespace tvx::handle_count
