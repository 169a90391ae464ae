#include "runtime/Handles.h"

#include <array>

namespace tvx::handle_count {
namespace {
// The user-interface thread is the only thread that creates or frees handles.
std::array<long, static_cast<int>(HandleKind::Count)> g_live{};
}  // namespace

long Live(HandleKind kind) { return g_live[static_cast<int>(kind)]; }
void Created(HandleKind kind) { ++g_live[static_cast<int>(kind)]; }
void Released(HandleKind kind) { --g_live[static_cast<int>(kind)]; }

}  // namespace tvx::handle_count
