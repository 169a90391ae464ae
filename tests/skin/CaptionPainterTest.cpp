// The caption painter drawn into a memory DC and compared, pixel for pixel, with the skin bitmaps:
// where each piece of the caption comes from, the caption buttons by window style, the press and
// release cycle of a button, the inactive look, the edges, and the font description it makes.

#include "app/ResourceIds.h"
#include "runtime/Handles.h"
#include "runtime/Picture.h"
#include "skin/AttachSkin.h"
#include "skin/SkinMenuBar.h"
#include "skin/FrameEngine.h"
#include "skin/CaptionPainter.h"
#include "skin/MenuBarTracker.h"
#include "SkinFixture.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <climits>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace tvx {
namespace {

using test::Canvas;
using test::SkinnedWindow;

constexpr DWORD kSysMenuOnly = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
constexpr DWORD kAllBoxes = kSysMenuOnly | WS_MAXIMIZEBOX | WS_MINIMIZEBOX;

// A bitmap resource, readable pixel by pixel.
const Canvas* PictureCanvas(int id) {
    const Picture pic = Picture::FromResource(id);
    const SIZE size = pic.Size();
    auto* c = new Canvas(size.cx, size.cy);
    UniqueMemoryDC src(CreateCompatibleDC(nullptr));
    SelectGuard keep(src.get(), pic.Handle());
    BitBlt(c->dc(), 0, 0, size.cx, size.cy, src.get(), 0, 0, SRCCOPY);
    return c;
}
const Canvas& CaptionSource() {
    static const Canvas* source = PictureCanvas(IDB_TVX_CAPTION);
    return *source;
}
const Canvas& BorderSource() {
    static const Canvas* source = PictureCanvas(IDB_TVX_BORDER);
    return *source;
}

// Empty when the w x h block of `got` at (x, y) equals the block of `want` at (sx, sy); otherwise
// the first difference.
std::string CompareBlock(const Canvas& got, int x, int y, const Canvas& want, int sx, int sy, int w, int h) {
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            if (got.at(x + i, y + j) != want.at(sx + i, sy + j)) {
                std::ostringstream s;
                s << "window (" << x + i << ", " << y + j << ") is " << std::hex << got.at(x + i, y + j)
                  << ", source (" << std::dec << sx + i << ", " << sy + j << ") is " << std::hex
                  << want.at(sx + i, sy + j);
                return s.str();
            }
    return {};
}

TEST(CaptionPaint, ThreeHundredPixelsWideActiveWindowIsCutFromTheBitmaps) {
    SkinnedWindow w(kSysMenuOnly, 300);
    w.SetActive(true);
    ASSERT_TRUE(w.painter->Engine()->WindowActive());
    Canvas c(300, 200);
    w.Paint(c);
    const Canvas& src = CaptionSource();
    const Canvas& border = BorderSource();

    EXPECT_EQ("", CompareBlock(c, 0, 0, src, 0, 0, 90, 48)) << "left piece";
    EXPECT_EQ("", CompareBlock(c, 90, 0, src, 91, 0, 52, 48)) << "first middle tile";
    EXPECT_EQ("", CompareBlock(c, 142, 0, src, 91, 0, 52, 48)) << "second middle tile";
    EXPECT_EQ("", CompareBlock(c, 194, 0, src, 91, 0, 6, 48)) << "last middle tile, 6 wide";
    // The right piece from x 200, except where the close button sits on it.
    EXPECT_EQ("", CompareBlock(c, 200, 0, src, 140, 0, 75, 48)) << "right piece";
    EXPECT_EQ("", CompareBlock(c, 200, 25, src, 140, 25, 100, 23)) << "right piece below the button";

    EXPECT_TRUE(w.painter->ButtonPresent(CaptionPainter::Close));
    EXPECT_FALSE(w.painter->ButtonPresent(CaptionPainter::MaxRestore));
    EXPECT_FALSE(w.painter->ButtonPresent(CaptionPainter::Minimise));
    const RECT close = w.painter->ButtonRect(CaptionPainter::Close);
    EXPECT_EQ(275, close.left);
    EXPECT_EQ(5, close.top);
    EXPECT_EQ(295, close.right);
    EXPECT_EQ(25, close.bottom);
    EXPECT_EQ("", CompareBlock(c, 275, 5, src, 241, 0, 19, 20)) << "close image";

    const auto& render = w.painter->LastMenuBarRender();
    EXPECT_TRUE(render.made);
    EXPECT_EQ(90, render.area.left);
    EXPECT_EQ(24, render.area.top);
    EXPECT_EQ(110, render.area.right - render.area.left);
    EXPECT_EQ(24, render.area.bottom - render.area.top);
    EXPECT_EQ(-22, render.itemYOffset);

    // Edges: the side tiles down to the bottom edge, the bottom edge tile by tile with its corners.
    for (int y = 48; y + 10 <= 190; y += 10) {
        EXPECT_EQ("", CompareBlock(c, 0, y, border, 0, 0, 10, 10)) << "left edge at y " << y;
        EXPECT_EQ("", CompareBlock(c, 290, y, border, 40, 0, 10, 10)) << "right edge at y " << y;
    }
    EXPECT_EQ("", CompareBlock(c, 0, 190, border, 20, 0, 10, 10)) << "bottom-left corner";
    for (int x = 10; x < 290; x += 10) EXPECT_EQ("", CompareBlock(c, x, 190, border, 30, 0, 10, 10)) << "bottom at x " << x;
    EXPECT_EQ("", CompareBlock(c, 290, 190, border, 60, 0, 10, 10)) << "bottom-right corner";
}

// Bounding box of the pixels where a and b differ within r.
RECT DiffBox(const Canvas& a, const Canvas& b, const RECT& r) {
    RECT box{LONG_MAX, LONG_MAX, LONG_MIN, LONG_MIN};
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            if (a.at(x, y) != b.at(x, y)) {
                box.left = std::min<LONG>(box.left, x);
                box.top = std::min<LONG>(box.top, y);
                box.right = std::max<LONG>(box.right, x + 1);
                box.bottom = std::max<LONG>(box.bottom, y + 1);
            }
    return box;
}

struct TitleInk {
    RECT box;
    int pixels;
    bool hasExact(uint32_t rgb) const { return exact.count(rgb) != 0; }
    std::map<uint32_t, int> exact;
};

// Paints the window once without and once with a title and describes where and how the title drew.
TitleInk PaintTitle(SkinnedWindow& w, const wchar_t* title) {
    Canvas bare(300, 200), titled(300, 200);
    SetWindowTextW(w.hwnd, L"");
    w.Paint(bare);
    SetWindowTextW(w.hwnd, title);
    w.Paint(titled);
    TitleInk ink{DiffBox(bare, titled, RECT{0, 0, 300, 48}), 0, {}};
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 300; ++x)
            if (bare.at(x, y) != titled.at(x, y)) {
                ++ink.pixels;
                ++ink.exact[titled.at(x, y)];
            }
    return ink;
}

