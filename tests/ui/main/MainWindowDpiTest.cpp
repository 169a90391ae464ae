// The main window at the DPI of the display it runs on: every control at its 96-DPI place scaled,
// texts that fit their controls in their own fonts, the skinned caption and the icons for the DPI,
// and WM_DPICHANGED, which lays the window out again in place.
//
// The normal run is at 96 DPI; ctest runs this suite again at 120, 144 and 192 DPI in a prefix of
// its own (ui_main_dpi120 and the like: scripts/wine-run.sh --dpi), which sets TVX_TEST_DPI.

#include "LoadedProgram.h"

#include "app/Publisher.h"
#include "runtime/Dpi.h"
#include "runtime/FontObject.h"
#include "skin/CaptionPainter.h"
#include "skin/SkinMenuBar.h"
#include "support/DpiChecks.h"
#include "ui/main/MainWindowLayout.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace tvx {
namespace {

using test::IconSize;
using test::Near;
using test::Show;

// The controls at 96 DPI, in the client area.
struct Place {
    int id;
    RECT rect;
    const wchar_t* text;
};
const Place kPlaces96[] = {
    {kSetAutoStartButton, {272, 182, 347, 209}, L"设置自启动"},
    {kCancelAutoStartButton, {272, 212, 347, 239}, L"撤消自启动"},
    {kSettingsButton, {160, 182, 235, 209}, L"热键设置"},
    {kClearSettingsButton, {160, 212, 235, 239}, L"清除设置"},
    {kHideButton, {240, 182, 267, 239}, L"隐藏"},
    {kIntroductionBox, {152, 44, 350, 153}, nullptr},
    {kFocusBox, {80, 272, 96, 296}, L"Text2"},
    {kPublisherPicture, {8, 8, 133, 249}, nullptr},
};
const int kButtons[] = {kSetAutoStartButton, kCancelAutoStartButton, kSettingsButton, kClearSettingsButton, kHideButton};

LOGFONTW FontOf(HWND control) {
    LOGFONTW lf{};
    ::GetObjectW(reinterpret_cast<HFONT>(::SendMessageW(control, WM_GETFONT, 0, 0)), sizeof(lf), &lf);
    return lf;
}

// The extent of each line of text in font.
std::vector<SIZE> Extents(HFONT font, const std::vector<std::wstring>& lines) {
    WindowDC screen(nullptr, WindowDC::Area::Client);
    SelectGuard keep(screen.get(), font);
    std::vector<SIZE> sizes;
    for (const std::wstring& line : lines) {
        SIZE size{};
        ::GetTextExtentPoint32W(screen.get(), line.c_str(), static_cast<int>(line.size()), &size);
        sizes.push_back(size);
    }
    return sizes;
}

class MainWindowAtDpi : public test::LoadedProgram {
protected:
    // Starts the program and gives the DPI its window has: the one the run asked for.
    void StartAtDpi() {
        Start();
        ASSERT_FALSE(HasFatalFailure());
        dpi = DpiForWindow(hwnd);
        if (const char* asked = std::getenv("TVX_TEST_DPI")) {
            ASSERT_EQ(std::atoi(asked), dpi) << "the display is not at the DPI this run is for";
        }
        ASSERT_NE(nullptr, window().skin());
    }

    // Every control where its 96-DPI place scaled to dpi puts it, within 2 pixels (exactly at 96).
    void ExpectControlsScaledTo(int at) {
        for (const Place& p : kPlaces96) {
            HWND child = control(p.id);
            ASSERT_NE(nullptr, child) << p.id;
            EXPECT_TRUE(Near(ClientRectOf(child), Scale(p.rect, at), at == 96 ? 0 : 2)) << "control " << p.id << " at " << at;
        }
    }

    // The strip the skin draws above the client area, in pixels.
    int CaptionHeight() {
        RECT outer{}, client{};
        ::GetWindowRect(hwnd, &outer);
        ::GetClientRect(hwnd, &client);
        ::MapWindowPoints(hwnd, nullptr, reinterpret_cast<POINT*>(&client), 2);
        return client.top - outer.top;
    }

