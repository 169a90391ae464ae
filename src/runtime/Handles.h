#pragma once
// One move-only owner for every kind of system handle the program creates, with a live count per
// kind that tests read to prove that nothing leaks (Wine's GetGuiResources always answers 0).

#include <windows.h>

#include <utility>

namespace tvx {

enum class HandleKind : int {
    GdiObject,   // bitmaps, fonts, brushes, pens, regions
    MemoryDC,    // CreateCompatibleDC / CreateDC
    WindowDC,    // GetWindowDC / GetDC, given back with ReleaseDC
    Menu,
    Hook,
    Icon,
    Count
};

namespace handle_count {
// Number of handles of this kind that an owner holds right now.
long Live(HandleKind kind);
void Created(HandleKind kind);
void Released(HandleKind kind);
}  // namespace handle_count

struct GdiObjectTraits {
    static constexpr HandleKind kind = HandleKind::GdiObject;
    static void Close(HGDIOBJ h) { ::DeleteObject(h); }
};
struct MemoryDCTraits {
    static constexpr HandleKind kind = HandleKind::MemoryDC;
    static void Close(HDC h) { ::DeleteDC(h); }
};
struct MenuTraits {
    static constexpr HandleKind kind = HandleKind::Menu;
    static void Close(HMENU h) { ::DestroyMenu(h); }
};
struct HookTraits {
    static constexpr HandleKind kind = HandleKind::Hook;
    static void Close(HHOOK h) { ::UnhookWindowsHookEx(h); }
};
struct IconTraits {
    static constexpr HandleKind kind = HandleKind::Icon;
    static void Close(HICON h) { ::DestroyIcon(h); }
};

// Owns one handle; closes it when it goes or is reset. A null handle is never counted or closed.
template <typename H, typename Traits>
class UniqueHandle {
public:
    UniqueHandle() noexcept = default;
    explicit UniqueHandle(H h) noexcept : h_(h) {
        if (h_) handle_count::Created(Traits::kind);
    }
    ~UniqueHandle() { reset(); }

    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;
    UniqueHandle(UniqueHandle&& other) noexcept : h_(std::exchange(other.h_, H{})) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        if (this != &other) {
            reset();
            h_ = std::exchange(other.h_, H{});
        }
        return *this;
    }

    H get() const noexcept { return h_; }
    explicit operator bool() const noexcept { return h_ != H{}; }

    // Closes the owned handle and takes h (which may be null).
    void reset(H h = H{}) noexcept {
        if (h_) {
            Traits::Close(h_);
            handle_count::Released(Traits::kind);
        }
        h_ = h;
        if (h_) handle_count::Created(Traits::kind);
    }
    // Gives up ownership without closing.
    H release() noexcept {
        if (h_) handle_count::Released(Traits::kind);
        return std::exchange(h_, H{});
    }

private:
    H h_{};
};

using UniqueBitmap = UniqueHandle<HBITMAP, GdiObjectTraits>;
using UniqueFont = UniqueHandle<HFONT, GdiObjectTraits>;
using UniqueBrush = UniqueHandle<HBRUSH, GdiObjectTraits>;
using UniquePen = UniqueHandle<HPEN, GdiObjectTraits>;
using UniqueRegion = UniqueHandle<HRGN, GdiObjectTraits>;
using UniqueMemoryDC = UniqueHandle<HDC, MemoryDCTraits>;
using UniqueMenu = UniqueHandle<HMENU, MenuTraits>;
using UniqueHook = UniqueHandle<HHOOK, HookTraits>;
using UniqueIcon = UniqueHandle<HICON, IconTraits>;

// Selects an object into a DC for the guard's lifetime and puts the previous one back.
class SelectGuard {
public:
    SelectGuard(HDC dc, HGDIOBJ obj) noexcept : dc_(dc), old_(dc && obj ? ::SelectObject(dc, obj) : nullptr) {}
    ~SelectGuard() {
        if (dc_ && old_) ::SelectObject(dc_, old_);
    }
    SelectGuard(const SelectGuard&) = delete;
    SelectGuard& operator=(const SelectGuard&) = delete;
    // The object that was selected before (null when the selection failed).
    HGDIOBJ previous() const noexcept { return old_; }

private:
    HDC dc_;
    HGDIOBJ old_;
};

// A DC borrowed from a window (GetWindowDC for the whole window, GetDC for the client area),
// given back with ReleaseDC.
class WindowDC {
public:
    enum class Area { Whole, Client };
    explicit WindowDC(HWND hwnd, Area area = Area::Whole) noexcept
        : hwnd_(hwnd), dc_(area == Area::Whole ? ::GetWindowDC(hwnd) : ::GetDC(hwnd)) {
        if (dc_) handle_count::Created(HandleKind::WindowDC);
    }
    ~WindowDC() {
        if (dc_) {
            ::ReleaseDC(hwnd_, dc_);
            handle_count::Released(HandleKind::WindowDC);
        }
    }
    WindowDC(const WindowDC&) = delete;
    WindowDC& operator=(const WindowDC&) = delete;
    HDC get() const noexcept { return dc_; }
    explicit operator bool() const noexcept { return dc_ != nullptr; }

private:
    HWND hwnd_;
    HDC dc_;
};

}  // namespace tvx
