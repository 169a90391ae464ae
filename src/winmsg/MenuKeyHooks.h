#pragma once
// menu_key_hooks: the thread's keyboard and message-filter hooks (WH_KEYBOARD, WH_MSGFILTER) that
// route keys to skinned menu bars:
//  - a keyboard hook, present while at least one Alt-key engine is registered, that offers Alt+key
//    presses to the engine of the active skinned window (a key it uses never reaches the window);
//  - a message-filter hook, present while the menu tracker shows one popup, that hands every
//    message of the system's popup-menu loop to the tracker.
// Both are hooks of the calling (user-interface) thread. The engines and the tracker are held by
// plain pointers that own nothing: an engine unregisters itself before it goes, a tracker removes
// its filter before it goes.

#include "runtime/Handles.h"

#include <windows.h>

namespace tvx {

// What the keyboard hook needs of a frame engine (the skin's FrameEngine implements it).
class IAltKeyEngine {
public:
    // Whether the engine's window is the active window.
    virtual bool WindowActive() const = 0;
    // Offers an Alt+key press (the virtual-key code); true when the key is used up and must not
    // reach the window.
    virtual bool ForwardAltKey(int key) = 0;

protected:
    ~IAltKeyEngine() = default;
};

// What the message-filter hook needs of a popup tracker (the skin's MenuBarTracker implements it).
class IMenuInputTracker {
public:
    // A message of the popup-menu loop; true when it is used up.
    virtual bool MenuInput(const MSG& msg) = 0;

protected:
    ~IMenuInputTracker() = default;
};

namespace menu_key_hooks {

// Registering the first engine installs the keyboard hook; unregistering the last removes it. An
// engine registered twice counts once.
void RegisterEngine(IAltKeyEngine* engine);
void UnregisterEngine(IAltKeyEngine* engine);
// The first registered engine whose window is active; null when none is.
IAltKeyEngine* FindActiveEngine();

void InstallMenuFilter(IMenuInputTracker* tracker);
void RemoveMenuFilter();
// The message-filter hook's procedure.
LRESULT CALLBACK MenuFilter(int code, WPARAM wParam, LPARAM lParam);

// What the hooks look at (for tests and diagnostics).
int EngineCount();
HHOOK KeyboardHookHandle();
HHOOK MenuFilterHookHandle();
IMenuInputTracker* MenuFilterOwner();

}  // namespace menu_key_hooks
}  // namespace tvx
