#include "winmsg/MenuKeyHooks.h"

#include "runtime/Boundary.h"

#include <algorithm>
#include <vector>

namespace tvx::menu_key_hooks {
namespace {

// User-interface thread only: the hooks run on the thread that installed them.
UniqueHook g_keyboardHook;
std::vector<IAltKeyEngine*> g_engines;  // in registration order
UniqueHook g_menuFilterHook;
IMenuInputTracker* g_menuFilterOwner = nullptr;

// Whether the keyboard hook offers this key to an engine: a press (not a release) of a key other
// than Alt itself while Alt alone is down, and none of the keys that belong to the system.
bool KeyIsOffered(int code, WPARAM key, LPARAM flags) {
    if (code != HC_ACTION || !g_keyboardHook) return false;
    if ((flags & 0x20000000) == 0) return false;         // Alt is not down
    if (key == 0 || key == VK_MENU) return false;        // Alt alone
    if ((flags & 0x80000000) != 0) return false;         // a release
    if (GetAsyncKeyState(VK_CONTROL) != 0) return false;  // Ctrl+Alt belongs to the system
    if ((key >= VK_F1 && key <= VK_F12) || key == VK_ESCAPE || key == VK_DELETE) return false;
    return true;
}

LRESULT CALLBACK KeyboardFilter(int code, WPARAM wParam, LPARAM lParam) {
    // A failure while the key is offered counts as a key nobody used.
    auto next = [&] { return CallNextHookEx(g_keyboardHook.get(), code, wParam, lParam); };
    return Guarded(L"menu_key_hooks::KeyboardFilter", [&]() -> LRESULT {
        if (KeyIsOffered(code, wParam, lParam)) {
            IAltKeyEngine* engine = FindActiveEngine();
            if (engine && engine->ForwardAltKey(static_cast<int>(wParam))) return 1;
        }
        return next();
    }, next);
}

}  // namespace

void RegisterEngine(IAltKeyEngine* engine) {
    if (!g_keyboardHook) {
        g_keyboardHook.reset(SetWindowsHookExW(WH_KEYBOARD, KeyboardFilter, nullptr, GetCurrentThreadId()));
    }
    if (!engine) return;
    if (std::find(g_engines.begin(), g_engines.end(), engine) != g_engines.end()) return;
    g_engines.push_back(engine);
}

void UnregisterEngine(IAltKeyEngine* engine) {
    const auto found = std::find(g_engines.begin(), g_engines.end(), engine);
    if (engine && found != g_engines.end()) g_engines.erase(found);
    if (g_engines.empty()) {
        g_engines.shrink_to_fit();
        g_keyboardHook.reset();
    }
}

IAltKeyEngine* FindActiveEngine() {
    for (IAltKeyEngine* engine : g_engines) {
        if (engine && engine->WindowActive()) return engine;
    }
    return nullptr;
}

void InstallMenuFilter(IMenuInputTracker* tracker) {
    RemoveMenuFilter();
    g_menuFilterOwner = tracker;
    g_menuFilterHook.reset(SetWindowsHookExW(WH_MSGFILTER, MenuFilter, nullptr, GetCurrentThreadId()));
}

void RemoveMenuFilter() {
    g_menuFilterHook.reset();
    // The owner is only ever used through the hook; with the hook gone the pointer goes too, so a
    // tracker that is destroyed later leaves nothing behind.
    g_menuFilterOwner = nullptr;
}

LRESULT CALLBACK MenuFilter(int code, WPARAM wParam, LPARAM lParam) {
    // An unexpected failure leaves the message to the menu loop.
    auto next = [&] { return CallNextHookEx(g_menuFilterHook.get(), code, wParam, lParam); };
    return Guarded(L"menu_key_hooks::MenuFilter", [&]() -> LRESULT {
        if (code == MSGF_MENU && g_menuFilterOwner && lParam != 0) {
            const MSG msg = *reinterpret_cast<const MSG*>(lParam);
            if (g_menuFilterOwner->MenuInput(msg)) return 1;
        }
        return next();
    }, next);
}

int EngineCount() { return static_cast<int>(g_engines.size()); }
HHOOK KeyboardHookHandle() { return g_keyboardHook.get(); }
HHOOK MenuFilterHookHandle() { return g_menuFilterHook.get(); }
IMenuInputTracker* MenuFilterOwner() { return g_menuFilterOwner; }

}  // namespace tvx::menu_key_hooks
