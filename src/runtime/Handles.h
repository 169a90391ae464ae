#pragma once
// One move-only owner for every kind of system handle the program creates, with a live count per
// kind that tests read to prove that nothing leaks (Wine's GetGuiResources always answers 0).

#include <windows.h>
#include <commctrl.h>

#include <utility>

namespace tvx {

enum class HandleKind : int {
    GdiObject,   // bitmaps, fonts, brushes, pens, regions
    MemoryDC,    // CreateCompatibleDC / CreateDC
    WindowDC,    // GetWindowDC / GetDC, given back with ReleaseDC
    Menu,
    Hook,
    Icon,
    RegistryKey,
    KernelObject,  // mutexes, threads, tokens, files
    PaintDC,       // BeginPaint, given back with EndPaint
    Internet,      // WinHTTP sessions, connections and requests
    LocalMemory,   // what the system gives with LocalAlloc (CommandLineToArgvW, FormatMessage)
    ComObject,     // COM interface pointers, given back with Release
    ImageList,     // comctl32 image lists
    Count
};

namespace handle_count {
// Number of handles of this kind that an owner holds right now.
long Live(HandleKind kind);
void Created(HandleKind kind);
void Released(HandleKind kind);
}  // namespace handle_count

// Traits of a handle kind whose "no handle" value is null. Close says whether the system closed it.
template <typename H>
struct NullIsInvalid {
    static H Invalid() noexcept { return H{}; }
};

struct GdiObjectTraits : NullIsInvalid<HGDIOBJ> {
    static constexpr HandleKind kind = HandleKind::GdiObject;
    static bool Close(HGDIOBJ h) { return ::DeleteObject(h) != FALSE; }
};
struct MemoryDCTraits : NullIsInvalid<HDC> {
    static constexpr HandleKind kind = HandleKind::MemoryDC;
    static bool Close(HDC h) { return ::DeleteDC(h) != FALSE; }
};
struct MenuTraits : NullIsInvalid<HMENU> {
    static constexpr HandleKind kind = HandleKind::Menu;
    static bool Close(HMENU h) { return ::DestroyMenu(h) != FALSE; }
};
struct HookTraits : NullIsInvalid<HHOOK> {
    static constexpr HandleKind kind = HandleKind::Hook;
    static bool Close(HHOOK h) { return ::UnhookWindowsHookEx(h) != FALSE; }
};
// Out-of-context WinEvent hooks (SetWinEventHook), counted with the other hooks.
struct WinEventHookTraits : NullIsInvalid<HWINEVENTHOOK> {
    static constexpr HandleKind kind = HandleKind::Hook;
    static bool Close(HWINEVENTHOOK h) { return ::UnhookWinEvent(h) != FALSE; }
};
struct IconTraits : NullIsInvalid<HICON> {
    static constexpr HandleKind kind = HandleKind::Icon;
    static bool Close(HICON h) { return ::DestroyIcon(h) != FALSE; }
};
struct RegistryKeyTraits : NullIsInvalid<HKEY> {
    static constexpr HandleKind kind = HandleKind::RegistryKey;
    static bool Close(HKEY h) { return ::RegCloseKey(h) == ERROR_SUCCESS; }
};
// Kernel objects that CreateMutex, CreateThread, OpenProcessToken and the like give, null on failure.
struct KernelHandleTraits : NullIsInvalid<HANDLE> {
    static constexpr HandleKind kind = HandleKind::KernelObject;
    static bool Close(HANDLE h) { return ::CloseHandle(h) != FALSE; }
};
struct LocalMemoryTraits : NullIsInvalid<HLOCAL> {
    static constexpr HandleKind kind = HandleKind::LocalMemory;
    static bool Close(HLOCAL h) { return ::LocalFree(h) == nullptr; }
};
// Files from CreateFile, which gives INVALID_HANDLE_VALUE (not null) on failure.
struct FileHandleTraits {
    static constexpr HandleKind kind = HandleKind::KernelObject;
    static HANDLE Invalid() noexcept { return INVALID_HANDLE_VALUE; }
    static bool Close(HANDLE h) { return ::CloseHandle(h) != FALSE; }
};

struct ImageListTraits : NullIsInvalid<HIMAGELIST> {
    static constexpr HandleKind kind = HandleKind::ImageList;
    static bool Close(HIMAGELIST h) { return ::ImageList_Destroy(h) != FALSE; }
};

// A COM interface pointer; Release gives it back.
template <typename I>
struct ComInterfaceTraits : NullIsInvalid<I*> {
    static constexpr HandleKind kind = HandleKind::ComObject;
    static bool Close(I* p) {
        p->Release();
        return true;
    }
};

// Owns one handle; closes it when it goes or is reset. Null, or the kind's own "no handle" value,
// is never counted or closed.
template <typename H, typename Traits>
class UniqueHandle {
public:
    UniqueHandle() noexcept = default;
    explicit UniqueHandle(H h) noexcept : h_(h) {
        if (valid()) handle_count::Created(Traits::kind);
    }
    ~UniqueHandle() { reset(); }

    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;
    UniqueHandle(UniqueHandle&& other) noexcept : h_(std::exchange(other.h_, Invalid())) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        if (this != &other) {
            reset();
            h_ = std::exchange(other.h_, Invalid());
        }
        return *this;
    }

