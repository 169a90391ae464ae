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

// How often the hover follows the pointer while an item is hot or pressed.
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

// The upper-case letter after the first "&"; 0 when there is none or that "&" is the last character.
wchar_t AcceleratorOf(const std::wstring& text) {
    const size_t ampersand = text.find(L'&');
    if (ampersand == std::wstring::npos || ampersand + 1 >= text.size()) return 0;
    return static_cast<wchar_t>(std::towupper(text[ampersand + 1]));
}

// Whether the menu item at position opens a popup (only such items are items of the bar).
bool OpensPopup(HMENU menu, int position) { return GetMenuItemID(menu, position) == static_cast<UINT>(-1); }

}  // namespace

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

bool SkinMenuBar::OpenPressed() {
    StopHoverTimer();
    const Lifetime::Witness alive = life_.Watch();
    if (tracker_) tracker_->TrackPopup(pressed_);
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
        const wchar_t letter = text.empty() ? 0 : AcceleratorOf(text);
        if (letter == 0) continue;
        if (letter != static_cast<wchar_t>(key)) continue;
        const Lifetime::Witness alive = life_.Watch();
        PressItem(barIndex, true);
        if (!alive || !OpenPressed()) return true;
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

// ---- owner-drawn popup items ----

// For the table's DPI, which is the window's: a DC of the window may still tell the old one.
UniqueFont SkinMenuBar::PopupFontHandle() const { return CreateFontForDpi(*popupFont_, metrics_.dpi); }
UniqueFont SkinMenuBar::GlyphFontHandle() const { return CreateFontForDpi(*glyphFont_, metrics_.dpi); }

void SkinMenuBar::StoreItemRecord(int record, HMENU menu, int position, const MENUITEMINFOW& info,
                                  const wchar_t* text) {
    ItemRecord& stored = records_[record - 1];
    stored.menu = menu;
    stored.position = position;
    stored.info = info;
    stored.info.dwTypeData = nullptr;
    const int length = static_cast<int>(info.cch < 127 ? info.cch : 127);
    stored.text = (length > 0 && text) ? std::wstring(text, wcsnlen(text, length)) : std::wstring();
    const size_t tab = stored.text.find(L'\t');
    if (tab != std::wstring::npos) {
        stored.caption = stored.text.substr(0, tab);
        stored.shortcut = stored.text.substr(tab + 1);
    } else {
        stored.caption = stored.text;
        stored.shortcut.clear();
    }
    if (const wchar_t letter = AcceleratorOf(stored.caption)) stored.accelerator.assign(1, letter);
}

int SkinMenuBar::AddItemRecord(HMENU menu, int position, const MENUITEMINFOW& info, const wchar_t* text) {
    records_.emplace_back();
    const int record = static_cast<int>(records_.size());
    StoreItemRecord(record, menu, position, info, text);
    return record;
}

int SkinMenuBar::FindItemRecord(HMENU menu, int position) const {
    for (size_t index = 0; index < records_.size(); ++index) {
        if (records_[index].menu == menu && records_[index].position == position) return static_cast<int>(index) + 1;
    }
    return 0;
}

int SkinMenuBar::ItemRecordFromId(UINT id, ULONG_PTR data) const {
    // The item data names the record exactly; the command id alone is ambiguous when ids repeat
    // (separators, equal ids in different popups), so it is only the fallback.
    if (data >= 1 && data <= records_.size() && records_[data - 1].info.wID == id) return static_cast<int>(data);
    for (size_t index = 0; index < records_.size(); ++index) {
        if (records_[index].info.wID == id) return static_cast<int>(index) + 1;
    }
    return 0;
}

namespace {
// Turns the item at position into an owner-drawn one whose item data is its record's number.
void MakeOwnerDrawn(HMENU menu, int position, UINT type, int record) {
    MENUITEMINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_TYPE | MIIM_DATA;
    info.fType = type | MFT_OWNERDRAW;
    info.dwItemData = static_cast<ULONG_PTR>(record);
    info.dwTypeData = reinterpret_cast<LPWSTR>(static_cast<ULONG_PTR>(record));
    SetMenuItemInfoW(menu, static_cast<UINT>(position), TRUE, &info);
}
}  // namespace

void SkinMenuBar::OwnerDrawPopup(HMENU popup) {
    if (!popup) return;
    bool seen = false;
    for (HMENU converted : convertedPopups_) seen = seen || converted == popup;
    if (!seen) convertedPopups_.push_back(popup);

    if (surface_.Width() < 1) surface_.SetWidth(1);
    if (surface_.Height() < 1) surface_.SetHeight(1);
    HDC surface = surface_.hdc();
    UniqueFont font = PopupFontHandle();
    SelectGuard keep(surface, font.get());
    RECT measure{0, 0, 0, 0};
    int widestCaption = 0, widestShortcut = 0;

    const int count = GetMenuItemCount(popup);
    for (int position = 0; position < count; ++position) {
        int record = 0;
        wchar_t buffer[128] = {};
        MENUITEMINFOW info{};
        info.cbSize = sizeof(info);
        info.dwTypeData = buffer;
        info.cch = 127;
        if (!seen) {
            info.fMask = MIIM_ID | MIIM_TYPE | MIIM_DATA;
            if (!GetMenuItemInfoW(popup, static_cast<UINT>(position), TRUE, &info)) continue;
            record = AddItemRecord(popup, position, info, buffer);
            if ((info.fType & MFT_OWNERDRAW) == 0) MakeOwnerDrawn(popup, position, info.fType, record);
        } else {
            info.fMask = MIIM_TYPE | MIIM_DATA;
            if (!GetMenuItemInfoW(popup, static_cast<UINT>(position), TRUE, &info)) continue;
            if (info.fType & MFT_OWNERDRAW) {
                record = static_cast<int>(info.dwItemData);
            } else {
                // Put back meanwhile (the menu loop ended and a new one began): read it afresh.
                record = FindItemRecord(popup, position);
                if (record > 0) {
                    wchar_t again[128] = {};
                    MENUITEMINFOW fresh{};
                    fresh.cbSize = sizeof(fresh);
                    fresh.fMask = MIIM_ID | MIIM_TYPE | MIIM_DATA;
                    fresh.dwTypeData = again;
                    fresh.cch = 127;
                    GetMenuItemInfoW(popup, static_cast<UINT>(position), TRUE, &fresh);
                    StoreItemRecord(record, popup, position, fresh, again);
                    MakeOwnerDrawn(popup, position, fresh.fType, record);
                }
            }
        }
        if (record >= 1 && record <= static_cast<int>(records_.size())) {
            const ItemRecord& stored = records_[record - 1];
            if (!stored.caption.empty()) {
                DrawTextW(surface, stored.caption.c_str(), -1, &measure, DT_CALCRECT | DT_SINGLELINE);
                if (measure.right - measure.left + 1 > widestCaption) widestCaption = measure.right - measure.left + 1;
                itemTextHeight_ = measure.bottom - measure.top + 1;
            }
            if (!stored.shortcut.empty()) {
                DrawTextW(surface, stored.shortcut.c_str(), -1, &measure, DT_CALCRECT | DT_SINGLELINE);
                if (measure.right - measure.left + 1 > widestShortcut) widestShortcut = measure.right - measure.left + 1;
                itemTextHeight_ = measure.bottom - measure.top + 1;
            }
        }
    }
    for (ItemRecord& stored : records_) {
        if (stored.menu != popup) continue;
        stored.captionWidth = widestCaption;
        stored.shortcutWidth = widestShortcut;
    }
}

void SkinMenuBar::RestoreOwnerDraw() {
    for (ItemRecord& stored : records_) {
        MENUITEMINFOW info = stored.info;
        info.dwTypeData = const_cast<wchar_t*>(stored.text.c_str());
        info.cch = static_cast<UINT>(stored.text.size());
        SetMenuItemInfoW(stored.menu, static_cast<UINT>(stored.position), TRUE, &info);
    }
    records_.clear();
    convertedPopups_.clear();
}

// Caption, a gap and the shortcut, between the text margins of the skin; a separator is a thin line.
void SkinMenuBar::MeasureItem(MEASUREITEMSTRUCT& item) const {
    const int record = ItemRecordFromId(item.itemID, item.itemData);
    if (record == 0) return;
    const ItemRecord& stored = records_[record - 1];
    const SkinMetrics& skin = metrics_;
    int width = skin.popupTextLeft + stored.captionWidth + skin.popupTextRight;
    if (stored.shortcutWidth > 0) width += skin.popupShortcutGap + stored.shortcutWidth;
    item.itemWidth = static_cast<UINT>(width);
    item.itemHeight = (stored.info.fType & MFT_SEPARATOR) ? static_cast<UINT>(skin.popupSeparatorHeight)
                                                          : static_cast<UINT>(itemTextHeight_ + skin.popupItemPadding);
}

void SkinMenuBar::DrawItemText(HDC dc, const std::wstring& text, RECT rect, bool disabled, UINT format) const {
    if (disabled) {
        SetTextColor(dc, TranslateColor(0x80000014u));  // 3-D highlight, one pixel down and right
        RECT moved = rect;
        OffsetRect(&moved, 1, 1);
        DrawTextW(dc, text.c_str(), -1, &moved, format);
        SetTextColor(dc, TranslateColor(0x80000010u));  // button shadow
    }
    DrawTextW(dc, text.c_str(), -1, &rect, format);
}

void SkinMenuBar::DrawItem(const DRAWITEMSTRUCT& item) {
    const SkinMetrics& skin = metrics_;
    const int width = item.rcItem.right - item.rcItem.left, height = item.rcItem.bottom - item.rcItem.top;
    if (width <= 0 || height <= 0) return;
    // One column and one row more than the item, in the background colour as well.
    surface_.SetWidth(width + 1);
    surface_.SetHeight(height + 1);
    HDC surface = surface_.hdc();
    if (!surface) return;
    UniqueFont popupFont = PopupFontHandle();
    SelectGuard keep(surface, popupFont.get());
    const RECT itemArea{0, 0, width, height};
    {
        const RECT all{0, 0, surface_.Width(), surface_.Height()};
        UniqueBrush background(CreateSolidBrush(TranslateColor(colorBackground_)));
        FillRect(surface, &all, background.get());
    }
    SetBkMode(surface, TRANSPARENT);

    // The item as it is now; by position when the item data names its record, else by command.
    const HMENU menu = reinterpret_cast<HMENU>(item.hwndItem);
    MENUITEMINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_STATE | MIIM_TYPE | MIIM_DATA;
    const ULONG_PTR data = item.itemData;
    bool read = false;
    if (data >= 1 && data <= records_.size() && records_[data - 1].menu == menu) {
        read = GetMenuItemInfoW(menu, static_cast<UINT>(records_[data - 1].position), TRUE, &info) != FALSE;
    }
    if (!read) GetMenuItemInfoW(menu, item.itemID, FALSE, &info);

    if (info.fType & MFT_SEPARATOR) {
        RECT line = itemArea;
        line.top = (height - skin.popupSeparatorThickness) / 2;
        line.bottom = line.top + skin.popupSeparatorThickness;
        line.left += skin.popupSeparatorInset;
        line.right -= skin.popupSeparatorInset;
        DrawEdge(surface, &line, BDR_SUNKENOUTER, BF_TOP | BF_BOTTOM);
    } else {
        const bool radio = (info.fType & MFT_RADIOCHECK) != 0;
        // MF_GRAYED alone (what EnableMenuItem and AppendMenu store) is as greyed as MFS_GRAYED.
        const bool disabled = (info.fState & MF_GRAYED) != 0;
        const bool checked = (info.fState & MFS_CHECKED) != 0;
        const bool highlighted = (info.fState & MFS_HILITE) != 0;
        SetTextColor(surface, TranslateColor(highlighted ? colorOver_ : colorNormal_));
        if (checked) {
            // A sunken square box with Marlett's radio or check mark.
            RECT box = itemArea;
            InflateRect(&box, -skin.popupCheckInset, -skin.popupCheckInset);
            box.left += skin.popupCheckShift;
            box.right = box.left + (box.bottom - box.top + 1);
            DrawEdge(surface, &box, BDR_SUNKENOUTER, BF_RECT);
            UniqueFont glyph = GlyphFontHandle();
            SelectGuard glyphSelected(surface, glyph.get());
            DrawItemText(surface, radio ? L"h" : L"b", box, disabled, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        }
        const auto record = static_cast<ULONG_PTR>(info.dwItemData);
        if (record >= 1 && record <= records_.size()) {
            const ItemRecord& stored = records_[record - 1];
            DrawItemText(surface, stored.caption, RECT{skin.popupTextLeft, 0, width, height}, disabled,
                         DT_SINGLELINE | DT_VCENTER);
            if (!stored.shortcut.empty()) {
                const int shortcutLeft = skin.popupTextLeft + stored.captionWidth + skin.popupShortcutGap;
                DrawItemText(surface, stored.shortcut, RECT{shortcutLeft, 0, width, height}, disabled,
                             DT_SINGLELINE | DT_VCENTER);
            }
        }
        if (highlighted && !disabled) {
            RECT edge = itemArea;
            edge.left += skin.popupHighlightInset;
            edge.right -= skin.popupHighlightInset;
            DrawEdge(surface, &edge, BDR_RAISEDINNER, BF_RECT);
        }
    }
    BitBlt(item.hDC, item.rcItem.left, item.rcItem.top, width + 1, height + 1, surface, 0, 0, SRCCOPY);
}

LRESULT SkinMenuBar::MenuCharItem(HMENU popup, int character) const {
    const std::wstring letter(1, static_cast<wchar_t>(std::towupper(static_cast<wint_t>(character))));
    for (const ItemRecord& stored : records_) {
        if (stored.menu == popup && stored.accelerator == letter) return static_cast<LRESULT>(stored.position) + 0x20000;
    }
    return 0;
}

}  // namespace tvx