    int dpi = 96;
};

TEST_F(MainWindowAtDpi, ControlsSitAtTheir96DpiPlacesScaledAndNoneOverlapsAnother) {
    StartAtDpi();
    ExpectControlsScaledTo(dpi);
    RECT client;
    ::GetClientRect(hwnd, &client);
    std::vector<std::pair<int, RECT>> visible;
    for (const Place& p : kPlaces96) {
        const RECT r = ClientRectOf(control(p.id));
        if (p.text) {
            EXPECT_EQ(p.text, test::WindowText(control(p.id)));
        }
        if (p.id == kFocusBox) {
            EXPECT_GE(r.top, client.bottom) << "the focus box lies below the visible area";
            continue;
        }
        RECT inside{};
        ::IntersectRect(&inside, &r, &client);
        EXPECT_TRUE(::EqualRect(&inside, &r)) << p.id << " is cut off: " << Show(r) << " in " << Show(client);
        for (const auto& [other, otherRect] : visible) {
            RECT both{};
            EXPECT_FALSE(::IntersectRect(&both, &r, &otherRect)) << p.id << " overlaps " << other;
        }
        visible.emplace_back(p.id, r);
    }
    std::wstring intro = test::WindowText(control(kIntroductionBox));
    EXPECT_EQ(0u, intro.find(L"　　　　本软件的主要功能：\r\n"));
    EXPECT_NE(std::wstring::npos, intro.find(std::wstring(L"\r\n　") + kPublisherHomeAddress + L"\r\n"));
}

// The buttons draw their captions inside an edge 3 pixels (at 96 DPI) in; the narrow "隐藏" one
// character under the other.
TEST_F(MainWindowAtDpi, EveryButtonsCaptionFitsItInItsOwnFontMadeForTheDpi) {
    StartAtDpi();
    for (int id : kButtons) {
        HWND button = control(id);
        const LOGFONTW lf = FontOf(button);
        EXPECT_EQ(-::MulDiv(id == kHideButton ? 12 : 9, dpi, 72), lf.lfHeight) << id;
        RECT inner = ClientRectOf(button);
        ::InflateRect(&inner, -Scale(3, dpi), -Scale(3, dpi));
        const std::wstring caption = test::WindowText(button);
        std::vector<std::wstring> lines{caption};
        if (id == kHideButton) lines = {caption.substr(0, 1), caption.substr(1, 1)};
        const auto hfont = reinterpret_cast<HFONT>(::SendMessageW(button, WM_GETFONT, 0, 0));
        int height = 0;
        for (const SIZE& size : Extents(hfont, lines)) {
            EXPECT_LE(size.cx, inner.right - inner.left) << id << " is too narrow for its caption";
            height += size.cy;
        }
        EXPECT_LE(height, inner.bottom - inner.top) << id << " is too low for its caption";
    }
    EXPECT_EQ(-::MulDiv(9, dpi, 72), FontOf(control(kIntroductionBox)).lfHeight);
}

// The caption is 48 pixels at 96 DPI, scaled; the title fits its place in the upper half in the
// caption font at the DPI (bold, as while active), the menu bar's items fit the lower half, and
// each caption button is hit exactly where its image is drawn.
TEST_F(MainWindowAtDpi, TheSkinnedCaptionIsScaledAndItsTitleMenuAndButtonsFit) {
    StartAtDpi();
    const int expected = ::MulDiv(48, dpi, 96);
    EXPECT_NEAR(expected, CaptionHeight(), 2);
    CaptionPainter& skin = *window().skin();
    const SkinMetrics& m = skin.Metrics();
    EXPECT_EQ(dpi, m.dpi);
    ::RedrawWindow(hwnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);

    RECT outer;
    ::GetWindowRect(hwnd, &outer);
    LOGFONTW lf = FontToLogFontForDpi(*skin.CaptionFont(), dpi);
    lf.lfWeight = FW_BOLD;
    UniqueFont titleFont = CreateFontFrom(lf);
    const SIZE title = Extents(titleFont.get(), {test::WindowText(hwnd)})[0];
    EXPECT_LE(title.cx, (outer.right - outer.left) - m.titleRightInset - m.titleLeft) << "the title is cut";
    EXPECT_LE(title.cy, m.titleHeight) << "the title is cut";

    const auto& bar = skin.LastMenuBarRender();
    ASSERT_TRUE(bar.made);
    const int half = m.captionHeight / 2;
    ASSERT_NE(nullptr, skin.MenuBar());
    for (int i = 0; i < ::GetMenuItemCount(window().mainMenu()); ++i) {
        const RECT item = skin.MenuBar()->ItemRect(i);  // y from the caption's bottom
        SCOPED_TRACE(i);
        EXPECT_GE(item.top + m.captionHeight, half) << "spills into the title's half";
        EXPECT_LE(item.bottom + m.captionHeight, m.captionHeight) << "spills out of the caption";
        EXPECT_LE(item.right, bar.area.right);
    }

    ASSERT_TRUE(skin.ButtonPresent(CaptionPainter::Close));
    const RECT close = skin.ButtonRect(CaptionPainter::Close);
    EXPECT_EQ(m.buttonWidth, close.right - close.left);
    EXPECT_EQ(m.buttonHeight, close.bottom - close.top);
    EXPECT_EQ(HTSYSMENU, skin.HitTest(POINT{close.left, close.top}, HTCAPTION));
    EXPECT_EQ(HTSYSMENU, skin.HitTest(POINT{close.right - 1, close.bottom - 1}, HTCAPTION));
    EXPECT_EQ(HTCAPTION, skin.HitTest(POINT{close.right, close.top + 2}, HTCAPTION)) << "hit right of the image";
    EXPECT_EQ(HTCAPTION, skin.HitTest(POINT{close.left + 2, close.bottom}, HTCAPTION)) << "hit below the image";
}

// The tray shows the small icon of the DPI (24 pixels at 150 percent) from an image of that size,
// and the window's icons are the small and large ones of its DPI.
TEST_F(MainWindowAtDpi, TheIconsHaveTheSizesOfTheDpi) {
    StartAtDpi();
    const struct {
        int dpi, small;
    } sizes[] = {{96, 16}, {120, 20}, {144, 24}, {192, 32}};
    for (const auto& s : sizes) {
        if (s.dpi == dpi) {
            EXPECT_EQ(s.small, SystemMetricForDpi(SM_CXSMICON, dpi));
        }
    }
    const int small = SystemMetricForDpi(SM_CXSMICON, dpi), large = SystemMetricForDpi(SM_CXICON, dpi);
    EXPECT_EQ(small, IconSize(window().trayIcon()));
    EXPECT_EQ(small, IconSize(window().suspendedIcon()));
    EXPECT_EQ(small, IconSize(reinterpret_cast<HICON>(::SendMessageW(hwnd, WM_GETICON, ICON_SMALL, 0))));
    EXPECT_EQ(large, IconSize(reinterpret_cast<HICON>(::SendMessageW(hwnd, WM_GETICON, ICON_BIG, 0))));
}

// WM_DPICHANGED as the system sends it when the window moves to a monitor of another scale: the
// window takes the suggested rectangle, the controls and the caption scale, the fonts and icons
// are made for the new DPI and the controls keep their state. Back at the first DPI, every font,
// bitmap and icon made meanwhile is gone again.
TEST_F(MainWindowAtDpi, DpiChangedLaysTheWindowOutAgainInTheSuggestedRectangle) {
    StartAtDpi();
    const long gdiAtStart = handle_count::Live(HandleKind::GdiObject);
    const long iconsAtStart = handle_count::Live(HandleKind::Icon);
    RECT first;
    ::GetWindowRect(hwnd, &first);
    ::EnableWindow(control(kClearSettingsButton), FALSE);
    ::SetFocus(control(kSettingsButton));

    const int next = dpi == 144 ? 192 : 144;
    const RECT suggested{first.left + 7, first.top + 5, first.left + 7 + Scale(370, next),
                         first.top + 5 + ::MulDiv(first.bottom - first.top, next, dpi)};
    ::SendMessageW(hwnd, WM_DPICHANGED, MAKEWPARAM(next, next), reinterpret_cast<LPARAM>(&suggested));
    test::PumpFor(50);

    RECT now;
    ::GetWindowRect(hwnd, &now);
    EXPECT_TRUE(::EqualRect(&now, &suggested)) << Show(now) << " for " << Show(suggested);
    ExpectControlsScaledTo(next);
    EXPECT_NEAR(::MulDiv(48, next, 96), CaptionHeight(), 2);
    EXPECT_EQ(next, window().skin()->Metrics().dpi);
    EXPECT_EQ(-::MulDiv(9, next, 72), FontOf(control(kSettingsButton)).lfHeight);
    EXPECT_EQ(SystemMetricForDpi(SM_CXSMICON, next),
              IconSize(reinterpret_cast<HICON>(::SendMessageW(hwnd, WM_GETICON, ICON_SMALL, 0))));
    EXPECT_FALSE(::IsWindowEnabled(control(kClearSettingsButton)));
    EXPECT_EQ(control(kSettingsButton), ::GetFocus());
    EXPECT_TRUE(::IsWindowVisible(hwnd));

    ::SendMessageW(hwnd, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&first));
    test::PumpFor(50);
    ::GetWindowRect(hwnd, &now);
    EXPECT_TRUE(::EqualRect(&now, &first));
    ExpectControlsScaledTo(dpi);
    EXPECT_EQ(gdiAtStart, handle_count::Live(HandleKind::GdiObject)) << "fonts or bitmaps of the other DPI stayed";
    EXPECT_EQ(iconsAtStart, handle_count::Live(HandleKind::Icon)) << "icons of the other DPI stayed";
}

}  // namespace
}  // namespace tvx
