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

// Paints a skinned window's caption into an off-screen canvas and compares blocks of that canvas
// with blocks of the caption and border bitmaps. A test builds a window of a given style and
// width, makes it active or inactive, paints it, then reads the canvas or asks the painter for
// button rectangles, hit codes and pressed states. The paint comes before presses and hit tests,
// which rely on the buttons laid out for that size. Titles are measured as the difference between
// two paints. The last two tests repeat paints, activations and menus many times and compare live
// handle counts with a baseline taken after a warm-up.
constexpr DWORD kSysMenuOnly = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
constexpr DWORD kAllBoxes = kSysMenuOnly | WS_MAXIMIZEBOX | WS_MINIMIZEBOX;

// A bitmap resource, readable pixel by pixel.
const Canvas* PictureCanvas(int id) {
    const Picture picture = Picture::FromResource(id);
    const SIZE size = picture.Size();
    // Ownership goes to the caller. CaptionSource and BorderSource each keep theirs in a function
    // static, so a bitmap is loaded on the first call and the same pixels serve all later
    // comparisons.
    auto* canvas = new Canvas(size.cx, size.cy);
    UniqueMemoryDC source(CreateCompatibleDC(nullptr));
    // BitBlt reads the bitmap through a DC, so it has to be selected first. Declared after the DC
    // and the picture, the guard is destroyed before both, while they still exist.
    SelectGuard keep(source.get(), picture.Handle());
    BitBlt(canvas->dc(), 0, 0, size.cx, size.cy, source.get(), 0, 0, SRCCOPY);
    return canvas;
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
std::string CompareBlock(const Canvas& got, int x, int y, const Canvas& want, int sx, int sy, int width, int height) {
    // Scans row by row, so the difference reported is the topmost one and, within that row, the
    // leftmost.
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column)
            if (got.at(x + column, y + row) != want.at(sx + column, sy + row)) {
                // The number base sticks to the stream once set, so the source coordinates need
                // std::dec after the first colour was written in hex; without it column 241 would
                // read as f1.
                std::ostringstream message;
                message << "window (" << x + column << ", " << y + row << ") is " << std::hex
                        << got.at(x + column, y + row) << ", source (" << std::dec << sx + column << ", " << sy + row
                        << ") is " << std::hex << want.at(sx + column, sy + row);
                return message.str();
            }
    return {};
}

