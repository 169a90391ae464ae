#pragma once
// WindowBase<T>: what every form of the program does the same way, for a window of its own class
// and for a modal dialog alike.
//
// - The window class is registered at the first window of T (and again should it have gone).
// - The object is bound to its window at WM_NCCREATE (a dialog: WM_INITDIALOG), and every message
//   after that goes through one procedure, inside Guarded: no exception crosses it.
// - T lists the messages it takes in one table, the rows of winmsg/MessageMap.h as the skin's
//   clients use them: the message, when the previous procedure runs (for a window the system's
//   default procedure, for a dialog the dialog manager's default), and the handler.
// - A handler can run a loop of its own (a message box, the file dialog, a popup menu), and the
//   window can be destroyed inside it. The object outlives every handler of its window that is on
//   the stack: OnFinalMessage, where an object that its window owns deletes itself, comes once the
//   window is gone and the outermost handler has returned. DestroyWhenHandlersReturn asks for the
//   same: the window goes once no handler of it runs.
// - When the object itself is destroyed under a handler (its owner freed it), each frame of the
//   procedure sees it through its Lifetime witness and returns touching nothing.
//
// Use: derive T from WindowBase<T> and give it
//     static constexpr wchar_t kWindowName[] = L"...";   // where a failure is recorded
//     static MessageRows<T> MessageMap();
// and, for an object its window owns, void OnFinalMessage() { delete this; }.
// T befriends WindowBase<T> when its table and OnFinalMessage are private.

#include "runtime/Boundary.h"
#include "runtime/ScopeExit.h"
#include "winmsg/Lifetime.h"
#include "winmsg/MessageMap.h"

#include <windows.h>

#include <string>

namespace tvx {

// What the window class of a form is registered with; the cursor is the arrow.
struct WindowClass {
    const wchar_t* name;
    int iconId = 0;                 // an icon of the program's resources; 0: none
    HBRUSH background = nullptr;    // null: the window paints its background itself
};

template <typename T>
class WindowBase {
public:
    WindowBase(const WindowBase&) = delete;
    WindowBase& operator=(const WindowBase&) = delete;

    HWND hwnd() const { return hwnd_; }

    // The object of T whose window or dialog is open on this thread (the first found), or null:
    // for a form of which at most one is open at a time.
    static T* FindOnThisThread() {
        T* found = nullptr;
        ::EnumThreadWindows(::GetCurrentThreadId(), &FindBound, reinterpret_cast<LPARAM>(&found));
        return found;
    }

protected:
    WindowBase() = default;
    // A window that outlives its object hears nothing more of it.
    ~WindowBase() {
        if (hwnd_ && ::IsWindow(hwnd_)) Unbind(hwnd_, slot_);
    }

    // Registers the class if needed and creates the window, bound to this object. Null when either
    // failed, or the window was destroyed while it was being created; the object is then its
    // creator's as before (no OnFinalMessage).
    HWND CreateBoundWindow(const WindowClass& windowClass, DWORD exStyle, const wchar_t* caption, DWORD style,
                           const RECT& bounds, HWND owner, HMENU menu) {
        HINSTANCE instance = ::GetModuleHandleW(nullptr);
        if (!RegisterOnce(instance, windowClass)) return nullptr;
        ++handlers_;
        HWND created = ::CreateWindowExW(exStyle, windowClass.name, caption, style, bounds.left, bounds.top,
                                         bounds.right - bounds.left, bounds.bottom - bounds.top, owner, menu, instance,
                                         this);
        --handlers_;
        if (created && hwnd_ == created) return created;
        finalPending_ = destroyPending_ = false;
        return nullptr;
    }

    // Shows a modal dialog of this template over owner, bound to this object, and returns what
    // EndDialog gave (-1 when it could not be shown).
    INT_PTR RunModalDialog(const DLGTEMPLATE& dialogTemplate, HWND owner) {
        return ::DialogBoxIndirectParamW(::GetModuleHandleW(nullptr), &dialogTemplate, owner, &DialogProcedure,
                                         reinterpret_cast<LPARAM>(static_cast<T*>(this)));
    }

    // True while a handler of this window is on the stack.
    bool HandlerRunning() const { return handlers_ > 0; }
    // Destroys the window now, or, while a handler of it runs, once the outermost one has returned.
    void DestroyWhenHandlersReturn() {
        if (!hwnd_) return;
        if (HandlerRunning())
            destroyPending_ = true;
        else
            ::DestroyWindow(hwnd_);
    }

    // The window is gone and no handler of it runs: the last the object hears of it. Hidden by T.
    void OnFinalMessage() {}

    HWND hwnd_ = nullptr;

private:
    T& Self() { return static_cast<T&>(*this); }

    static bool RegisterOnce(HINSTANCE instance, const WindowClass& windowClass) {
        WNDCLASSEXW wc{};
        if (::GetClassInfoExW(instance, windowClass.name, &wc)) return true;
        wc = WNDCLASSEXW{};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = &WindowProcedure;
        wc.hInstance = instance;
        if (windowClass.iconId) wc.hIcon = ::LoadIconW(instance, MAKEINTRESOURCEW(windowClass.iconId));
        wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
        wc.hbrBackground = windowClass.background;
        wc.lpszClassName = windowClass.name;
        return ::RegisterClassExW(&wc) != 0;
    }

