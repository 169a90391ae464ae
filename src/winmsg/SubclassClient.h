#pragma once
// ISubclassClient: the client interface of the subclassing dispatcher (winmsg/SubclassDispatcher.h).
// For each message a client says when the window's previous procedure runs (OldProcFor), then
// handles the message (WindowProc). The program's clients implement it through MessageMapClient
// (winmsg/MessageMap.h), which answers both from one table of messages.

#include <windows.h>

namespace tvx {

// When the dispatcher calls the window's previous procedure for a message.
enum class OldProc {
    Skip,        // not at all (a client may still call it itself)
    CallAfter,   // after the last client; its result is the message's result
    CallBefore,  // before the first client; its result is discarded
};

class ISubclassClient {
public:
    virtual ~ISubclassClient() = default;
    // Asked by the dispatcher about the message it is dispatching.
    virtual OldProc OldProcFor(UINT message) = 0;
    virtual LRESULT WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) = 0;
};

}  // namespace tvx