// With 300 columns, each kind of piece appears: the left end, full middle tiles, a cut middle tile
// and the whole right end.
TEST(CaptionPaint, ThreeHundredPixelsWideActiveWindowIsCutFromTheBitmaps) {
    SkinnedWindow window(kSysMenuOnly, 300);
    window.SetActive(true);
    ASSERT_TRUE(window.painter->Engine()->WindowActive());
    Canvas canvas(300, 200);
    window.Paint(canvas);
    const Canvas& source = CaptionSource();
    const Canvas& border = BorderSource();

    // The columns add up as 90 + 52 + 52 + 6 + 100 = 300. The right piece is 100 wide and starts
    // at 300 - 100 = 200, which leaves 200 - 194 = 6 columns for the third middle tile.
    EXPECT_EQ("", CompareBlock(canvas, 0, 0, source, 0, 0, 90, 48)) << "left piece";
    EXPECT_EQ("", CompareBlock(canvas, 90, 0, source, 91, 0, 52, 48)) << "first middle tile";
    EXPECT_EQ("", CompareBlock(canvas, 142, 0, source, 91, 0, 52, 48)) << "second middle tile";
    EXPECT_EQ("", CompareBlock(canvas, 194, 0, source, 91, 0, 6, 48)) << "last middle tile, 6 wide";
    // The right piece from x 200, except where the close button sits on it.
    EXPECT_EQ("", CompareBlock(canvas, 200, 0, source, 140, 0, 75, 48)) << "right piece";
    // The button ends at y 25, so from there down to 48, 23 rows, all 100 columns of the right
    // piece must show again.
    EXPECT_EQ("", CompareBlock(canvas, 200, 25, source, 140, 25, 100, 23)) << "right piece below the button";

    EXPECT_TRUE(window.painter->ButtonPresent(CaptionPainter::Close));
    EXPECT_FALSE(window.painter->ButtonPresent(CaptionPainter::MaxRestore));
    EXPECT_FALSE(window.painter->ButtonPresent(CaptionPainter::Minimise));
    const RECT close = window.painter->ButtonRect(CaptionPainter::Close);
    // The rectangle is 19 x 20, the size of the button image, and starts 25 pixels in from the
    // right edge: 300 - 25 = 275, 275 + 19 = 294.
    EXPECT_EQ(275, close.left);
    EXPECT_EQ(5, close.top);
    EXPECT_EQ(294, close.right);  // the image's width: what is hit is what is drawn
    EXPECT_EQ(25, close.bottom);
    EXPECT_EQ("", CompareBlock(canvas, 275, 5, source, 241, 0, 19, 20)) << "close image";

    const auto& render = window.painter->LastMenuBarRender();
    EXPECT_TRUE(render.made);
    // The menu bar takes the lower half of the caption, y 24 to 48, and just the tiled middle:
    // from the end of the left piece at 90 to the start of the right piece at 200, so 110 wide.
    EXPECT_EQ(90, render.area.left);
    EXPECT_EQ(24, render.area.top);
    EXPECT_EQ(110, render.area.right - render.area.left);
    EXPECT_EQ(24, render.area.bottom - render.area.top);
    EXPECT_EQ(-22, render.itemYOffset);

    // Edges: the side tiles down to the bottom edge, the bottom edge tile by tile with its corners.
    for (int y = 48; y + 10 <= 190; y += 10) {
        // Tiles start right under the caption at 48, 58 and so on; the last one compared is at
        // 178, because 188 + 10 would reach past 190, where the bottom edge begins.
        EXPECT_EQ("", CompareBlock(canvas, 0, y, border, 0, 0, 10, 10)) << "left edge at y " << y;
        EXPECT_EQ("", CompareBlock(canvas, 290, y, border, 40, 0, 10, 10)) << "right edge at y " << y;
    }
    EXPECT_EQ("", CompareBlock(canvas, 0, 190, border, 20, 0, 10, 10)) << "bottom-left corner";
    // The bottom edge is the last 10 rows, y 190 to 200. Its middle tiles run from x 10 to 280,
    // between the two 10-pixel corners.
    for (int x = 10; x < 290; x += 10) EXPECT_EQ("", CompareBlock(canvas, x, 190, border, 30, 0, 10, 10)) << "bottom at x " << x;
    EXPECT_EQ("", CompareBlock(canvas, 290, 190, border, 60, 0, 10, 10)) << "bottom-right corner";
}

// Bounding box of the pixels where a and b differ within r.
RECT DiffBox(const Canvas& first, const Canvas& second, const RECT& area) {
    // Starts inside out, so the first differing pixel sets all four sides. If nothing differs it
    // stays that way, with left above right, and a check such as right > 190 then fails.
    RECT box{LONG_MAX, LONG_MAX, LONG_MIN, LONG_MIN};
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (first.at(x, y) != second.at(x, y)) {
                box.left = std::min<LONG>(box.left, x);
                box.top = std::min<LONG>(box.top, y);
                // Right and bottom are exclusive, as usual for a RECT: a single differing pixel at
                // x 203 gives right 204.
                box.right = std::max<LONG>(box.right, x + 1);
                box.bottom = std::max<LONG>(box.bottom, y + 1);
            }
    return box;
}