TEST(CaptionPaint, TitleStaysInItsRectangleWithAnEllipsisAndTheStateColour) {
    SkinnedWindow w(kSysMenuOnly, 300);
    w.SetActive(true);
    const wchar_t* kLong = L"     Solmira－Praxilon 快捷键启动 &File with a very long tail that cannot fit";
    const TitleInk active = PaintTitle(w, kLong);
    // Rectangle (92, 11, 204, 29); the ellipsis runs close to its right edge.
    EXPECT_GE(active.box.left, 92);
    EXPECT_GE(active.box.top, 11);
    EXPECT_LE(active.box.right, 204);
    EXPECT_LE(active.box.bottom, 29);
    EXPECT_GT(active.box.right, 190);
    EXPECT_TRUE(active.hasExact(0xFFFFFF)) << "active title in white";

    w.SetActive(false);
    const TitleInk inactive = PaintTitle(w, kLong);
    EXPECT_TRUE(inactive.hasExact(0xC0C0C0)) << "inactive title in RGB(192, 192, 192)";
    EXPECT_FALSE(inactive.hasExact(0xFFFFFF));
    w.SetActive(true);
    const TitleInk activeShort = PaintTitle(w, L"Solmira");
    w.SetActive(false);
    const TitleInk inactiveShort = PaintTitle(w, L"Solmira");
    EXPECT_GT(activeShort.pixels, inactiveShort.pixels) << "bold while active, the font's own weight otherwise";

    // A system-colour reference is drawn as that system colour.
    w.painter->SetInactiveCaptionColor(0x80000000u | COLOR_HIGHLIGHT);
    const uint32_t highlight = GetSysColor(COLOR_HIGHLIGHT);
    const uint32_t highlightRgb = ((highlight & 0xFF) << 16) | (highlight & 0xFF00) | ((highlight >> 16) & 0xFF);
    EXPECT_TRUE(PaintTitle(w, L"Solmira").hasExact(highlightRgb));
}

