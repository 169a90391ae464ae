#include "winmsg/SubclassDispatcher.h"

#include "runtime/Boundary.h"
#include "winmsg/ComponentError.h"

#include <cstdint>
#include <string>

namespace tvx::subclassing {
namespace {

// The message of the dispatch under way; a nested dispatch (a client that sends a message) puts the
// outer one back when it returns.
UINT g_currentMessage = 0;

// Window handles are 32-bit values on every target; names use their signed decimal.
std::wstring Decimal(HWND hwnd) { return std::to_wstring(HandleToLong(hwnd)); }
std::wstring Decimal(UINT message) { return std::to_wstring(static_cast<int32_t>(message)); }

// "1312": the previous procedure. "C1312": registrations on the window.
// "1312#133C": clients of message 133. "1312#133#n": the n-th client of message 133.
std::wstring ProcName(HWND hwnd) { return Decimal(hwnd); }
std::wstring WindowCountName(HWND hwnd) { return L"C" + Decimal(hwnd); }
std::wstring MessageCountName(HWND hwnd, UINT message) { return Decimal(hwnd) + L"#" + Decimal(message) + L"C"; }
std::wstring EntryName(HWND hwnd, UINT message, long position) {
    return Decimal(hwnd) + L"#" + Decimal(message) + L"#" + std::to_wstring(position);
}

// A property holds an address (a client, the previous procedure) or a count.
HANDLE Property(HWND hwnd, const std::wstring& name) { return ::GetPropW(hwnd, name.c_str()); }
void SetProperty(HWND hwnd, const std::wstring& name, HANDLE value) { ::SetPropW(hwnd, name.c_str(), value); }
void RemoveProperty(HWND hwnd, const std::wstring& name) { ::RemovePropW(hwnd, name.c_str()); }
long CountProperty(HWND hwnd, const std::wstring& name) {
    return static_cast<long>(reinterpret_cast<LONG_PTR>(Property(hwnd, name)));
}
void SetCountProperty(HWND hwnd, const std::wstring& name, long count) {
    SetProperty(hwnd, name, reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(count)));
}

// Position (1-based) of client among the clients of message, 0 when it is not there.
long FindClient(ISubclassClient* client, HWND hwnd, UINT message) {
    const long count = ClientCount(hwnd, message);
    for (long position = 1; position <= count; ++position)
        if (ClientAt(hwnd, message, position) == client) return position;
    return 0;
}

LRESULT CallPrevious(WNDPROC previous, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return ::CallWindowProcW(previous, hwnd, message, wParam, lParam);
}

}  // namespace

UINT CurrentMessage() { return g_currentMessage; }
long RegistrationCount(HWND hwnd) { return CountProperty(hwnd, WindowCountName(hwnd)); }
long ClientCount(HWND hwnd, UINT message) { return CountProperty(hwnd, MessageCountName(hwnd, message)); }
ISubclassClient* ClientAt(HWND hwnd, UINT message, long position) {
    return static_cast<ISubclassClient*>(Property(hwnd, EntryName(hwnd, message, position)));
}
WNDPROC PreviousProc(HWND hwnd) { return reinterpret_cast<WNDPROC>(Property(hwnd, ProcName(hwnd))); }

void AttachMessage(ISubclassClient* client, HWND hwnd, UINT message) {
    if (!::IsWindow(hwnd)) throw ComponentError(13083, L"Invalid window");
    DWORD pid = 0;
    ::GetWindowThreadProcessId(hwnd, &pid);
    if (pid != ::GetCurrentProcessId()) throw ComponentError(13084, L"Can't modify external window");
    if (FindClient(client, hwnd, message) != 0) throw ComponentError(13082, L"Message already handled by another class");

    long registrations = RegistrationCount(hwnd);
    if (registrations == 0) {
        const LONG_PTR previous = ::SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&DispatchWindowProc));
        if (previous == 0) throw ComponentError(13081, L"Can't subclass window");
        SetProperty(hwnd, ProcName(hwnd), reinterpret_cast<HANDLE>(previous));
        registrations = 1;
    } else {
        ++registrations;
    }
    SetCountProperty(hwnd, WindowCountName(hwnd), registrations);

    const long count = ClientCount(hwnd, message) + 1;
    SetCountProperty(hwnd, MessageCountName(hwnd, message), count);
    SetProperty(hwnd, EntryName(hwnd, message, count), client);
}