// What a title changed in the caption: the bounds of the changed pixels, how many there are, and a
// count for each colour found among them. PaintTitle fills it by position, so the order of the
// data members matters.
struct TitleInk {
    RECT box;
    int pixels;
    // One pixel of the exact colour is enough, so blended pixels at the edges of the letters do
    // not disturb the check.
    bool hasExact(uint32_t rgb) const { return exact.count(rgb) != 0; }
    std::map<uint32_t, int> exact;
};

// Paints the window once without and once with a title and describes where and how the title drew.
TitleInk PaintTitle(SkinnedWindow& window, const wchar_t* title) {
    // Both canvases are 300 wide, so this fits windows of that width. The window's state must not
    // change between the two paints, or the difference would hold more than the title. The new
    // title stays on the window afterwards.
    Canvas bare(300, 200), titled(300, 200);
    SetWindowTextW(window.hwnd, L"");
    window.Paint(bare);
    SetWindowTextW(window.hwnd, title);
    window.Paint(titled);
    // Limited to the 48 caption rows; the loop below counts over the same area.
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
    SkinnedWindow window(kSysMenuOnly, 300);
    window.SetActive(true);
    // The text has to be too long for the 112-pixel rectangle, otherwise the check on the right
    // edge would say nothing about the ellipsis.
    const wchar_t* kLong = L"     Solmira－Praxilon 快捷键启动 &File with a very long tail that cannot fit";
    const TitleInk active = PaintTitle(window, kLong);
    // Rectangle (92, 11, 204, 29); the ellipsis runs close to its right edge.
    EXPECT_GE(active.box.left, 92);
    EXPECT_GE(active.box.top, 11);
    EXPECT_LE(active.box.right, 204);
    EXPECT_LE(active.box.bottom, 29);
    // A lower bound as well: this fails if the title was cut far too early or not drawn at all,
    // which the four limits above would let through.
    EXPECT_GT(active.box.right, 190);
    EXPECT_TRUE(active.hasExact(0xFFFFFF)) << "active title in white";

    window.SetActive(false);
    const TitleInk inactive = PaintTitle(window, kLong);
    EXPECT_TRUE(inactive.hasExact(0xC0C0C0)) << "inactive title in RGB(192, 192, 192)";
    EXPECT_FALSE(inactive.hasExact(0xFFFFFF));
    window.SetActive(true);
    // The same short text is drawn in both states, so the pixel counts differ by the weight of the
    // font and not by where a long title was cut off.
    const TitleInk activeShort = PaintTitle(window, L"Solmira");
    window.SetActive(false);
    const TitleInk inactiveShort = PaintTitle(window, L"Solmira");
    EXPECT_GT(activeShort.pixels, inactiveShort.pixels) << "bold while active, the font's own weight otherwise";

    // A system-colour reference is drawn as that system colour.
    window.painter->SetInactiveCaptionColor(0x80000000u | COLOR_HIGHLIGHT);
    const uint32_t highlight = GetSysColor(COLOR_HIGHLIGHT);
    // GetSysColor returns blue in the high byte and red in the low one, while the canvas holds red
    // high. Swapping the ends turns 0x00D77800 into 0x000078D7.
    const uint32_t highlightRgb = ((highlight & 0xFF) << 16) | (highlight & 0xFF00) | ((highlight >> 16) & 0xFF);
    EXPECT_TRUE(PaintTitle(window, L"Solmira").hasExact(highlightRgb));
}

