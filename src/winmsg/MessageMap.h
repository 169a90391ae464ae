#pragma once
// The message table of a subclass client: one row per message the client takes, naming the
// message, when the previous window procedure runs relative to the client, and the handler that
// unpacks the message's parameters and calls the client's typed member. The client's registrations
// with the dispatcher, its OldProcFor and its WindowProc are all read from that one table. The
// program's forms read the same rows in their own procedure (winmsg/WindowBase.h).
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

// A message as the dispatcher hands it to a client, or a window procedure to its handler;
// CallPrevious gives it (unchanged) to the window's previous procedure: for a subclass client the
// procedure the dispatcher stands in front of, for a form of WindowBase the system's default.
struct WindowMessage {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    LRESULT (*previous)(HWND, UINT, WPARAM, LPARAM) = &subclassing::CallOldWindowProc;

    LRESULT CallPrevious() const { return previous(hwnd, message, wParam, lParam); }
};

// The message of a row: a constant, or for a message registered by name (RegisterWindowMessage)
// the function that gives its number, 0 when the system could not register it, which matches no
// message.
class MessageId {
public:
    constexpr MessageId(UINT message) : message_(message) {}
    constexpr MessageId(UINT (*registered)()) : registered_(registered) {}

    UINT Number() const { return registered_ ? registered_() : message_; }
    bool Matches(UINT message) const {
        const UINT number = Number();
        return (number != 0 || !registered_) && number == message;
    }

private:
    UINT message_ = 0;
    UINT (*registered_)() = nullptr;
};

template <typename T>
struct MessageRow {
    MessageId message;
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
            if (Registered(row)) subclassing::AttachMessage(this, hwnd, row.message.Number());
    }
    void DetachMessages(HWND hwnd) {
        for (const MessageRow<T>& row : T::MessageMap())
            if (Registered(row)) subclassing::DetachMessage(this, hwnd, row.message.Number());
    }

private:
    T& Self() { return static_cast<T&>(*this); }
    bool Registered(const MessageRow<T>& row) { return !row.registeredIf || row.registeredIf(Self()); }
    static const MessageRow<T>* Find(UINT message) {
        for (const MessageRow<T>& row : T::MessageMap())
            if (row.message.Matches(message)) return &row;
        return nullptr;
    }
};

}  // namespace tvx
