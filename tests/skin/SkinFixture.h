#pragma once
// Shared pieces of the skin tests: a recording painter, a test window whose own procedure records
// what reaches it, a window with a menu bar wired to the test painter, a window in the shipped
// skin, input through SendInput, and pixel helpers.

#include "runtime/FontObject.h"
#include "runtime/Handles.h"
#include "skin/CaptionPainter.h"
#include "skin/FrameEngine.h"
#include "skin/FramePainter.h"
#include "skin/SkinMenuBar.h"
#include "support/Input.h"
#include "winmsg/OffscreenSurface.h"

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tvx::test {

constexpr COLORREF kCaptionGround = RGB(192, 220, 192);

// A painter with margins 10/48/10/10 that records what the engine asks of it. With a bar it
// composes the caption strip in its own surface as the caption painter does (menu bar from
// x 90 in the lower half of a 48-pixel strip) and owner-draws the popups through the bar.
class TestPainter : public IFramePainter {
public:
    explicit TestPainter(HWND window) : hwnd(window) {}

    HWND Window() override { return hwnd; }
    int LeftMarginWidth() override {
        marginCalls += 'L';
        return 10;
    }
    int TopMarginHeight() override {
        marginCalls += 'T';
        return 48;
    }
    int RightMarginWidth() override {
        marginCalls += 'R';
        return 10;
    }
    int BottomMarginHeight() override {
        marginCalls += 'B';
        return 10;
    }
    void NCPaint(HDC dc, const RECT& window) override;
    int HitTest(POINT point, int engineCode) override {
        return onHitTest ? onHitTest(point, engineCode) : engineCode;
    }
    bool NCMouseDown(POINT, HDC) override {
        ++mouseDowns;
        return handlePress;
    }
    void NCMouseUp(POINT, HDC) override { ++mouseUps; }
    void InitMenuPopup(HMENU popup) override {
        popups.push_back(popup);
        if (bar) bar->OwnerDrawPopup(popup);
        ++popupCount;
    }
    void ExitMenuLoop() override {
        ++exitLoops;
        if (bar) bar->RestoreOwnerDraw();
    }
    bool AltKeyAccelerator(int key) override {
        altKeys.push_back(key);
        if (bar) return bar->HandleAltKey(key);
        return swallowKey != 0 && key == swallowKey;
    }

    HWND hwnd;
    FrameEngine* engine = nullptr;
    SkinMenuBar* bar = nullptr;
    std::string marginCalls;
    int paints = 0;
    int mouseDowns = 0, mouseUps = 0, exitLoops = 0;
    bool handlePress = false;
    int swallowKey = 0;
    // Answers the hit test in place of the painter: the point and the engine's code in, the code out.
    std::function<int(POINT, int)> onHitTest;
    std::vector<HMENU> popups;
    std::atomic<int> popupCount{0};
    std::vector<int> altKeys;
    OffscreenSurface work;  // the composed caption strip, window coordinates
};

// A top-level test window; its own procedure records messages and keeps system keys, non-client
// presses and commands from the default handling (no sizing loop, no menu mode in a test).
struct TestWindow {
    explicit TestWindow(HMENU menu = nullptr, DWORD style = WS_OVERLAPPEDWINDOW);
    ~TestWindow();
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;

    int Count(UINT msg) const;
    bool SawKey(UINT msg, WPARAM key) const;

    HWND hwnd = nullptr;
    std::vector<MSG> seen;
    std::vector<WPARAM> commands;
};

// Registers a window class of this program with an arrow cursor; returns its name.
const wchar_t* RegisterTestClass(const wchar_t* name, WNDPROC proc, HBRUSH background = nullptr);
// A registered window class whose procedure is DefWindowProcW alone: the frame is all a test sees.
const wchar_t* PlainWindowClass();

// Input through the system queue (and Activate, SendKey, TapKey of support/Input.h).
void MoveMouseTo(int x, int y);
// Moves the pointer there and keeps it there: the X server now and then delivers the echo of an
// earlier warp late, which puts the pointer back where it was, so the move is made again once such
// echoes are in. Sleeps; call it from the thread that plays the user.
void SettleMouseAt(POINT point);
void MouseButton(bool down);

// Pixels.
COLORREF PixelAt(HDC dc, int x, int y);
// Bounding box of pixels in area that differ from ground (empty when none).
RECT InkBox(HDC dc, const RECT& area, COLORREF ground);
bool HasColor(HDC dc, const RECT& area, COLORREF color);

// Snapshot of a popup's items for before/after comparisons.
struct ItemSnapshot {
    UINT type, state, id;
    HMENU submenu;
    ULONG_PTR data;
    std::wstring text;
    bool operator==(const ItemSnapshot& other) const {
        return type == other.type && state == other.state && id == other.id && submenu == other.submenu &&
               data == other.data && text == other.text;
    }
};
std::vector<ItemSnapshot> Snapshot(HMENU menu);

// The visible popup-menu window of this desktop, or null.
HWND VisiblePopupWindow();

}  // namespace tvx::test

namespace tvx::test {

// A window with a menu, skinned by the test painter with an engine and a menu bar wired as the
// caption painter wires them (the menu bar drawn from x 90 in the lower half of a 48-pixel strip,
// the bar with the skin's measurements).
struct MenuBarWindow {
    explicit MenuBarWindow(HMENU menu);
    ~MenuBarWindow();

    // The rectangle of bar item index in window coordinates.
    RECT ItemInWindow(int index) const;
    POINT ItemCenterOnScreen(int index) const;

    UniqueMenu menu;
    TestWindow window;
    TestPainter painter;
    SkinMenuBar bar;
    FrameEngine engine;
};

// A 32-bit top-down surface whose pixels the test reads directly (0x00RRGGBB).
class Canvas {
public:
    Canvas(int width, int height);
    HDC dc() const { return dc_.get(); }
    int width() const { return width_; }
    int height() const { return height_; }
    uint32_t at(int x, int y) const;

private:
    int width_, height_;
    UniqueMemoryDC dc_;
    UniqueBitmap bitmap_;
    const uint32_t* bits_ = nullptr;
    std::unique_ptr<SelectGuard> select_;
};

// A hidden top-level window of the given style and width (200 high), in the shipped skin
// (AttachSkin with a caption painter of its own).
struct SkinnedWindow {
    SkinnedWindow(DWORD style, int width, const wchar_t* title = L"");
    ~SkinnedWindow();
    SkinnedWindow(const SkinnedWindow&) = delete;
    SkinnedWindow& operator=(const SkinnedWindow&) = delete;

    void SetActive(bool active) { SendMessageW(hwnd, WM_NCACTIVATE, active ? TRUE : FALSE, 0); }
    // The whole frame painted into the canvas, as large as the canvas.
    void Paint(const Canvas& canvas) { painter->NCPaint(canvas.dc(), RECT{0, 0, canvas.width(), canvas.height()}); }
    // The WM_SYSCOMMAND codes posted to the window since the last call.
    std::vector<WPARAM> Drain();

    HWND hwnd = nullptr;
    std::unique_ptr<CaptionPainter> painter;
};

// A popup with the given item texts (ids first, first + 1, ...).
HMENU MakePopup(std::initializer_list<const wchar_t*> texts, UINT first);

}  // namespace tvx::test