TEST(CaptionPaint, InactiveWindowTakesEveryPieceFromTheInactiveCopy) {
    SkinnedWindow w(kAllBoxes, 300);
    w.SetActive(false);
    ASSERT_FALSE(w.painter->Engine()->WindowActive());
    Canvas c(300, 200);
    w.Paint(c);
    const Canvas& src = CaptionSource();
    EXPECT_EQ("", CompareBlock(c, 0, 0, src, 400, 0, 90, 48)) << "left piece";
    EXPECT_EQ("", CompareBlock(c, 90, 0, src, 491, 0, 52, 48)) << "middle tile";
    EXPECT_EQ("", CompareBlock(c, 194, 0, src, 491, 0, 6, 48)) << "last middle tile";
    EXPECT_EQ("", CompareBlock(c, 200, 0, src, 540, 0, 35, 48)) << "right piece left of the buttons";
    EXPECT_EQ("", CompareBlock(c, 200, 25, src, 540, 25, 100, 23)) << "right piece below the buttons";
    // The buttons have no inactive copy.
    EXPECT_EQ("", CompareBlock(c, 275, 5, src, 241, 0, 19, 20));
    EXPECT_EQ("", CompareBlock(c, 255, 5, src, 278, 0, 19, 20));
    EXPECT_EQ("", CompareBlock(c, 235, 5, src, 297, 0, 19, 20));
}

struct ButtonCase {
    const char* name;
    DWORD style;
    bool present[3];
    int left[3];     // expected left of close, maximise/restore, minimise where present
    int imageX[3];   // source column of each drawn image
};

TEST(CaptionButtons, LayoutAndImagesFollowTheWindowStyle) {
    const ButtonCase cases[] = {
        {"system menu only", kSysMenuOnly, {true, false, false}, {275, 0, 0}, {241, 0, 0}},
        {"all three", kAllBoxes, {true, true, true}, {275, 255, 235}, {241, 278, 297}},
        {"maximised", kAllBoxes | WS_MAXIMIZE, {true, true, true}, {275, 255, 235}, {241, 259, 297}},
        {"no close: maximise takes the rightmost slot", WS_OVERLAPPED | WS_MAXIMIZEBOX | WS_MINIMIZEBOX,
         {false, true, true}, {0, 275, 255}, {0, 278, 297}},
    };
    const Canvas& src = CaptionSource();
    for (const ButtonCase& k : cases) {
        SCOPED_TRACE(k.name);
        SkinnedWindow w(k.style, 300);
        w.SetActive(true);
        Canvas c(300, 200);
        w.Paint(c);
        for (int i = 0; i < 3; ++i) {
            const auto b = static_cast<CaptionPainter::Button>(i);
            EXPECT_EQ(k.present[i], w.painter->ButtonPresent(b)) << "button " << i;
            int code = HTCAPTION;
            if (!k.present[i]) continue;
            const RECT r = w.painter->ButtonRect(b);
            EXPECT_EQ(k.left[i], r.left) << "button " << i;
            EXPECT_EQ(5, r.top);
            EXPECT_EQ(20, r.right - r.left);
            EXPECT_EQ(20, r.bottom - r.top);
            EXPECT_EQ("", CompareBlock(c, r.left, 5, src, k.imageX[i], 0, 19, 20)) << "button " << i;
            code = w.painter->HitTest(POINT{r.left + 10, 15}, code);
            EXPECT_EQ(HTSYSMENU, code) << "button " << i;
        }
        // Only the buttons drawn: the slot left of the last one shows the right piece.
        int leftmost = 300;
        for (int i = 0; i < 3; ++i)
            if (k.present[i]) leftmost = std::min<int>(leftmost, w.painter->ButtonRect(static_cast<CaptionPainter::Button>(i)).left);
        EXPECT_EQ("", CompareBlock(c, 200, 5, src, 140, 5, leftmost - 200, 20));
        int code = HTCAPTION;
        code = w.painter->HitTest(POINT{150, 15}, code);
        EXPECT_EQ(HTCAPTION, code) << "the caption between title and buttons keeps the engine's code";
        code = w.painter->HitTest(POINT{20, 20}, code);
        EXPECT_EQ(HTSYSMENU, code) << "system-menu area";
    }
}

