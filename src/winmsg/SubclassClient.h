#pragma once
// ISubclassClient: the client interface of the subclassing dispatcher (subclassing). For each message a
// client says where the previous window procedure runs (MsgResponse), then handles it (WindowProc).
// The program's clients implement it through MessageMapClient (winmsg/MessageMap.h), which
// answers both from one table of messages.

#include <windows.h>

namespace tvx {

enum EMsgResponse : int {
    MsgResponseOwn = 0,            // the dispatcher does not call the previous procedure
    MsgResponseCallOldAfter = 1,   // previous procedure after the last client; its result is returned
    MsgResponseCallOldBefore = 2,  // previous procedure before the first client; its result is discarded
};

class ISubclassClient {
public:
    virtual ~ISubclassClient() = default;
    // Read by the dispatcher while CurrentMessage() holds the message being dispatched.
    virtual EMsgResponse MsgResponse() = 0;
    // Writes are accepted and ignored by every client of the program.
    virtual void SetMsgResponse(EMsgResponse) {}
    virtual LRESULT WindowProc(HWND hwnd, UINT iMsg, WPARAM wParam, LPARAM lParam) = 0;
};

}  // namespace tvx