TEST(CaptionPaint, InactiveWindowTakesEveryPieceFromTheInactiveCopy) {
    SkinnedWindow window(kAllBoxes, 300);
    window.SetActive(false);
    ASSERT_FALSE(window.painter->Engine()->WindowActive());
    Canvas canvas(300, 200);
    window.Paint(canvas);
    const Canvas& source = CaptionSource();
    // The inactive pieces lie 400 columns to the right of the active ones in the same bitmap: 0
    // becomes 400, 91 becomes 491 and 140 becomes 540.
    EXPECT_EQ("", CompareBlock(canvas, 0, 0, source, 400, 0, 90, 48)) << "left piece";
    EXPECT_EQ("", CompareBlock(canvas, 90, 0, source, 491, 0, 52, 48)) << "middle tile";
    EXPECT_EQ("", CompareBlock(canvas, 194, 0, source, 491, 0, 6, 48)) << "last middle tile";
    // With three buttons the leftmost starts at 235, so just 235 - 200 = 35 columns of the right
    // piece are free at button height.
    EXPECT_EQ("", CompareBlock(canvas, 200, 0, source, 540, 0, 35, 48)) << "right piece left of the buttons";
    EXPECT_EQ("", CompareBlock(canvas, 200, 25, source, 540, 25, 100, 23)) << "right piece below the buttons";
    // The buttons have no inactive copy.
    EXPECT_EQ("", CompareBlock(canvas, 275, 5, source, 241, 0, 19, 20));
    EXPECT_EQ("", CompareBlock(canvas, 255, 5, source, 278, 0, 19, 20));
    EXPECT_EQ("", CompareBlock(canvas, 235, 5, source, 297, 0, 19, 20));
}

// One window style and the buttons it should give. The arrays are indexed by the value of
// CaptionPainter::Button, so their order must follow that enum; entries of absent buttons are not
// read.
struct ButtonCase {
    const char* name;
    DWORD style;
    bool present[3];
    int left[3];     // expected left of close, maximise/restore, minimise where present
    int imageX[3];   // source column of each drawn image
};

TEST(CaptionButtons, LayoutAndImagesFollowTheWindowStyle) {
    // Slots are 20 pixels apart from the right: 275, 255, 235. Buttons that are present fill them
    // without a gap, so without a close button maximise moves from 255 to 275. A maximised window
    // shows the image at column 259 in place of the one at 278.
    const ButtonCase cases[] = {
        {"system menu only", kSysMenuOnly, {true, false, false}, {275, 0, 0}, {241, 0, 0}},
        {"all three", kAllBoxes, {true, true, true}, {275, 255, 235}, {241, 278, 297}},
        {"maximised", kAllBoxes | WS_MAXIMIZE, {true, true, true}, {275, 255, 235}, {241, 259, 297}},
        {"no close: maximise takes the rightmost slot", WS_OVERLAPPED | WS_MAXIMIZEBOX | WS_MINIMIZEBOX,
         {false, true, true}, {0, 275, 255}, {0, 278, 297}},
    };
    const Canvas& source = CaptionSource();
    for (const ButtonCase& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        SkinnedWindow window(testCase.style, 300);
        window.SetActive(true);
        Canvas canvas(300, 200);
        window.Paint(canvas);
        for (int index = 0; index < 3; ++index) {
            const auto button = static_cast<CaptionPainter::Button>(index);
            EXPECT_EQ(testCase.present[index], window.painter->ButtonPresent(button)) << "button " << index;
            int code = HTCAPTION;
            if (!testCase.present[index]) continue;
            const RECT rect = window.painter->ButtonRect(button);
            EXPECT_EQ(testCase.left[index], rect.left) << "button " << index;
            EXPECT_EQ(5, rect.top);
            EXPECT_EQ(19, rect.right - rect.left);
            EXPECT_EQ(20, rect.bottom - rect.top);
            EXPECT_EQ("", CompareBlock(canvas, rect.left, 5, source, testCase.imageX[index], 0, 19, 20)) << "button " << index;
            // The point is 10 pixels in from the left and 10 down from the top of the button.
            // HitTest gets the engine's code and returns the one to use, here HTSYSMENU in place
            // of HTCAPTION.
            code = window.painter->HitTest(POINT{rect.left + 10, 15}, code);
            EXPECT_EQ(HTSYSMENU, code) << "button " << index;
        }
        // Only the buttons drawn: the slot left of the last one shows the right piece.
        int leftmost = 300;
        for (int index = 0; index < 3; ++index)
            if (testCase.present[index]) leftmost = std::min<int>(leftmost, window.painter->ButtonRect(static_cast<CaptionPainter::Button>(index)).left);
        // The comparison runs from x 200 up to the leftmost button. For the style with the system
        // menu only that is 75 columns, so an image wrongly drawn at 255 or 235 would show up
        // here.
        EXPECT_EQ("", CompareBlock(canvas, 200, 5, source, 140, 5, leftmost - 200, 20));
        int code = HTCAPTION;
        code = window.painter->HitTest(POINT{150, 15}, code);
        EXPECT_EQ(HTCAPTION, code) << "the caption between title and buttons keeps the engine's code";
        code = window.painter->HitTest(POINT{20, 20}, code);
        EXPECT_EQ(HTSYSMENU, code) << "system-menu area";
    }
}

