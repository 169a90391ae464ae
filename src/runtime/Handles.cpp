#include "runtime/Handles.h"

#include <array>
#include <atomic>

namespace tvx::handle_count {
namespace {
// Mostly the user-interface thread, but the shell's icons for the settings dialog's rows and the
// tray menu are looked up on threads of the pool, which make them there and hand them over, or
// free them there when nobody waits for them any more.
std::array<std::atomic<long>, static_cast<int>(HandleKind::Count)> g_live{};
}  // namespace

long Live(HandleKind kind) { return g_live[static_cast<int>(kind)].load(); }
void Created(HandleKind kind) { ++g_live[static_cast<int>(kind)]; }
void Released(HandleKind kind) { --g_live[static_cast<int>(kind)]; }

}  // namespace tvx::handle_count
