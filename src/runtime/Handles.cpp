#include "runtime/Handles.h"

#include <array>
#include <atomic>

namespace tvx::handle_count {
namespace {
// Mostly the user-interface thread; the shell's icons for the tray menu are looked up on a worker.
std::array<std::atomic<long>, static_cast<int>(HandleKind::Count)> g_live{};
}  // namespace

long Live(HandleKind kind) { return g_live[static_cast<int>(kind)]; }
void Created(HandleKind kind) { ++g_live[static_cast<int>(kind)]; }
void Released(HandleKind kind) { --g_live[static_cast<int>(kind)]; }

}  // namespace tvx::handle_count