TEST(CaptionButtons, PressAndReleaseSendsTheCommandOnlyOnTheSameButton) {
    // One press and one release in window coordinates. `handled` is what NCMouseDown should
    // return, and `sent` lists the commands expected after the release, empty where none may be
    // sent.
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
    const Canvas& source = CaptionSource();
    for (const Click& testCase : clicks) {
        SCOPED_TRACE(testCase.name);
        SkinnedWindow window(testCase.style, 300);
        window.SetActive(true);
        Canvas canvas(300, 200);
        window.Paint(canvas);
        // Throws away what creating and activating the window left behind, so the later Drain
        // returns just what the click caused.
        window.Drain();

        const bool handled = window.painter->NCMouseDown(testCase.press, canvas.dc());
        EXPECT_EQ(testCase.handled, handled);
        // An x of 280 picks out the cases that press the close button, which spans 275 to 294. Its
        // pressed image lies 20 rows below the normal one in the bitmap.
        if (testCase.press.x == 280) {
            EXPECT_TRUE(window.painter->ButtonPressed(CaptionPainter::Close));
            EXPECT_EQ("", CompareBlock(canvas, 275, 5, source, 241, 20, 19, 20)) << "pressed image";
        }
        window.painter->HitTest(testCase.release, HTCAPTION);  // the pointer moves to the release point
        window.painter->NCMouseUp(testCase.release, canvas.dc());
        EXPECT_EQ(testCase.sent, window.Drain());
        // Holds for all cases, also when the release lands elsewhere: a button left pressed would
        // keep its pressed look and could take a later release.
        for (int index = 0; index < 3; ++index) EXPECT_FALSE(window.painter->ButtonPressed(static_cast<CaptionPainter::Button>(index)));
        EXPECT_EQ("", CompareBlock(canvas, 275, 5, source, 241, 0, 19, 20)) << "close back to normal";
        // The mouse calls draw straight into the canvas DC, so the images can be compared without
        // another paint.
        EXPECT_EQ("", CompareBlock(canvas, 255, 5, source, (testCase.style & WS_MAXIMIZE) ? 259 : 278, 0, 19, 20));
        EXPECT_EQ("", CompareBlock(canvas, 235, 5, source, 297, 0, 19, 20));
    }
}

// The buttons hit-test as the system menu, where the default handling closes the window on a
// double-click: on a button the engine takes the second click as a press instead.
TEST(CaptionButtons, DoubleClickOnAButtonIsAPressAndClosesNothing) {
    // The last case is the contrast: the same message over the system-menu area does close the
    // window. There ButtonCount stands for no button and is not checked.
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
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        SkinnedWindow window(kAllBoxes, 300);
        window.SetActive(true);
        Canvas canvas(300, 200);
        window.Paint(canvas);  // the button rectangles of a 300 x 200 window
        RECT outer{};
        GetWindowRect(window.hwnd, &outer);
        ASSERT_EQ(300, outer.right - outer.left);
        // The cases are in window coordinates, but the cursor and the message need screen
        // coordinates, so the window's actual position is added.
        const POINT screen{outer.left + testCase.at.x, outer.top + testCase.at.y};
        // The engine hit-tests at the pointer's position, so the pointer has to be on the button
        // before the message arrives.
        SetCursorPos(screen.x, screen.y);
        SendMessageW(window.hwnd, WM_NCLBUTTONDBLCLK, HTSYSMENU, MAKELPARAM(screen.x, screen.y));
        EXPECT_EQ(testCase.stillOpen, IsWindow(window.hwnd) != FALSE);
        // In the remaining case the window has been destroyed, so its button state and messages
        // are not asked for.
        if (testCase.stillOpen) {
            EXPECT_TRUE(window.painter->ButtonPressed(testCase.pressed));
            EXPECT_EQ(std::vector<WPARAM>{}, window.Drain()) << "nothing runs before the release";
        }
    }
}

