#pragma once
// The message table of a subclass client: one row per message the client takes, naming the
// message, when the previous window procedure runs relative to the client, and the handler that
// unpacks the message's parameters and calls the client's typed member. The client's registrations
// with the dispatcher, its OldProcFor and its WindowProc are all read from that one table.
//
// Use: derive T from MessageMapClient<T> and give it
//     static MessageRows<T> MessageMap();
// returning a static array of rows, in the order the messages are registered.

#include "runtime/Boundary.h"
#include "winmsg/SubclassClient.h"
#include "winmsg/SubclassDispatcher.h"

#include <windows.h>

#include <cstddef>

namespace tvx {

// A message as the dispatcher hands it to a client; CallPrevious gives it (unchanged) to the
// window's previous procedure.
struct WindowMessage {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;

    LRESULT CallPrevious() const { return subclassing::CallOldWindowProc(hwnd, message, wParam, lParam); }
};

template <typename T>
struct MessageRow {
    UINT message;
    OldProc oldProc;
    LRESULT (*handler)(T& client, const WindowMessage& msg);
    // Null: always registered. Otherwise asked at attach (and detach) whether the client takes
    // this message on its window.
    bool (*registeredIf)(const T& client) = nullptr;
};

template <typename T>
class MessageRows {
public:
    template <size_t N>
    constexpr MessageRows(const MessageRow<T> (&rows)[N]) : first_(rows), count_(N) {}
    const MessageRow<T>* begin() const { return first_; }
    const MessageRow<T>* end() const { return first_ + count_; }

private:
    const MessageRow<T>* first_;
    size_t count_;
};

template <typename T>
class MessageMapClient : public ISubclassClient {
public:
    OldProc OldProcFor(UINT message) override {
        const MessageRow<T>* row = Find(message);
        return row ? row->oldProc : OldProc::Skip;
    }

    // A failing handler ends the client's part with 0; the dispatcher goes on as after any handler.
    LRESULT WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override {
        const MessageRow<T>* row = Find(message);
        if (!row) return 0;
        return Guarded(
            L"MessageMapClient::WindowProc",
            [&] { return row->handler(Self(), WindowMessage{hwnd, message, wParam, lParam}); },
            [] { return LRESULT{0}; });
    }

protected:
    // Registers the table's messages for hwnd, in table order. Errors of the dispatcher
    // (ComponentError) pass to the caller; the registrations made before stay.
    void AttachMessages(HWND hwnd) {
        for (const MessageRow<T>& row : T::MessageMap())
            if (Registered(row)) subclassing::AttachMessage(this, hwnd, row.message);
    }
    void DetachMessages(HWND hwnd) {
        for (const MessageRow<T>& row : T::MessageMap())
            if (Registered(row)) subclassing::DetachMessage(this, hwnd, row.message);
    }

private:
    T& Self() { return static_cast<T&>(*this); }
    bool Registered(const MessageRow<T>& row) { return !row.registeredIf || row.registeredIf(Self()); }
    static const MessageRow<T>* Find(UINT message) {
        for (const MessageRow<T>& row : T::MessageMap())
            if (row.message == message) return &row;
        return nullptr;
    }
};

}  // namespace tvx