TEST(CaptionButtons, PressAndReleaseSendsTheCommandOnlyOnTheSameButton) {
    struct Click {
        const char* name;
        DWORD style;
        POINT press, release;
        bool handled;
        std::vector<WPARAM> sent;
    };
    const Click clicks[] = {
        {"close", kAllBoxes, {280, 10}, {290, 20}, true, {SC_CLOSE}},
        {"maximise", kAllBoxes, {260, 10}, {260, 10}, true, {SC_MAXIMIZE}},
        {"restore", kAllBoxes | WS_MAXIMIZE, {260, 10}, {260, 10}, true, {SC_RESTORE}},
        {"minimise", kAllBoxes, {240, 10}, {240, 10}, true, {SC_MINIMIZE}},
        {"close, released elsewhere on the frame", kAllBoxes, {280, 10}, {150, 100}, true, {}},
        {"close, released on another button", kAllBoxes, {280, 10}, {260, 10}, true, {}},
        {"pressed beside the buttons", kAllBoxes, {150, 10}, {150, 10}, false, {}},
    };
    const Canvas& src = CaptionSource();
    for (const Click& k : clicks) {
        SCOPED_TRACE(k.name);
        SkinnedWindow w(k.style, 300);
        w.SetActive(true);
        Canvas c(300, 200);
        w.Paint(c);
        w.Drain();

        const bool handled = w.painter->NCMouseDown(k.press, c.dc());
        EXPECT_EQ(k.handled, handled);
        if (k.press.x == 280) {
            EXPECT_TRUE(w.painter->ButtonPressed(CaptionPainter::Close));
            EXPECT_EQ("", CompareBlock(c, 275, 5, src, 241, 20, 19, 20)) << "pressed image";
        }
        w.painter->HitTest(k.release, HTCAPTION);  // the pointer moves to the release point
        w.painter->NCMouseUp(k.release, c.dc());
        EXPECT_EQ(k.sent, w.Drain());
        for (int i = 0; i < 3; ++i) EXPECT_FALSE(w.painter->ButtonPressed(static_cast<CaptionPainter::Button>(i)));
        EXPECT_EQ("", CompareBlock(c, 275, 5, src, 241, 0, 19, 20)) << "close back to normal";
        EXPECT_EQ("", CompareBlock(c, 255, 5, src, (k.style & WS_MAXIMIZE) ? 259 : 278, 0, 19, 20));
        EXPECT_EQ("", CompareBlock(c, 235, 5, src, 297, 0, 19, 20));
    }
}

