#include "winmsg/SubclassDispatcher.h"

#include "runtime/Boundary.h"
#include "winmsg/ComponentError.h"

#include <cstdint>
#include <string>

namespace tvx {
namespace subclassing {
namespace {

// The message and the previous procedure of the dispatch under way. Written before every call into
// a client and never restored: a nested dispatch overwrites them.
UINT g_currentMessage = 0;
WNDPROC g_previousProcForCall = nullptr;

// Window handles are 32-bit values on every target; names use their signed decimal.
std::wstring Decimal(HWND hwnd) {
    return std::to_wstring(static_cast<int32_t>(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(hwnd))));
}
std::wstring Decimal(UINT msg) { return std::to_wstring(static_cast<int32_t>(msg)); }

// "1312": the previous procedure. "C1312": registrations on the window.
// "1312#133C": clients of message 133. "1312#133#n": the n-th client of message 133.
std::wstring ProcName(HWND hwnd) { return Decimal(hwnd); }
std::wstring WindowCountName(HWND hwnd) { return L"C" + Decimal(hwnd); }
std::wstring MessageCountName(HWND hwnd, UINT msg) { return Decimal(hwnd) + L"#" + Decimal(msg) + L"C"; }
std::wstring EntryName(HWND hwnd, UINT msg, long n) {
    return Decimal(hwnd) + L"#" + Decimal(msg) + L"#" + std::to_wstring(n);
}

intptr_t Read(HWND hwnd, const std::wstring& name) {
    return reinterpret_cast<intptr_t>(::GetPropW(hwnd, name.c_str()));
}
void Write(HWND hwnd, const std::wstring& name, intptr_t value) {
    ::SetPropW(hwnd, name.c_str(), reinterpret_cast<HANDLE>(value));
}
void Remove(HWND hwnd, const std::wstring& name) { ::RemovePropW(hwnd, name.c_str()); }

// Position (1-based) of iwp among the clients of msg, 0 when it is not there.
long FindClient(ISubclassClient* iwp, HWND hwnd, UINT msg) {
    long count = ClientCount(hwnd, msg);
    for (long n = 1; n <= count; ++n)
        if (ClientAt(hwnd, msg, n) == iwp) return n;
    return 0;
}

LRESULT CallPrevious(WNDPROC prev, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return ::CallWindowProcW(prev, hwnd, msg, wParam, lParam);
}

}  // namespace

long RegistrationCount(HWND hwnd) { return static_cast<long>(Read(hwnd, WindowCountName(hwnd))); }
long ClientCount(HWND hwnd, UINT iMsg) { return static_cast<long>(Read(hwnd, MessageCountName(hwnd, iMsg))); }
ISubclassClient* ClientAt(HWND hwnd, UINT iMsg, long n) {
    return reinterpret_cast<ISubclassClient*>(Read(hwnd, EntryName(hwnd, iMsg, n)));
}
WNDPROC PreviousProc(HWND hwnd) { return reinterpret_cast<WNDPROC>(Read(hwnd, ProcName(hwnd))); }

void AttachMessage(ISubclassClient* iwp, HWND hwnd, UINT iMsg) {
    if (!::IsWindow(hwnd)) throw ComponentError(13083, L"Invalid window");
    DWORD pid = 0;
    ::GetWindowThreadProcessId(hwnd, &pid);
    if (pid != ::GetCurrentProcessId()) throw ComponentError(13084, L"Can't modify external window");
    if (FindClient(iwp, hwnd, iMsg) != 0) throw ComponentError(13082, L"Message already handled by another class");

    long registrations = RegistrationCount(hwnd);
    if (registrations == 0) {
        LONG_PTR prev = ::SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&DispatchWindowProc));
        if (prev == 0) throw ComponentError(13081, L"Can't subclass window");
        Write(hwnd, ProcName(hwnd), prev);
        registrations = 1;
    } else {
        ++registrations;
    }
    Write(hwnd, WindowCountName(hwnd), registrations);

    long count = ClientCount(hwnd, iMsg) + 1;
    Write(hwnd, MessageCountName(hwnd, iMsg), count);
    Write(hwnd, EntryName(hwnd, iMsg, count), reinterpret_cast<intptr_t>(iwp));
}

