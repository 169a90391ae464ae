#include "skin/SkinMenuBar.h"

#include "runtime/Colors.h"
#include "runtime/PointerButtons.h"
#include "runtime/Window.h"
#include "skin/MenuBarTracker.h"
#include "winmsg/SubclassDispatcher.h"
#include "winmsg/ThreadTimer.h"

#include <cwctype>

namespace tvx {
namespace {

// How often the hover follows the pointer while an item is hot or pressed. The bar lies in the
// non-client area and asks for no leave notice: when the pointer leaves the window, or the button goes
// up over a popup or another window, no message tells the bar, so it polls until nothing is hot or
// pressed, and stops then (no timer runs while the pointer is elsewhere).
constexpr long kHoverPollMilliseconds = 50;

// The text of a menu item by position, as much of it as 127 characters.
std::wstring MenuItemText(HMENU menu, int position, UINT mask) {
    wchar_t buffer[128] = {};
    MENUITEMINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = mask;
    info.dwTypeData = buffer;
    info.cch = 127;
    if (!GetMenuItemInfoW(menu, static_cast<UINT>(position), TRUE, &info)) return {};
    const UINT length = info.cch < 127 ? info.cch : 127;
    return std::wstring(buffer, wcsnlen(buffer, length));
}

// Whether the menu item at position opens a popup (only such items are items of the bar).
bool OpensPopup(HMENU menu, int position) { return GetMenuItemID(menu, position) == static_cast<UINT>(-1); }

}  // namespace

wchar_t MenuAccelerator(const std::wstring& text) {
    const size_t ampersand = text.find(L'&');
    if (ampersand == std::wstring::npos || ampersand + 1 >= text.size()) return 0;
    return static_cast<wchar_t>(std::towupper(text[ampersand + 1]));
}

SkinMenuBar::SkinMenuBar(const SkinMetrics& metrics)
    : metrics_(metrics), popupFont_(NewFontObject()), glyphFont_(NewFontObject(L"Marlett")) {
    glyphFont_->Size = popupFont_->Size * 1.2;
    glyphFont_->Charset = SYMBOL_CHARSET;
}

// Neither letting go of the window nor stopping the timer throws.
SkinMenuBar::~SkinMenuBar() {
    Detach();
    if (hoverTimer_) {
        // The timer table may outlive this object: no tick may call back into it.
        hoverTimer_->SetInterval(0);
        hoverTimer_->SetTickHandler(nullptr);
    }
}

void SkinMenuBar::Attach(HWND window) {
    // The window is not drawn until the bar is in place, whichever way Attach ends.
    const WindowUpdateLock lock(window);
    Detach();
    const Lifetime::Witness alive = life_.Watch();
    window_ = window;
    tracker_ = std::make_unique<MenuBarTracker>();
    tracker_->AttachMenuBar(window_, this);
    if (alive) {
        AttachMessages(window_);
    }
}

void SkinMenuBar::Detach() {
    life_.End();
    if (window_) {
        DetachMessages(window_);
    }
    // Detaching the tracker tells the window; the bar may be gone when that returns.
    if (std::unique_ptr<MenuBarTracker> tracker = std::move(tracker_)) tracker->DetachMenuBar();
}

void SkinMenuBar::SetMenuColors(uint32_t normal, uint32_t over, uint32_t background) {
    colorNormal_ = normal;
    colorOver_ = over;
    colorBackground_ = background;
}

void SkinMenuBar::Render(HFONT font, HDC dc, const RECT& area, int itemYOffset) {
    if (!menu_) return;
    const int width = area.right - area.left, height = area.bottom - area.top;
    surface_.SetWidth(width);
    surface_.SetHeight(height);
    HDC surface = surface_.hdc();
    items_.clear();
    if (!surface) return;
    SelectGuard keepFont(surface, font);
    const int count = GetMenuItemCount(menu_);
    if (count <= 0) return;

    // The bar's background is the caption already painted there; its rows start menuBarDrop below
    // the area's top.
    const int top = area.top + metrics_.menuBarDrop;
    BitBlt(surface, 0, 0, width, height, dc, area.left, top, SRCCOPY);
    SetBkMode(surface, TRANSPARENT);
    int textLeft = metrics_.menuBarFirstText;
    for (int position = 0; position < count; ++position) {
        if (!OpensPopup(menu_, position)) continue;
        const std::wstring text = MenuItemText(menu_, position, MIIM_TYPE);
        RECT textRect{0, 0, 0, height};
        DrawTextW(surface, text.c_str(), static_cast<int>(text.size()), &textRect, DT_CALCRECT);
        OffsetRect(&textRect, textLeft, metrics_.menuBarTextTop);
        RECT item = textRect;
        InflateRect(&item, metrics_.menuBarItemPadding, metrics_.menuBarItemPadding);

        const int index = static_cast<int>(items_.size()) + 1;
        const bool isPressed = pressed_ == index, isHot = hot_ == index;
        SetTextColor(surface, TranslateColor(isPressed || isHot ? colorOver_ : colorNormal_));
        RECT drawn = textRect;
        if (isPressed && isHot) {
            DrawEdge(surface, &item, BDR_SUNKENOUTER, BF_RECT);
            OffsetRect(&drawn, 1, 1);  // the text sinks with the item
        } else if (isPressed || isHot) {
            DrawEdge(surface, &item, BDR_RAISEDINNER, BF_RECT);
        }
        DrawTextW(surface, text.c_str(), static_cast<int>(text.size()), &drawn, DT_SINGLELINE);

        RECT stored = item;
        OffsetRect(&stored, area.left, itemYOffset);
        items_.push_back(BarItem{stored, GetSubMenu(menu_, position)});
        textLeft += (textRect.right - textRect.left) + metrics_.menuBarTextGap;
    }
    BitBlt(dc, area.left, top, width, height, surface, 0, 0, SRCCOPY);
}

RECT SkinMenuBar::ItemRect(int index) const {
    if (index < 1 || index > ItemCount()) return RECT{};
    return items_[index - 1].rect;
}

int SkinMenuBar::ItemFromPoint(POINT screen) const {
    RECT windowRect{};
    GetWindowRect(window_, &windowRect);
    const POINT local{screen.x - windowRect.left, screen.y - windowRect.top - metrics_.captionHeight};
    for (size_t index = 0; index < items_.size(); ++index) {
        if (PtInRect(&items_[index].rect, local)) return static_cast<int>(index) + 1;
    }
    return 0;
}

int SkinMenuBar::ItemUnderCursor() const {
    if (items_.empty()) return 0;
    POINT cursor{};
    GetCursorPos(&cursor);
    return ItemFromPoint(cursor);
}

HMENU SkinMenuBar::ItemSubMenu(int index) const {
    if (index < 1 || index > ItemCount()) return nullptr;
    return items_[index - 1].popup;
}

RECT SkinMenuBar::ItemScreenRect(int index) const {
    if (index < 1 || index > ItemCount()) return RECT{};
    RECT windowRect{};
    GetWindowRect(window_, &windowRect);
    RECT rect = items_[index - 1].rect;
    OffsetRect(&rect, windowRect.left, windowRect.top + metrics_.captionHeight);
    return rect;
}

void SkinMenuBar::Repaint() {
    if (window_) SendMessageW(window_, WM_NCPAINT, 0, 0);
}

void SkinMenuBar::PressItem(int index, bool pressed) {
    if (pressed) {
        pressed_ = index;
    } else if (pressed_ == index) {
        pressed_ = -1;
    }
    Repaint();
}

void SkinMenuBar::SetHotItem(int index) {
    hot_ = index;
    Repaint();
}

long SkinMenuBar::HoverInterval() const { return hoverTimer_ ? hoverTimer_->Interval() : 0; }

void SkinMenuBar::StopHoverTimer() {
    if (hoverTimer_) hoverTimer_->SetInterval(0);
}

void SkinMenuBar::TrackHover() {
    const Lifetime::Witness alive = life_.Watch();
    const int under = ItemUnderCursor();
    if (under != hot_) {
        hot_ = under;
        Repaint();
        if (!alive) return;
    }
    if (!hoverTimer_) {
        hoverTimer_ = std::make_shared<ThreadTimer>();
        hoverTimer_->SetTickHandler([this]() { TrackHover(); });  // the timer's procedure guards the tick
    }
    if (hot_ >= 1 || pressed_ != 0) {
        if (pressed_ > 0 && !PrimaryButtonHeld()) {
            pressed_ = 0;
            Repaint();
            if (!alive) return;
        }
        hoverTimer_->SetInterval(kHoverPollMilliseconds);
    } else {
        hoverTimer_->SetInterval(0);
    }
}

bool SkinMenuBar::OpenPressed(bool byKeyboard) {
    StopHoverTimer();
    const Lifetime::Witness alive = life_.Watch();
    if (tracker_) tracker_->TrackPopup(pressed_, byKeyboard);
    if (!alive) return false;
    RestoreOwnerDraw();
    return true;
}

bool SkinMenuBar::MenuOpen() const {
    if (tracker_ && tracker_->InTracking()) return true;
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    return GetGUIThreadInfo(GetCurrentThreadId(), &info) && (info.flags & GUI_INMENUMODE) != 0;
}

void SkinMenuBar::OnLeftClick() {
    const Lifetime::Witness alive = life_.Watch();
    const int under = ItemUnderCursor();
    if (under != pressed_) {
        pressed_ = under;
        Repaint();
        if (!alive) return;
    }
    if (pressed_ > 0) OpenPressed();
}

bool SkinMenuBar::HandleAltKey(int key) {
    if (!menu_) return false;
    // While a menu is open its own loop has the keys: another popup cannot open, and putting the
    // items back here would strip the open popup of its drawing.
    if (MenuOpen()) return false;
    const int count = GetMenuItemCount(menu_);
    if (count <= 0) return false;
    bool matched = false;
    int barIndex = 0;
    for (int position = 0; position < count; ++position) {
        // Only items that open a popup are items of the bar; they are numbered as Render numbers them.
        if (!OpensPopup(menu_, position)) continue;
        ++barIndex;
        const std::wstring text = MenuItemText(menu_, position, MIIM_TYPE | MIIM_DATA);
        const wchar_t letter = text.empty() ? 0 : MenuAccelerator(text);
        if (letter == 0) continue;
        if (letter != static_cast<wchar_t>(key)) continue;
        const Lifetime::Witness alive = life_.Watch();
        PressItem(barIndex, true);
        if (!alive || !OpenPressed(true)) return true;
        matched = true;
    }
    return matched;
}

// Every message is the bar's own: where the window's procedure is wanted too, the handler calls it.
MessageRows<SkinMenuBar> SkinMenuBar::MessageMap() {
    using Bar = SkinMenuBar;
    using Message = const WindowMessage&;
    static const MessageRow<Bar> rows[] = {
        {WM_LBUTTONDOWN, OldProc::Skip, [](Bar& bar, Message msg) { return bar.OnLButtonDown(msg); }},
        {WM_MOUSEMOVE, OldProc::Skip, [](Bar& bar, Message msg) { return bar.OnMouseMove(msg); }},
        {WM_DRAWITEM, OldProc::Skip, [](Bar& bar, Message msg) { return bar.OnDrawItem(msg); }},
        {WM_MEASUREITEM, OldProc::Skip, [](Bar& bar, Message msg) { return bar.OnMeasureItem(msg); }},
        {WM_MENUCHAR, OldProc::Skip,
         [](Bar& bar, Message msg) {
             return bar.OnMenuChar(msg, static_cast<wchar_t>(LOWORD(msg.wParam)), (HIWORD(msg.wParam) & MF_SYSMENU) != 0,
                                   reinterpret_cast<HMENU>(msg.lParam));
         }},
    };
    return rows;
}

LRESULT SkinMenuBar::OnMenuChar(const WindowMessage& msg, wchar_t letter, bool systemMenu, HMENU menu) {
    if (!systemMenu) {
        const LRESULT item = MenuCharItem(menu, letter);
        if (item > 0) return item;
    }
    return msg.CallPrevious();
}

LRESULT SkinMenuBar::OnMouseMove(const WindowMessage& msg) {
    const Lifetime::Witness alive = life_.Watch();
    const LRESULT result = msg.CallPrevious();
    if (alive) TrackHover();
    return result;
}

LRESULT SkinMenuBar::OnLButtonDown(const WindowMessage& msg) {
    const Lifetime::Witness alive = life_.Watch();
    const LRESULT result = msg.CallPrevious();
    if (alive) OnLeftClick();
    return result;
}

LRESULT SkinMenuBar::OnMeasureItem(const WindowMessage& msg) {
    auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(msg.lParam);
    if (!item || item->CtlType != ODT_MENU) return msg.CallPrevious();
    MeasureItem(*item);
    return 0;
}

// The answer is 0 whoever draws the item.
LRESULT SkinMenuBar::OnDrawItem(const WindowMessage& msg) {
    auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(msg.lParam);
    if (!item || item->CtlType != ODT_MENU) {
        msg.CallPrevious();
        return 0;
    }
    DrawItem(*item);
    return 0;
}

}  // namespace tvx