    H get() const noexcept { return h_; }
    explicit operator bool() const noexcept { return valid(); }
    // Closes the owned handle and takes h (which may be the "no handle" value).
    void reset(H h = Invalid()) noexcept {
        close();
        h_ = h;
        if (valid()) handle_count::Created(Traits::kind);
    }
    // Closes the owned handle now; false when there was none or the system refused to close it
    // (a file whose last write failed there, for one).
    bool close() noexcept {
        if (!valid()) return false;
        const bool closed = Traits::Close(std::exchange(h_, Invalid()));
        handle_count::Released(Traits::kind);
        return closed;
    }
    // Gives up ownership without closing.
    H release() noexcept {
        if (valid()) handle_count::Released(Traits::kind);
        return std::exchange(h_, Invalid());
    }

private:
    static H Invalid() noexcept { return static_cast<H>(Traits::Invalid()); }
    bool valid() const noexcept { return h_ != Invalid() && h_ != H{}; }

    H h_ = Invalid();
};

using UniqueBitmap = UniqueHandle<HBITMAP, GdiObjectTraits>;
using UniqueFont = UniqueHandle<HFONT, GdiObjectTraits>;
using UniqueBrush = UniqueHandle<HBRUSH, GdiObjectTraits>;
using UniquePen = UniqueHandle<HPEN, GdiObjectTraits>;
using UniqueRegion = UniqueHandle<HRGN, GdiObjectTraits>;
using UniqueMemoryDC = UniqueHandle<HDC, MemoryDCTraits>;
using UniqueMenu = UniqueHandle<HMENU, MenuTraits>;
using UniqueHook = UniqueHandle<HHOOK, HookTraits>;
using UniqueWinEventHook = UniqueHandle<HWINEVENTHOOK, WinEventHookTraits>;
using UniqueIcon = UniqueHandle<HICON, IconTraits>;
using UniqueImageList = UniqueHandle<HIMAGELIST, ImageListTraits>;
using UniqueKey = UniqueHandle<HKEY, RegistryKeyTraits>;
using UniqueKernelHandle = UniqueHandle<HANDLE, KernelHandleTraits>;
using UniqueFileHandle = UniqueHandle<HANDLE, FileHandleTraits>;
template <typename P>
using UniqueLocal = UniqueHandle<P, LocalMemoryTraits>;
template <typename I>
using UniqueCom = UniqueHandle<I*, ComInterfaceTraits<I>>;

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

// The DC of a WM_PAINT: BeginPaint for the guard's lifetime, EndPaint when it goes.
class PaintDC {
public:
    explicit PaintDC(HWND hwnd) noexcept : hwnd_(hwnd), dc_(::BeginPaint(hwnd, &ps_)) {
        if (dc_) handle_count::Created(HandleKind::PaintDC);
    }
    ~PaintDC() {
        // EndPaint is due even when BeginPaint gave no DC: it shows the caret again.
        ::EndPaint(hwnd_, &ps_);
        if (dc_) handle_count::Released(HandleKind::PaintDC);
    }
    PaintDC(const PaintDC&) = delete;
    PaintDC& operator=(const PaintDC&) = delete;
    HDC get() const noexcept { return dc_; }
    const PAINTSTRUCT& paint() const noexcept { return ps_; }
    explicit operator bool() const noexcept { return dc_ != nullptr; }

private:
    HWND hwnd_;
    PAINTSTRUCT ps_{};
    HDC dc_;
};

}  // namespace tvx