void DetachMessage(ISubclassClient* iwp, HWND hwnd, UINT iMsg) {
    long count = ClientCount(hwnd, iMsg);
    if (count <= 0) return;
    long found = FindClient(iwp, hwnd, iMsg);
    if (found == 0) return;

    long registrations = RegistrationCount(hwnd);
    if (registrations == 1) {
        // The procedure found at the first attach goes back, whatever is installed now.
        ::SetWindowLongPtrW(hwnd, GWLP_WNDPROC, Read(hwnd, ProcName(hwnd)));
        Remove(hwnd, ProcName(hwnd));
        Remove(hwnd, WindowCountName(hwnd));
    } else {
        Write(hwnd, WindowCountName(hwnd), registrations - 1);
    }

    for (long k = found; k < count; ++k) Write(hwnd, EntryName(hwnd, iMsg, k), Read(hwnd, EntryName(hwnd, iMsg, k + 1)));
    Remove(hwnd, EntryName(hwnd, iMsg, count));
    // A message without clients keeps no property: reading it gives 0 just the same, and a window
    // that attaches and detaches many messages does not collect empty entries.
    if (count - 1 > 0)
        Write(hwnd, MessageCountName(hwnd, iMsg), count - 1);
    else
        Remove(hwnd, MessageCountName(hwnd, iMsg));
}

UINT CurrentMessage() { return g_currentMessage; }

LRESULT CallOldWindowProc(HWND hwnd, UINT iMsg, WPARAM wParam, LPARAM lParam) {
    return CallPrevious(g_previousProcForCall, hwnd, iMsg, wParam, lParam);
}

LRESULT CALLBACK DispatchWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    WNDPROC prev = PreviousProc(hwnd);
    long count = ClientCount(hwnd, msg);
    if (count <= 0) return CallPrevious(prev, hwnd, msg, wParam, lParam);

    LRESULT result = 0;
    bool calledOld = false;
    for (long n = 1; n <= count; ++n) {
        // Entries are read afresh for every client: a client may detach itself or another client
        // while it handles the message, and a client that has been detached is never called again
        // (it may be gone). A position the list no longer reaches gets the previous procedure.
        ISubclassClient* client = ClientAt(hwnd, msg, n);
        if (!client) {
            result = CallPrevious(prev, hwnd, msg, wParam, lParam);
            continue;
        }
        // Nothing may leave a window procedure; the client's failure ends its part only.
        Guarded(L"subclassing::DispatchWindowProc", [&] {
            g_currentMessage = msg;
            g_previousProcForCall = prev;
            // Only the first and the last client are asked.
            EMsgResponse answer = (n == 1 || n == count) ? client->MsgResponse() : MsgResponseOwn;
            if (n == 1 && answer == MsgResponseCallOldBefore && !calledOld) {
                CallPrevious(prev, hwnd, msg, wParam, lParam);
                calledOld = true;
                if (FindClient(client, hwnd, msg) == 0) return;
            }
            result = client->WindowProc(hwnd, msg, wParam, lParam);
            if (n == count && !calledOld) {
                // The last client decides about the previous procedure after it. Asked again when
                // it is still registered; one that detached itself meanwhile may be gone, and then
                // its answer from before the call stands.
                if (FindClient(client, hwnd, msg) != 0) answer = client->MsgResponse();
                if (answer == MsgResponseCallOldAfter) {
                    result = CallPrevious(prev, hwnd, msg, wParam, lParam);
                    calledOld = true;
                }
            }
        }, [] {});
    }
    return result;
}

}  // namespace subclassing
}  // namespace tvx
