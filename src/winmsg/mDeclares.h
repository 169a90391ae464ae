#pragma once
// mDeclares: the thread's keyboard and message-filter hooks (WH_KEYBOARD, WH_MSGFILTER) that route
// keys to skinned menu bars:
//  - a keyboard hook, present while at least one non-client engine is registered, that offers
//    Alt+key presses to the engine of the active skinned window (a key it uses never reaches the
//    window);
//  - a message-filter hook, present while the menu tracker shows one popup, that hands every
//    message of the system's popup-menu loop to the tracker.
// Both are hooks of the calling (user-interface) thread. Stored object addresses are non-owning:
// an engine unregisters itself before it goes, a tracker removes its filter before it goes.

#include "runtime/Handles.h"

#include <windows.h>

#include <cstdint>

namespace tvx {

class cNCCalcSize;
class cToolbarMenu;

namespace mDeclares {

void RegisterEngine(cNCCalcSize* engine);
void UnregisterEngine(cNCCalcSize* engine);
// The first registered engine whose window is active; false when none is.
bool FindActiveEngine(cNCCalcSize*& engine);
LRESULT CALLBACK KeyboardFilter(int nCode, WPARAM wParam, LPARAM lParam);

void InstallMenuFilter(cToolbarMenu* tracker);
void RemoveMenuFilter();
LRESULT CALLBACK MenuFilter(int nCode, WPARAM wParam, LPARAM lParam);

// What the hooks look at (for tests and diagnostics).
int EngineCount();
HHOOK KeyboardHookHandle();
HHOOK MenuFilterHookHandle();
cToolbarMenu* MenuFilterOwner();

}  // namespace mDeclares

// Turns a stored object address back into a pointer for one call. It takes no ownership and keeps
// nothing alive: whoever stored the address removes it before the object goes.
template <typename T>
T* ObjectFromPointer(uintptr_t address) noexcept {
    return reinterpret_cast<T*>(address);
}

}  // namespace tvx
