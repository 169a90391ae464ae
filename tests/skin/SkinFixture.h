#pragma once
// Shared pieces of the skin tests: a recording modifier, a test window whose own procedure records
// what reaches it, input through SendInput, and pixel helpers.

#include "runtime/FontObject.h"
#include "runtime/Handles.h"
#include "skin/FramePainter.h"
#include "skin/SkinMenuBar.h"
#include "skin/FrameEngine.h"
#include "winmsg/OffscreenSurface.h"

#include <windows.h>

#include <atomic>
#include <functional>
#include <string>
#include <vector>

namespace tvx::test {

constexpr COLORREF kCaptionGround = RGB(192, 220, 192);

// A modifier with margins 10/48/10/10 that records what the engine asks of it. With a bar it
// composes the caption strip in its own surface as the caption painter does (menu bar from
// x 90 in the lower half of a 48-pixel strip) and owner-draws the popups through the bar.
class TestModifier : public IFramePainter {
public:
    explicit TestModifier(HWND hwnd) : hwnd_(hwnd) {}

    HWND hWnd() override { return hwnd_; }
    void GetTopMarginHeight(int& cy) override { marginCalls += 'T'; cy = 48; }
    void GetLeftMarginWidth(int& cx) override { marginCalls += 'L'; cx = 10; }
    void GetRightMarginWidth(int& cx) override { marginCalls += 'R'; cx = 10; }
    void GetBottomMarginHeight(int& cy) override { marginCalls += 'B'; cy = 10; }
    void NCPaint(HDC hdc, int lLeft, int lTop, int lRight, int lBottom) override;
    void HitTest(int x, int y, int& eHitTest) override {
        if (onHitTest) onHitTest(x, y, eHitTest);
    }
    void NCMouseDown(int, int, bool& bHandled, HDC, int, int, int, int) override {
        ++mouseDowns;
        bHandled = handlePress;
    }
    void NCMouseUp(int, int, HDC, int, int, int, int) override { ++mouseUps; }
    void InitMenuPopup(WPARAM wParam, LPARAM) override {
        popups.push_back(reinterpret_cast<HMENU>(wParam));
        if (bar) bar->OwnerDrawPopup(reinterpret_cast<HMENU>(wParam));
        ++popupCount;
    }
    void ExitMenuLoop() override {
        ++exitLoops;
        if (bar) bar->RestoreOwnerDraw();
    }
    bool AltKeyAccelerator(int vKey) override {
        altKeys.push_back(vKey);
        if (bar) return bar->HandleAltKey(vKey);
        return swallowKey != 0 && vKey == swallowKey;
    }

    HWND hwnd_;
    FrameEngine* engine = nullptr;
    SkinMenuBar* bar = nullptr;
    std::string marginCalls;
    int paints = 0;
    int mouseDowns = 0, mouseUps = 0, exitLoops = 0;
    bool handlePress = false;
    int swallowKey = 0;
    std::function<void(int, int, int&)> onHitTest;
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

// Brings the window to the front and waits until it is the active window.
bool Activate(HWND hwnd);

// Input through the system queue.
void SendKey(WORD vk, bool up);
void TapKey(WORD vk);
void MoveMouseTo(int x, int y);
// Moves the pointer there and keeps it there: the X server now and then delivers the echo of an
// earlier warp late, which puts the pointer back where it was, so the move is made again once such
// echoes are in. Sleeps; call it from the thread that plays the user.
void SettleMouseAt(POINT p);
void MouseButton(bool down);

// Pixels.
COLORREF PixelAt(HDC dc, int x, int y);
// Bounding box of pixels in r that differ from ground (empty when none).
RECT InkBox(HDC dc, const RECT& r, COLORREF ground);
bool HasColor(HDC dc, const RECT& r, COLORREF color);

// Snapshot of a popup's items for before/after comparisons.
struct ItemSnapshot {
    UINT type, state, id;
    HMENU submenu;
    ULONG_PTR data;
    std::wstring text;
    bool operator==(const ItemSnapshot& o) const {
        return type == o.type && state == o.state && id == o.id && submenu == o.submenu && data == o.data &&
               text == o.text;
    }
};
std::vector<ItemSnapshot> Snapshot(HMENU menu);

// The visible popup-menu window of this desktop, or null.
HWND VisiblePopupWindow();

}  // namespace tvx::test

namespace tvx::test {

// A window with a menu, skinned by the test modifier with an engine and a menu bar wired as the
// caption painter wires them (the menu bar drawn from x 90 in the lower half of a 48-pixel strip).
struct SkinnedWindow {
    explicit SkinnedWindow(HMENU menu);
    ~SkinnedWindow();

    // The rectangle of bar item i in window coordinates.
    RECT ItemInWindow(int i) const;
    POINT ItemCenterOnScreen(int i) const;

    UniqueMenu menu;
    TestWindow window;
    TestModifier modifier;
    SkinMenuBar bar;
    FrameEngine engine;
};

// A popup with the given item texts (ids first, first + 1, ...).
HMENU MakePopup(std::initializer_list<const wchar_t*> texts, UINT first);

}  // namespace tvx::test