// The buttons hit-test as the system menu, where the default handling closes the window on a
// double-click: on a button the engine takes the second click as a press instead.
TEST(CaptionButtons, DoubleClickOnAButtonIsAPressAndClosesNothing) {
    const struct {
        const char* name;
        POINT at;
        CaptionPainter::Button pressed;
        bool stillOpen;
    } cases[] = {
        {"minimise", {240, 10}, CaptionPainter::Minimise, true},
        {"maximise", {260, 10}, CaptionPainter::MaxRestore, true},
        {"close", {280, 10}, CaptionPainter::Close, true},
        {"system-menu area, left to the system", {20, 20}, CaptionPainter::ButtonCount, false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        SkinnedWindow w(kAllBoxes, 300);
        w.SetActive(true);
        Canvas c(300, 200);
        w.Paint(c);  // the button rectangles of a 300 x 200 window
        RECT outer{};
        GetWindowRect(w.hwnd, &outer);
        ASSERT_EQ(300, outer.right - outer.left);
        const POINT screen{outer.left + k.at.x, outer.top + k.at.y};
        SetCursorPos(screen.x, screen.y);
        SendMessageW(w.hwnd, WM_NCLBUTTONDBLCLK, HTSYSMENU, MAKELPARAM(screen.x, screen.y));
        EXPECT_EQ(k.stillOpen, IsWindow(w.hwnd) != FALSE);
        if (k.stillOpen) {
            EXPECT_TRUE(w.painter->ButtonPressed(k.pressed));
            EXPECT_EQ(std::vector<WPARAM>{}, w.Drain()) << "nothing runs before the release";
        }
    }
}

TEST(CaptionPaint, NarrowWindowKeepsTheRightPieceWholeAndDropsTheTitle) {
    SkinnedWindow w(kSysMenuOnly, 150, L"Solmira");
    w.SetActive(true);
    Canvas c(150, 200);
    w.Paint(c);
    const Canvas& src = CaptionSource();
    // rx would be 50, left of 101: the right piece goes to 101 and runs past the window's edge.
    EXPECT_EQ("", CompareBlock(c, 0, 0, src, 0, 0, 90, 48));
    EXPECT_EQ("", CompareBlock(c, 90, 0, src, 91, 0, 11, 48)) << "one middle tile up to the right piece, no title";
    EXPECT_EQ("", CompareBlock(c, 101, 0, src, 140, 0, 49, 48)) << "right piece, no title over it";
    EXPECT_EQ(11, w.painter->LastMenuBarRender().area.right - w.painter->LastMenuBarRender().area.left);
}

TEST(CaptionFont, FaceNameIsCutToThirtyOneAnsiBytesAndTheSizeRoundsHalfToEven) {
    FontObject f;
    f.Name = std::wstring(40, L'A');
    f.Size = 8.5;
    f.Bold = true;
    f.Italic = true;
    f.Strikethrough = true;
    f.Charset = GB2312_CHARSET;
    UniqueMemoryDC dc(CreateCompatibleDC(nullptr));
    const int dpi = GetDeviceCaps(dc.get(), LOGPIXELSY);
    LOGFONTW lf = CaptionPainter::FontToLogFont(f, dc.get());
    EXPECT_EQ(std::wstring(31, L'A'), lf.lfFaceName);
    EXPECT_EQ(-MulDiv(8, dpi, 72), lf.lfHeight);
    EXPECT_EQ(700, lf.lfWeight);
    EXPECT_EQ(0xFF, lf.lfItalic);
    EXPECT_EQ(0, lf.lfUnderline);
    EXPECT_EQ(0xFF, lf.lfStrikeOut);
    EXPECT_EQ(GB2312_CHARSET, lf.lfCharSet);
    EXPECT_EQ(0, lf.lfWidth);
    EXPECT_EQ(0, lf.lfQuality);

    const struct {
        double points;
        int rounded;
    } sizes[] = {{9.5, 10}, {10.5, 10}, {9.4, 9}, {9.6, 10}};
    for (const auto& s : sizes) {
        f.Size = s.points;
        EXPECT_EQ(-MulDiv(s.rounded, dpi, 72), CaptionPainter::FontToLogFont(f, dc.get()).lfHeight) << s.points;
    }

    // In a double-byte code page a character is never cut in half: 16 characters of two bytes
    // each keep 15 (30 bytes), and a leading "a" makes it 1 + 15 (31 bytes).
    if (GetACP() != 936) GTEST_SKIP() << "the double-byte case needs code page 936";
    f.Name = std::wstring(16, L'宋');
    EXPECT_EQ(std::wstring(15, L'宋'), CaptionPainter::FontToLogFont(f, dc.get()).lfFaceName);
    f.Name = L"a" + std::wstring(16, L'宋');
    EXPECT_EQ(L"a" + std::wstring(15, L'宋'), CaptionPainter::FontToLogFont(f, dc.get()).lfFaceName);
}

TEST(CaptionPaint, RepeatedPaintsActivationsAndMenusLeaveNoHandleBehind) {
    UniqueMenu menu(CreateMenu());
    HMENU popup = CreatePopupMenu();
    AppendMenuW(popup, MF_STRING, 101, L"设置(&S)");
    AppendMenuW(popup, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(popup, MF_STRING | MF_CHECKED, 102, L"帮助(&B)\tF1");
    AppendMenuW(menu.get(), MF_POPUP, reinterpret_cast<UINT_PTR>(popup), L"设置(&S)");
    SkinnedWindow w(kAllBoxes, 640, L"     Solmira－Praxilon");
    SetMenu(w.hwnd, menu.get());
    w.painter->Engine()->Attach(w.painter.get());  // the engine takes the menu it finds at attach
    ShowWindow(w.hwnd, SW_SHOWNOACTIVATE);
    Canvas c(640, 400);
    w.Paint(c);  // surfaces and fonts of the first paint are made once
    w.painter->InitMenuPopup(popup);
    w.painter->ExitMenuLoop();

    long before[static_cast<int>(HandleKind::Count)];
    for (int k = 0; k < static_cast<int>(HandleKind::Count); ++k) before[k] = handle_count::Live(static_cast<HandleKind>(k));
    for (int i = 0; i < 10000; ++i) w.Paint(c);
    for (int i = 0; i < 1000; ++i) w.SetActive(i % 2 == 0);
    for (int i = 0; i < 1000; ++i) {
        w.painter->InitMenuPopup(popup);
        w.painter->ExitMenuLoop();
    }
    for (int i = 0; i < 1000; ++i) {
        w.painter->NCMouseDown(POINT{620, 10}, c.dc());
        w.painter->HitTest(POINT{100, 100}, 0);
        w.painter->NCMouseUp(POINT{100, 100}, c.dc());
    }
    for (int k = 0; k < static_cast<int>(HandleKind::Count); ++k)
        EXPECT_EQ(before[k], handle_count::Live(static_cast<HandleKind>(k))) << "handle kind " << k;
    w.painter.reset();  // gives the menu back to the window
    SetMenu(w.hwnd, nullptr);
}

// Closes whatever popup menu is open, by a posted Esc, from a thread timer inside the menu loop.
int g_popupsClosed = 0;
bool g_escapeSent = false;
void CALLBACK EscapeOpenPopup(HWND, UINT, UINT_PTR, DWORD) {
    if (g_escapeSent) return;
    if (HWND popup = test::VisiblePopupWindow()) {
        PostMessageW(popup, WM_KEYDOWN, VK_ESCAPE, 0);
        g_escapeSent = true;
        ++g_popupsClosed;
    }
}

// The same through the window's messages: frame paints, activations between two windows, and
// popups really opened by the tracker and closed by Esc.
TEST(CaptionPaint, RealPaintsActivationsAndMenuLoopsLeaveNoHandleBehind) {
    UniqueMenu menu(CreateMenu());
    HMENU popup = CreatePopupMenu();
    AppendMenuW(popup, MF_STRING, 101, L"清除设置");
    AppendMenuW(popup, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(popup, MF_STRING | MF_CHECKED, 102, L"快捷键设置...");
    AppendMenuW(menu.get(), MF_POPUP, reinterpret_cast<UINT_PTR>(popup), L"设置(&S)");
    SkinnedWindow other(kSysMenuOnly, 300);
    SkinnedWindow w(kSysMenuOnly, 400, L"     Solmira－Praxilon");
    SetMenu(w.hwnd, menu.get());
    w.painter->Engine()->Attach(w.painter.get());  // the engine takes the menu it finds at attach
    ShowWindow(other.hwnd, SW_SHOW);
    ShowWindow(w.hwnd, SW_SHOW);
    SetCursorPos(1000, 740);  // away from the bar, where hovering would switch popups
    const UINT_PTR timer = SetTimer(nullptr, 0, 10, EscapeOpenPopup);
    auto openAndClose = [&] {
        g_escapeSent = false;
        w.painter->MenuBar()->Tracker()->TrackPopup(1);
    };
    openAndClose();  // the first opening makes the bar's surfaces, kept from then on
    SendMessageW(w.hwnd, WM_NCPAINT, 1, 0);

    long before[static_cast<int>(HandleKind::Count)];
    for (int k = 0; k < static_cast<int>(HandleKind::Count); ++k) before[k] = handle_count::Live(static_cast<HandleKind>(k));
    for (int i = 0; i < 10000; ++i) SendMessageW(w.hwnd, WM_NCPAINT, 1, 0);
    for (int i = 0; i < 1000; ++i) SetActiveWindow(i % 2 == 0 ? other.hwnd : w.hwnd);
    g_popupsClosed = 0;
    for (int i = 0; i < 1000; ++i) openAndClose();
    KillTimer(nullptr, timer);
    for (int k = 0; k < static_cast<int>(HandleKind::Count); ++k)
        EXPECT_EQ(before[k], handle_count::Live(static_cast<HandleKind>(k))) << "handle kind " << k;
    EXPECT_EQ(1000, g_popupsClosed) << "every opening showed a popup that Esc closed";
    w.painter.reset();
    SetMenu(w.hwnd, nullptr);
}

}  // namespace
}  // namespace tvx