TEST(CaptionPaint, NarrowWindowKeepsTheRightPieceWholeAndDropsTheTitle) {
    SkinnedWindow window(kSysMenuOnly, 150, L"Solmira");
    window.SetActive(true);
    Canvas canvas(150, 200);
    window.Paint(canvas);
    const Canvas& source = CaptionSource();
    // rx would be 50, left of 101: the right piece goes to 101 and runs past the window's edge.
    EXPECT_EQ("", CompareBlock(canvas, 0, 0, source, 0, 0, 90, 48));
    // The tile is cut at the right piece: 101 - 90 = 11 columns. The menu bar area checked below
    // has the same width.
    EXPECT_EQ("", CompareBlock(canvas, 90, 0, source, 91, 0, 11, 48)) << "one middle tile up to the right piece, no title";
    // Of the right piece's 100 columns, 150 - 101 = 49 are inside the window. The whole 48 rows
    // must match, so neither a title nor a button image may lie on them.
    EXPECT_EQ("", CompareBlock(canvas, 101, 0, source, 140, 0, 49, 48)) << "right piece, no title over it";
    EXPECT_EQ(11, window.painter->LastMenuBarRender().area.right - window.painter->LastMenuBarRender().area.left);
}

TEST(CaptionPaint, RepeatedPaintsActivationsAndMenusLeaveNoHandleBehind) {
    UniqueMenu menu(CreateMenu());
    HMENU popup = CreatePopupMenu();
    AppendMenuW(popup, MF_STRING, 101, L"设置(&S)");
    AppendMenuW(popup, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(popup, MF_STRING | MF_CHECKED, 102, L"帮助(&B)\tF1");
    // From here the popup belongs to the menu bar and is destroyed together with it, so it needs
    // no owner of its own.
    AppendMenuW(menu.get(), MF_POPUP, reinterpret_cast<UINT_PTR>(popup), L"设置(&S)");
    SkinnedWindow window(kAllBoxes, 640, L"     Solmira－Praxilon");
    SetMenu(window.hwnd, menu.get());
    window.painter->Engine()->Attach(window.painter.get());  // the engine takes the menu it finds at attach
    ShowWindow(window.hwnd, SW_SHOWNOACTIVATE);
    Canvas canvas(640, 400);
    window.Paint(canvas);  // surfaces and fonts of the first paint are made once
    // One round of the popup calls before counting, so anything they create once and keep is part
    // of the baseline.
    window.painter->InitMenuPopup(popup);
    window.painter->ExitMenuLoop();

    long before[static_cast<int>(HandleKind::Count)];
    // The baseline is taken after the warm-up. The final check asks for equality, so a handle
    // released once too often fails as well as one left behind.
    for (int kind = 0; kind < static_cast<int>(HandleKind::Count); ++kind) before[kind] = handle_count::Live(static_cast<HandleKind>(kind));
    for (int index = 0; index < 10000; ++index) window.Paint(canvas);
    for (int index = 0; index < 1000; ++index) window.SetActive(index % 2 == 0);
    for (int index = 0; index < 1000; ++index) {
        window.painter->InitMenuPopup(popup);
        window.painter->ExitMenuLoop();
    }
    for (int index = 0; index < 1000; ++index) {
        // In a window 640 wide the close button starts at 615, so x 620 presses it. The release at
        // (100, 100) is off the button, so no close command is sent and the window survives all
        // rounds.
        window.painter->NCMouseDown(POINT{620, 10}, canvas.dc());
        window.painter->HitTest(POINT{100, 100}, 0);
        window.painter->NCMouseUp(POINT{100, 100}, canvas.dc());
    }
    for (int kind = 0; kind < static_cast<int>(HandleKind::Count); ++kind)
        EXPECT_EQ(before[kind], handle_count::Live(static_cast<HandleKind>(kind))) << "handle kind " << kind;
    window.painter.reset();  // gives the menu back to the window
    // Must come after the reset, which puts the menu back. DestroyWindow also destroys a menu
    // still set on the window, and UniqueMenu would then destroy the same menu again.
    SetMenu(window.hwnd, nullptr);
}

// Closes whatever popup menu is open, by a posted Esc, from a thread timer inside the menu loop.
int g_popupsClosed = 0;
// Allows one Esc for each opening. The timer may fire again while the popup is still closing;
// without the flag a second Esc would be posted and the count would run past the number of
// openings.
bool g_escapeSent = false;
void CALLBACK EscapeOpenPopup(HWND, UINT, UINT_PTR, DWORD) {
    if (g_escapeSent) return;
    // With no popup visible yet, nothing is marked as sent and the next tick tries again.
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
    SkinnedWindow window(kSysMenuOnly, 400, L"     Solmira－Praxilon");
    SetMenu(window.hwnd, menu.get());
    window.painter->Engine()->Attach(window.painter.get());  // the engine takes the menu it finds at attach
    ShowWindow(other.hwnd, SW_SHOW);
    ShowWindow(window.hwnd, SW_SHOW);
    SetCursorPos(1000, 740);  // away from the bar, where hovering would switch popups
    // Without a window, the timer runs through the thread's message queue, so it also fires inside
    // the menu's own loop. SetTimer chooses the id, which KillTimer needs later.
    const UINT_PTR timer = SetTimer(nullptr, 0, 10, EscapeOpenPopup);
    auto openAndClose = [&] {
        // Rearms the callback before the popup opens; otherwise no Esc would be sent and the popup
        // would stay open.
        g_escapeSent = false;
        window.painter->MenuBar()->Tracker()->TrackPopup(1);
    };
    openAndClose();  // the first opening makes the bar's surfaces, kept from then on
    SendMessageW(window.hwnd, WM_NCPAINT, 1, 0);

    long before[static_cast<int>(HandleKind::Count)];
    for (int kind = 0; kind < static_cast<int>(HandleKind::Count); ++kind) before[kind] = handle_count::Live(static_cast<HandleKind>(kind));
    for (int index = 0; index < 10000; ++index) SendMessageW(window.hwnd, WM_NCPAINT, 1, 0);
    // Odd rounds activate `window`, and the last index is 999, so the popups that follow open over
    // the active window.
    for (int index = 0; index < 1000; ++index) SetActiveWindow(index % 2 == 0 ? other.hwnd : window.hwnd);
    // Drops the warm-up opening from the count, so that exactly 1000 is expected at the end.
    g_popupsClosed = 0;
    for (int index = 0; index < 1000; ++index) openAndClose();
    KillTimer(nullptr, timer);
    for (int kind = 0; kind < static_cast<int>(HandleKind::Count); ++kind)
        EXPECT_EQ(before[kind], handle_count::Live(static_cast<HandleKind>(kind))) << "handle kind " << kind;
    EXPECT_EQ(1000, g_popupsClosed) << "every opening showed a popup that Esc closed";
    window.painter.reset();
    SetMenu(window.hwnd, nullptr);
}

}  // namespace
}  // namespace tvx
