#include "ui/main/MainWindowLayout.h"

#include "runtime/Boundary.h"
#include "runtime/Dpi.h"
#include "runtime/FontObject.h"
#include "runtime/Window.h"
#include "skin/ScaledArt.h"
#include "ui/main/Information.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <string>
#include <utility>

namespace tvx {

namespace {

// The window, in pixels at 96 DPI: 370 wide, a client area 258 high and never less than 273 high
// outside.
constexpr int kWindowWidth = 370;
constexpr int kWindowMinHeight = 273;
constexpr int kClientHeight = 258;

struct ButtonLook {
    int id;
    const wchar_t* caption;
    RECT bounds;  // in the client area, at 96 DPI
    COLORREF face;
};
const ButtonLook kButtons[] = {
    {kSetAutoStartButton, L"设置自启动", {272, 182, 272 + 75, 182 + 27}, 0x8080FF},
    {kCancelAutoStartButton, L"撤消自启动", {272, 212, 272 + 75, 212 + 27}, 0x80FF80},
    {kSettingsButton, L"热键设置", {160, 182, 160 + 75, 182 + 27}, 0xFF00FF},
    {kClearSettingsButton, L"清除设置", {160, 212, 160 + 75, 212 + 27}, 0xC0C0},
    {kHideButton, L"隐藏", {240, 182, 240 + 27, 182 + 57}, 0xFF},
};
const RECT kPictureBounds = {8, 8, 8 + 125, 8 + 241};
const RECT kIntroductionBounds = {152, 44, 152 + 199, 44 + 109};
const RECT kFocusBoxBounds = {80, 272, 80 + 16, 272 + 24};

// A font of the form runtime: face, points, bold, GB2312, for dpi.
UniqueFont MakeFont(int points, bool bold, int dpi) {
    return FontForDpi(L"宋体", points, dpi, bold ? FW_BOLD : FW_NORMAL, GB2312_CHARSET);
}

// The focus box has the focus whenever the introduction would, and a one-line box has no use for
// the wheel: it goes to the window, which scrolls the introduction when the pointer is over it.
LRESULT CALLBACK WheelToParent(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
    auto passOn = [&] { return ::DefSubclassProc(hwnd, msg, wParam, lParam); };
    return Guarded(L"MainWindowLayout WheelToParent", [&] {
        if (msg == WM_MOUSEWHEEL) return ::SendMessageW(::GetParent(hwnd), msg, wParam, lParam);
        return passOn();
    }, passOn);
}

// A window of the given outer size, centred on the screen.
RECT CentredOnScreen(int width, int height) {
    const int x = (::GetSystemMetrics(SM_CXSCREEN) - width) / 2, y = (::GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    return RECT{x, y, x + width, y + height};
}

// Black on a light face, white on a dark one: the system's inverting focus rectangle all but
// disappears on the strong colours of these buttons.
COLORREF ContrastingColor(COLORREF face) {
    const int luminance = (GetRValue(face) * 299 + GetGValue(face) * 587 + GetBValue(face) * 114) / 1000;
    return luminance >= 128 ? RGB(0, 0, 0) : RGB(255, 255, 255);
}

// The focus rectangle: dotted as the system draws it, in a colour that stands out on the face,
// one dot line per 96 DPI step so that it stays as visible when scaled.
void DrawFocusFrame(HDC dc, RECT frame, COLORREF face, int dpi) {
    LOGBRUSH brush{BS_SOLID, ContrastingColor(face), 0};
    UniquePen pen(::ExtCreatePen(PS_COSMETIC | PS_ALTERNATE, 1, &brush, 0, nullptr));
    if (!pen) return;
    SelectGuard selectedPen(dc, pen.get());
    SelectGuard noFill(dc, ::GetStockObject(NULL_BRUSH));
    for (int line = 0; line < std::max(1, Scale(1, dpi)); ++line) {
        ::Rectangle(dc, frame.left, frame.top, frame.right, frame.bottom);
        ::InflateRect(&frame, -1, -1);
    }
}

// An owner-drawn button: its face colour, a raised or sunken edge and its caption, in one line or,
// where the button is too narrow for that (the tall "隐藏"), one character under the other.
void DrawButton(const DRAWITEMSTRUCT& item, const ButtonLook& look, int dpi) {
    HDC dc = item.hDC;
    const RECT& r = item.rcItem;
    const bool pressed = (item.itemState & ODS_SELECTED) != 0;
    UniqueBrush face(::CreateSolidBrush(look.face));
    ::FillRect(dc, &r, face.get());
    RECT edge = r;
    ::DrawEdge(dc, &edge, pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
    RECT text = r;
    ::InflateRect(&text, -Scale(3, dpi), -Scale(3, dpi));
    if (pressed) ::OffsetRect(&text, Scale(1, dpi), Scale(1, dpi));
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, (item.itemState & ODS_DISABLED) ? ::GetSysColor(COLOR_GRAYTEXT) : RGB(0, 0, 0));
    const std::wstring caption = look.caption;
    SIZE extent{};
    ::GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &extent);
    if (extent.cx > text.right - text.left) {
        std::wstring stacked;
        for (wchar_t c : caption) {
            if (!stacked.empty()) stacked += L'\n';
            stacked += c;
        }
        RECT measure = text;
        ::DrawTextW(dc, stacked.c_str(), -1, &measure, DT_CENTER | DT_CALCRECT);
        text.top += ((text.bottom - text.top) - (measure.bottom - measure.top)) / 2;
        ::DrawTextW(dc, stacked.c_str(), -1, &text, DT_CENTER);
    } else {
        ::DrawTextW(dc, caption.c_str(), -1, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    if (item.itemState & ODS_FOCUS) {
        RECT focus = r;
        ::InflateRect(&focus, -Scale(4, dpi), -Scale(4, dpi));
        DrawFocusFrame(dc, focus, look.face, dpi);
    }
}

}  // namespace

bool IsMainWindowButton(int id) {
    for (const ButtonLook& b : kButtons)
        if (b.id == id) return true;
    return false;
}

RECT InitialMainWindowBounds(DWORD style, int dpi) {
    RECT outer = {0, 0, Scale(kWindowWidth, dpi) - 2 * SystemMetricForDpi(SM_CXFIXEDFRAME, dpi), Scale(kClientHeight, dpi)};
    AdjustWindowRectForDpi(outer, style, true, 0, dpi);
    return CentredOnScreen(Scale(kWindowWidth, dpi),
                           std::max(Scale(kWindowMinHeight, dpi), static_cast<int>(outer.bottom - outer.top)));
}

void PaintMainWindowClient(HDC dc, const RECT& area, COLORREF background, int dpi) {
    UniqueBrush back(::CreateSolidBrush(background));
    ::FillRect(dc, &area, back.get());
    // The lines are one pixel wide up to 150 percent, two at 200.
    const int width = std::max(1, dpi / kBaseDpi);
    SelectGuard noFill(dc, ::GetStockObject(NULL_BRUSH));
    const RECT picture = Scale(kPictureBounds, dpi), text = Scale(kIntroductionBounds, dpi);
    // A dark line and a light one inside it: how far each frame lies outside the picture, and each
    // rule above and below the introduction, in pixels at 96 DPI.
    struct Line {
        COLORREF color;
        int frame, above, below;
    };
    for (const Line& line : {Line{0x800000, 3, 6, 6}, Line{0xFFFFFF, 2, 5, 7}}) {
        UniquePen pen(::CreatePen(PS_INSIDEFRAME, width, line.color));
        UniqueBrush ink(::CreateSolidBrush(line.color));
        SelectGuard selected(dc, pen.get());
        const int frame = Scale(line.frame, dpi), above = Scale(line.above, dpi), below = Scale(line.below, dpi);
        ::Rectangle(dc, picture.left - frame, picture.top - frame, picture.right + frame, picture.bottom + frame);
        const RECT rules[] = {{text.left, text.top - above, text.right, text.top - above + width},
                              {text.left, text.bottom + below - (width - 1), text.right, text.bottom + below + 1}};
        for (const RECT& rule : rules) ::FillRect(dc, &rule, ink.get());
    }
}

void MainWindowLayout::CreateContent(HWND window) {
    if (::GetDlgItem(window, kPublisherPicture)) return;
    INITCOMMONCONTROLSEX icc{};
    icc.dwSize = sizeof(icc);
    icc.dwICC = ICC_WIN95_CLASSES;
    ::InitCommonControlsEx(&icc);
    MakeFontsAndPicture(DpiForWindow(window));
    introductionBrush_.reset(::CreateSolidBrush(kIntroductionBackColor));
    SetWindowFont(window, windowFont_.get(), FALSE);
    CreateControls(window);
}

// The fonts and the information picture for dpi; the picture is the art of that scale only.
void MainWindowLayout::MakeFontsAndPicture(int dpi) {
    dpi_ = dpi;
    windowFont_ = MakeFont(12, false, dpi);
    buttonFont_ = MakeFont(9, true, dpi);
    hideButtonFont_ = MakeFont(12, true, dpi);
    introductionFont_ = MakeFont(9, false, dpi);
    picture_ = Picture::FromResource(ChooseArt(dpi).art->infoBitmap);
}

void MainWindowLayout::ChangeDpi(HWND window, int dpi) {
    if (!::GetDlgItem(window, kPublisherPicture) || dpi == dpi_) return;
    // The old fonts stay until every control has the new ones.
    UniqueFont oldFonts[] = {std::move(windowFont_), std::move(buttonFont_), std::move(hideButtonFont_),
                             std::move(introductionFont_)};
    MakeFontsAndPicture(dpi);
    SetWindowFont(window, windowFont_.get(), FALSE);
    for (const int id : {kPublisherPicture, kFocusBox}) SetWindowFont(::GetDlgItem(window, id), windowFont_.get(), FALSE);
    SetWindowFont(::GetDlgItem(window, kIntroductionBox), introductionFont_.get(), FALSE);
    for (const ButtonLook& b : kButtons)
        SetWindowFont(::GetDlgItem(window, b.id), b.id == kHideButton ? hideButtonFont_.get() : buttonFont_.get(), FALSE);
    PlaceControls(window);
    FitIntroduction(window);
    ::InvalidateRect(window, nullptr, TRUE);
}

void MainWindowLayout::PlaceControls(HWND window) const {
    auto place = [this, window](int id, const RECT& bounds) {
        const RECT r = Scale(bounds, dpi_);
        ::SetWindowPos(::GetDlgItem(window, id), nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                       SWP_NOZORDER | SWP_NOACTIVATE);
    };
    place(kPublisherPicture, kPictureBounds);
    place(kIntroductionBox, kIntroductionBounds);
    for (const ButtonLook& b : kButtons) place(b.id, b.bounds);
    place(kFocusBox, kFocusBoxBounds);
    // The skin's side edges leave a client area one pixel short of the introduction's right edge
    // (350 pixels at 96 DPI, the box ending at 351): the box ends at the client edge instead of
    // under the frame.
    RECT client{};
    ::GetClientRect(window, &client);
    const RECT text = Scale(kIntroductionBounds, dpi_);
    if (text.right > client.right) {
        ::SetWindowPos(::GetDlgItem(window, kIntroductionBox), nullptr, 0, 0, client.right - text.left,
                       text.bottom - text.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void MainWindowLayout::CreateControls(HWND window) const {
    CreateControl({.parent = window, .className = WC_STATICW, .style = SS_OWNERDRAW | SS_NOTIFY,
                   .bounds = Scale(kPictureBounds, dpi_), .id = kPublisherPicture, .font = windowFont_.get()});
    CreateIntroduction(window, Scale(kIntroductionBounds, dpi_), 0);
    for (const ButtonLook& b : kButtons) {
        CreateControl({.parent = window, .className = WC_BUTTONW, .text = b.caption, .style = WS_TABSTOP | BS_OWNERDRAW,
                       .bounds = Scale(b.bounds, dpi_), .id = b.id,
                       .font = b.id == kHideButton ? hideButtonFont_.get() : buttonFont_.get()});
    }
    HWND focusBox = CreateControl({.parent = window, .className = WC_EDITW, .text = L"Text2",
                                   .style = WS_BORDER | ES_AUTOHSCROLL, .bounds = Scale(kFocusBoxBounds, dpi_),
                                   .id = kFocusBox, .font = windowFont_.get()});
    ::SetWindowSubclass(focusBox, WheelToParent, 0, 0);

    // The picture's tooltip; the window owns it and destroys it with itself.
    HWND tooltip = ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT,
                                     CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, window, nullptr,
                                     ::GetModuleHandleW(nullptr), nullptr);
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = window;
    tool.uId = reinterpret_cast<UINT_PTR>(::GetDlgItem(window, kPublisherPicture));
    tool.lpszText = const_cast<wchar_t*>(L"关于我们......");
    ::SendMessageW(tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

// The introduction: multi-line, never focused (its focus goes to the focus box), placed right after
// the picture in the z-order, also when it is made again with a scroll bar.
void MainWindowLayout::CreateIntroduction(HWND window, const RECT& bounds, DWORD scrollBar) const {
    const std::wstring text = IntroductionText();
    HWND box = CreateControl({.parent = window, .className = WC_EDITW, .text = text.c_str(),
                              .style = ES_MULTILINE | scrollBar, .bounds = bounds, .id = kIntroductionBox,
                              .font = introductionFont_.get()});
    ::SetWindowPos(box, ::GetDlgItem(window, kPublisherPicture), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// The client area is 258 pixels high at 96 DPI whatever the frame: the picture and the lower buttons
// whole, the focus box below the visible part. Never lower than 273 outside; the width stays.
void MainWindowLayout::FitToFrame(HWND window) const {
    RECT outer{}, client{};
    ::GetWindowRect(window, &outer);
    ::GetClientRect(window, &client);
    const int frame = (outer.bottom - outer.top) - (client.bottom - client.top);
    const RECT bounds = CentredOnScreen(outer.right - outer.left,
                                        std::max(Scale(kWindowMinHeight, dpi_), Scale(kClientHeight, dpi_) + frame));
    ::SetWindowPos(window, nullptr, bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top,
                   SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
    PlaceControls(window);
    FitIntroduction(window);
}

// The introduction gets a vertical scroll bar when its text is taller than the box. An edit
// control takes its scroll bar from the style it was made with, so the box is made again.
void MainWindowLayout::FitIntroduction(HWND window) const {
    HWND box = ::GetDlgItem(window, kIntroductionBox);
    if (!box || (::GetWindowLongPtrW(box, GWL_STYLE) & WS_VSCROLL) != 0) return;
    const int lines = Edit_GetLineCount(box);
    RECT format{};
    Edit_GetRect(box, &format);
    TEXTMETRICW metrics{};
    {
        WindowDC dc(box, WindowDC::Area::Client);
        SelectGuard font(dc.get(), introductionFont_.get());
        ::GetTextMetricsW(dc.get(), &metrics);
    }
    if (lines * metrics.tmHeight <= format.bottom - format.top) return;
    RECT r{};
    ::GetWindowRect(box, &r);
    ::MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&r), 2);
    ::DestroyWindow(box);
    CreateIntroduction(window, r, WS_VSCROLL);
}

bool MainWindowLayout::DrawItem(const DRAWITEMSTRUCT& item) const {
    if (item.CtlType == ODT_STATIC && item.CtlID == kPublisherPicture) {
        const RECT& r = item.rcItem;
        const SIZE size = picture_.Size();
        UniqueMemoryDC source(::CreateCompatibleDC(item.hDC));
        if (source && picture_) {
            SelectGuard bitmap(source.get(), picture_.Handle());
            ::SetStretchBltMode(item.hDC, HALFTONE);
            ::StretchBlt(item.hDC, r.left, r.top, r.right - r.left, r.bottom - r.top, source.get(), 0, 0, size.cx,
                         size.cy, SRCCOPY);
        }
        return true;
    }
    if (item.CtlType != ODT_BUTTON) return false;
    for (const ButtonLook& b : kButtons) {
        if (static_cast<UINT>(b.id) == item.CtlID) {
            DrawButton(item, b, dpi_);
            return true;
        }
    }
    return false;
}

void MainWindowLayout::Release() {
    windowFont_.reset();
    buttonFont_.reset();
    hideButtonFont_.reset();
    introductionFont_.reset();
    introductionBrush_.reset();
    picture_ = Picture();
}

}  // namespace tvx