    // The previous procedures a row can call: the system's default for a window; for a dialog,
    // FALSE, with which the dialog manager does its default once the dialog procedure returns.
    static LRESULT SystemDefault(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        return ::DefWindowProcW(hwnd, message, wParam, lParam);
    }
    static LRESULT DialogManagerDefault(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

    static LRESULT CALLBACK WindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        const WindowMessage msg{hwnd, message, wParam, lParam, &SystemDefault};
        return Guarded(
            T::kWindowName,
            [&] {
                if (message == WM_NCCREATE)
                    Bind(hwnd, static_cast<T*>(reinterpret_cast<const CREATESTRUCTW*>(lParam)->lpCreateParams),
                         GWLP_USERDATA);
                T* self = Bound(hwnd, GWLP_USERDATA);
                return self ? self->Dispatch(msg) : msg.CallPrevious();
            },
            [&] { return msg.CallPrevious(); });
    }

    static INT_PTR CALLBACK DialogProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        const WindowMessage msg{hwnd, message, wParam, lParam, &DialogManagerDefault};
        return Guarded(
            T::kWindowName,
            [&]() -> INT_PTR {
                if (message == WM_INITDIALOG) Bind(hwnd, reinterpret_cast<T*>(lParam), DWLP_USER);
                T* self = Bound(hwnd, DWLP_USER);
                return self ? self->Dispatch(msg) : msg.CallPrevious();
            },
            [] { return INT_PTR{FALSE}; });
    }

    static void Bind(HWND hwnd, T* self, int slot) {
        if (!self) return;
        WindowBase& base = *self;
        base.hwnd_ = hwnd;
        base.slot_ = slot;
        ::SetWindowLongPtrW(hwnd, slot, reinterpret_cast<LONG_PTR>(self));
        ::SetPropW(hwnd, PropertyName(), self);
    }
    static void Unbind(HWND hwnd, int slot) {
        ::SetWindowLongPtrW(hwnd, slot, 0);
        ::RemovePropW(hwnd, PropertyName());
    }
    static T* Bound(HWND hwnd, int slot) {
        auto* self = reinterpret_cast<T*>(::GetWindowLongPtrW(hwnd, slot));
        return self && static_cast<WindowBase&>(*self).hwnd_ == hwnd ? self : nullptr;
    }
    // A window bound to an object of T says so in a property of this name: a window of any class,
    // a dialog's included, can be told by it without reading its procedures.
    static const wchar_t* PropertyName() {
        static const std::wstring name = std::wstring(L"Tolvenix.WindowBase.") + T::kWindowName;
        return name.c_str();
    }
    static BOOL CALLBACK FindBound(HWND hwnd, LPARAM out) {
        auto* self = static_cast<T*>(::GetPropW(hwnd, PropertyName()));
        if (!self || static_cast<WindowBase&>(*self).hwnd_ != hwnd) return TRUE;
        *reinterpret_cast<T**>(out) = self;
        return FALSE;
    }

    LRESULT Dispatch(const WindowMessage& msg) {
        const Lifetime::Witness alive = life_.Watch();
        ++handlers_;
        // However the handler ends, returned or thrown.
        const auto leave = ScopeExit([&] {
            if (!alive) return;
            if (msg.message == WM_NCDESTROY) {
                Unbind(msg.hwnd, slot_);
                hwnd_ = nullptr;
                finalPending_ = true;
            }
            LeaveHandler();
        });
        return RunRow(msg);
    }

    LRESULT RunRow(const WindowMessage& msg) {
        const MessageRow<T>* row = Find(msg.message);
        if (!row) return msg.CallPrevious();
        if (row->oldProc == OldProc::CallBefore) msg.CallPrevious();
        const LRESULT result = row->handler(Self(), msg);
        return row->oldProc == OldProc::CallAfter ? msg.CallPrevious() : result;
    }

    const MessageRow<T>* Find(UINT message) {
        for (const MessageRow<T>& row : T::MessageMap())
            if (row.message.Matches(message) && (!row.registeredIf || row.registeredIf(Self()))) return &row;
        return nullptr;
    }

    // After a handler: the outermost one destroys a window whose end was asked for meanwhile (still
    // counted as running, so that the window's last messages ask nothing again), then tells the
    // object its window is gone.
    void LeaveHandler() {
        if (handlers_ > 1) {
            --handlers_;
            return;
        }
        if (destroyPending_ && hwnd_) ::DestroyWindow(hwnd_);
        destroyPending_ = false;
        handlers_ = 0;
        if (!finalPending_) return;
        finalPending_ = false;
        Self().OnFinalMessage();  // may free the object
    }

    int slot_ = GWLP_USERDATA;  // where the window keeps the pointer to its object
    int handlers_ = 0;          // handlers of the window on the stack (and the creation)
    bool destroyPending_ = false;
    bool finalPending_ = false;
    Lifetime life_;
};

}  // namespace tvx
