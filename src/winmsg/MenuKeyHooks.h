#pragma once
// menu_key_hooks: the thread's keyboard and message-filter hooks (WH_KEYBOARD, WH_MSGFILTER) that route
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

// What the keyboard hook needs of a non-client engine (the skin's frame engine implements it).
class IAltKeyEngine {
public:
    // Whether the engine's window is the active window.
    virtual bool WindowActive() const = 0;
    // Offers an Alt+key press; true when the key is used up and must not reach the window.
    virtual bool ForwardAltKey(int vKey) = 0;

protected:
    ~IAltKeyEngine() = default;
};

// What the message-filter hook needs of a popup tracker (the skin's menu tracker implements it).
class IMenuInputTracker {
public:
    // A message of the popup-menu loop; true when it is used up.
    virtual bool MenuInput(const MSG& msg) = 0;

protected:
    ~IMenuInputTracker() = default;
};

namespace menu_key_hooks {

void RegisterEngine(IAltKeyEngine* engine);
void UnregisterEngine(IAltKeyEngine* engine);
// The first registered engine whose window is active; false when none is.
bool FindActiveEngine(IAltKeyEngine*& engine);
LRESULT CALLBACK KeyboardFilter(int nCode, WPARAM wParam, LPARAM lParam);

void InstallMenuFilter(IMenuInputTracker* tracker);
void RemoveMenuFilter();
LRESULT CALLBACK MenuFilter(int nCode, WPARAM wParam, LPARAM lParam);

// What the hooks look at (for tests and diagnostics).
int EngineCount();
HHOOK KeyboardHookHandle();
HHOOK MenuFilterHookHandle();
IMenuInputTracker* MenuFilterOwner();

}  // namespace menu_key_hooks

// Turns a stored object address back into a pointer for one call. It takes no ownership and keeps
// nothing alive: whoever stored the address removes it before the object goes.
template <typename T>
T* ObjectFromPointer(uintptr_t address) noexcept {
    return reinterpret_cast<T*>(address);
}

}  // namespace tvx
