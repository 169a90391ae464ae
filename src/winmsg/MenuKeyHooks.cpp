#include "winmsg/MenuKeyHooks.h"

#include "runtime/Boundary.h"

#include <algorithm>
#include <vector>

namespace tvx::menu_key_hooks {
namespace {

// User-interface thread only: the hooks run on the thread that installed them.
UniqueHook g_keyboardHook;
std::vector<uintptr_t> g_engines;  // non-owning, in registration order
UniqueHook g_menuFilterHook;
uintptr_t g_menuFilterOwner = 0;  // non-owning

bool KeyIsOffered(int nCode, WPARAM wParam, LPARAM lParam) {
    if (nCode != HC_ACTION || !g_keyboardHook) return false;
    if ((lParam & 0x20000000) == 0) return false;          // Alt is not down
    if (wParam == 0 || wParam == VK_MENU) return false;    // Alt alone
    if ((lParam & 0x80000000) != 0) return false;          // a release
    if (GetAsyncKeyState(VK_CONTROL) != 0) return false;   // Ctrl+Alt belongs to the system
    if ((wParam >= VK_F1 && wParam <= VK_F12) || wParam == VK_ESCAPE || wParam == VK_DELETE) return false;
    return true;
}

}  // namespace

void RegisterEngine(IAltKeyEngine* engine) {
    if (!g_keyboardHook) {
        g_keyboardHook.reset(SetWindowsHookExW(WH_KEYBOARD, KeyboardFilter, nullptr, GetCurrentThreadId()));
    }
    const auto address = reinterpret_cast<uintptr_t>(engine);
    if (address == 0) return;
    if (std::find(g_engines.begin(), g_engines.end(), address) != g_engines.end()) return;
    g_engines.push_back(address);
}

void UnregisterEngine(IAltKeyEngine* engine) {
    const auto address = reinterpret_cast<uintptr_t>(engine);
    auto it = std::find(g_engines.begin(), g_engines.end(), address);
    if (address != 0 && it != g_engines.end()) g_engines.erase(it);
    if (g_engines.empty()) {
        g_engines.shrink_to_fit();
        g_keyboardHook.reset();
    }
}

bool FindActiveEngine(IAltKeyEngine*& engine) {
    for (uintptr_t address : g_engines) {
        if (address == 0) continue;
        IAltKeyEngine* candidate = ObjectFromPointer<IAltKeyEngine>(address);
        if (candidate->WindowActive()) {
            engine = candidate;
            return true;
        }
    }
    return false;
}

LRESULT CALLBACK KeyboardFilter(int nCode, WPARAM wParam, LPARAM lParam) {
    // A failure while the key is offered counts as a key nobody used.
    auto next = [&] { return CallNextHookEx(g_keyboardHook.get(), nCode, wParam, lParam); };
    return Guarded(L"menu_key_hooks::KeyboardFilter", [&]() -> LRESULT {
        if (KeyIsOffered(nCode, wParam, lParam)) {
            IAltKeyEngine* engine = nullptr;
            if (FindActiveEngine(engine) && engine->ForwardAltKey(static_cast<int>(wParam))) return 1;
        }
        return next();
    }, next);
}

void InstallMenuFilter(IMenuInputTracker* tracker) {
    RemoveMenuFilter();
    g_menuFilterOwner = reinterpret_cast<uintptr_t>(tracker);
    g_menuFilterHook.reset(SetWindowsHookExW(WH_MSGFILTER, MenuFilter, nullptr, GetCurrentThreadId()));
}

void RemoveMenuFilter() {
    g_menuFilterHook.reset();
    // The owner is only ever used through the hook; with the hook gone the address goes too, so
    // a tracker that is destroyed later leaves nothing behind.
    g_menuFilterOwner = 0;
}

LRESULT CALLBACK MenuFilter(int nCode, WPARAM wParam, LPARAM lParam) {
    // An unexpected failure leaves the message to the menu loop.
    auto next = [&] { return CallNextHookEx(g_menuFilterHook.get(), nCode, wParam, lParam); };
    return Guarded(L"menu_key_hooks::MenuFilter", [&]() -> LRESULT {
        if (nCode == MSGF_MENU && g_menuFilterOwner != 0 && lParam != 0) {
            IMenuInputTracker* tracker = ObjectFromPointer<IMenuInputTracker>(g_menuFilterOwner);
            const MSG msg = *reinterpret_cast<const MSG*>(lParam);
            if (tracker->MenuInput(msg)) return 1;
        }
        return next();
    }, next);
}

int EngineCount() { return static_cast<int>(g_engines.size()); }
HHOOK KeyboardHookHandle() { return g_keyboardHook.get(); }
HHOOK MenuFilterHookHandle() { return g_menuFilterHook.get(); }
IMenuInputTracker* MenuFilterOwner() { return ObjectFromPointer<IMenuInputTracker>(g_menuFilterOwner); }

}  // namespace tvx::menu_key_hooks
