#pragma once
// subclassing, with its facade GSubclass: the window subclassing dispatcher. It puts one procedure in
// front of a window's own (GWLP_WNDPROC), keeps its state in window properties, and lets several
// clients see chosen messages of the window, in registration order, with the previous window
// procedure called before them, after them or not at all.

#include "winmsg/SubclassClient.h"

#include <windows.h>

namespace tvx {
namespace subclassing {

// Registers iwp for iMsg of hwnd. Throws ComponentError 13081 to 13084.
void AttachMessage(ISubclassClient* iwp, HWND hwnd, UINT iMsg);
// Removes that registration; an unknown one changes nothing. Never throws.
void DetachMessage(ISubclassClient* iwp, HWND hwnd, UINT iMsg);
// The message being dispatched (meaningful inside a client's MsgResponse or WindowProc).
UINT CurrentMessage();
// The previous procedure of the window being dispatched, called with these arguments.
LRESULT CallOldWindowProc(HWND hwnd, UINT iMsg, WPARAM wParam, LPARAM lParam);
// The procedure installed on every subclassed window.
LRESULT CALLBACK DispatchWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// The per-window state as the window's properties hold it (tests and diagnostics): registrations on
// the window, clients of one message, the n-th client (1-based) and the procedure found at the first
// attach. Each reads 0 (or null) when there is none.
long RegistrationCount(HWND hwnd);
long ClientCount(HWND hwnd, UINT iMsg);
ISubclassClient* ClientAt(HWND hwnd, UINT iMsg, long n);
WNDPROC PreviousProc(HWND hwnd);

}  // namespace subclassing

// Facade forwarding the four public operations unchanged.
class GSubclass {
public:
    void AttachMessage(ISubclassClient* iwp, HWND hwnd, UINT iMsg) { subclassing::AttachMessage(iwp, hwnd, iMsg); }
    void DetachMessage(ISubclassClient* iwp, HWND hwnd, UINT iMsg) { subclassing::DetachMessage(iwp, hwnd, iMsg); }
    UINT CurrentMessage() const { return subclassing::CurrentMessage(); }
    LRESULT CallOldWindowProc(HWND hwnd, UINT iMsg, WPARAM wParam, LPARAM lParam) {
        return subclassing::CallOldWindowProc(hwnd, iMsg, wParam, lParam);
    }
};

}  // namespace tvx