void DetachMessage(ISubclassClient* client, HWND hwnd, UINT message) {
    const long count = ClientCount(hwnd, message);
    if (count <= 0) return;
    const long found = FindClient(client, hwnd, message);
    if (found == 0) return;

    const long registrations = RegistrationCount(hwnd);
    if (registrations == 1) {
        // The procedure found at the first attach goes back, whatever is installed now.
        ::SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(PreviousProc(hwnd)));
        RemoveProperty(hwnd, ProcName(hwnd));
        RemoveProperty(hwnd, WindowCountName(hwnd));
    } else {
        SetCountProperty(hwnd, WindowCountName(hwnd), registrations - 1);
    }

    for (long position = found; position < count; ++position)
        SetProperty(hwnd, EntryName(hwnd, message, position), Property(hwnd, EntryName(hwnd, message, position + 1)));
    RemoveProperty(hwnd, EntryName(hwnd, message, count));
    // A message without clients keeps no property: reading it gives 0 just the same, and a window
    // that attaches and detaches many messages does not collect empty entries.
    if (count - 1 > 0)
        SetCountProperty(hwnd, MessageCountName(hwnd, message), count - 1);
    else
        RemoveProperty(hwnd, MessageCountName(hwnd, message));
}

LRESULT CallOldWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // The window's own previous procedure, never that of a window dispatched meanwhile. A client
    // that detached the window's last registration during the message finds the previous procedure
    // back in its place.
    WNDPROC previous = PreviousProc(hwnd);
    if (!previous) previous = reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(hwnd, GWLP_WNDPROC));
    if (!previous || previous == &DispatchWindowProc) return ::DefWindowProcW(hwnd, message, wParam, lParam);
    return CallPrevious(previous, hwnd, message, wParam, lParam);
}

LRESULT CALLBACK DispatchWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    const WNDPROC previous = PreviousProc(hwnd);
    const long count = ClientCount(hwnd, message);
    if (count <= 0) return CallPrevious(previous, hwnd, message, wParam, lParam);

    LRESULT result = 0;
    bool calledOld = false;
    for (long position = 1; position <= count; ++position) {
        // Entries are read afresh for every client: a client may detach itself or another client
        // while it handles the message, and a client that has been detached is never called again
        // (it may be gone). A position the list no longer reaches gets the previous procedure.
        ISubclassClient* client = ClientAt(hwnd, message, position);
        if (!client) {
            result = CallPrevious(previous, hwnd, message, wParam, lParam);
            continue;
        }
        const bool first = position == 1, last = position == count;
        // Nothing may leave a window procedure; the client's failure ends its part only.
        const UINT outerMessage = g_currentMessage;
        Guarded(L"subclassing::DispatchWindowProc", [&] {
            g_currentMessage = message;
            // Only the first and the last client are asked.
            OldProc oldProc = (first || last) ? client->OldProcFor(message) : OldProc::Skip;
            if (first && oldProc == OldProc::CallBefore && !calledOld) {
                CallPrevious(previous, hwnd, message, wParam, lParam);
                calledOld = true;
                if (FindClient(client, hwnd, message) == 0) return;
            }
            result = client->WindowProc(hwnd, message, wParam, lParam);
            if (last && !calledOld) {
                // The last client decides about the previous procedure after it. Asked again when
                // it is still registered; one that detached itself meanwhile may be gone, and then
                // its answer from before the call stands.
                if (FindClient(client, hwnd, message) != 0) oldProc = client->OldProcFor(message);
                if (oldProc == OldProc::CallAfter) {
                    result = CallPrevious(previous, hwnd, message, wParam, lParam);
                    calledOld = true;
                }
            }
        }, [] {});
        g_currentMessage = outerMessage;
    }
    return result;
}

}  // namespace tvx::subclassing
