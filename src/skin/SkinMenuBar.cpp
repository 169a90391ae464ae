#include "skin/SkinMenuBar.h"

#include "runtime/Colors.h"
#include "skin/MenuBarTracker.h"
#include "winmsg/ThreadTimer.h"
#include "winmsg/SubclassDispatcher.h"

#include <cwctype>

namespace tvx {
namespace {

// The text of a menu item by position, as much of it as 127 characters.
std::wstring MenuItemText(HMENU menu, int position, UINT mask) {
    wchar_t buffer[128] = {};
    MENUITEMINFOW mii{};
    mii.cbSize = sizeof(mii);
    mii.fMask = mask;
    mii.dwTypeData = buffer;
    mii.cch = 127;
    if (!GetMenuItemInfoW(menu, static_cast<UINT>(position), TRUE, &mii)) return {};
    const UINT n = mii.cch < 127 ? mii.cch : 127;
    return std::wstring(buffer, wcsnlen(buffer, n));
}

// The upper-case letter after the first "&" when that "&" is not the last character.
bool AcceleratorOf(const std::wstring& text, wchar_t& letter) {
    const size_t a = text.find(L'&');
    if (a == std::wstring::npos || a + 1 >= text.size()) return false;
    letter = static_cast<wchar_t>(std::towupper(text[a + 1]));
    return true;
}

}  // namespace

SkinMenuBar::SkinMenuBar() : popupFont_(NewFontObject()), glyphFont_(NewFontObject(L"Marlett")) {
    glyphFont_->Size = popupFont_->Size * 1.2;
    glyphFont_->Charset = SYMBOL_CHARSET;
}

// Neither letting go of the window nor stopping the timer throws.
SkinMenuBar::~SkinMenuBar() {
    Detach();
    if (m_cTmr) {
        // The timer table may outlive this object: no tick may call back into it.
        m_cTmr->SetInterval(0);
        m_cTmr->ThatTime = nullptr;
    }
}

void SkinMenuBar::Attach(HWND lhWnd) {
    // The window is not drawn until the bar is in place, whichever way Attach ends.
    struct UpdateLock {
        explicit UpdateLock(HWND hwnd) { LockWindowUpdate(hwnd); }
        ~UpdateLock() { LockWindowUpdate(nullptr); }
    } lock(lhWnd);
    Detach();
    const Lifetime::Witness alive = life_.Watch();
    window_ = lhWnd;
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

void SkinMenuBar::SetMenuColors(uint32_t normal, uint32_t over, uint32_t inactive, uint32_t background) {
    colorNormal_ = normal;
    colorOver_ = over;
    colorInactive_ = inactive;
    colorBackground_ = background;
}

void SkinMenuBar::Render(HFONT hFnt, HDC lhDC, int lLeft, int lTop, int lWidth, int lHeight, int lYoffset) {
    if (!menu_) return;
    surface_.SetWidth(lWidth);
    surface_.SetHeight(lHeight);
    HDC s = surface_.hdc();
    items_.clear();
    if (!s) return;
    SelectGuard font(s, hFnt);
    const int m = GetMenuItemCount(menu_);
    if (m <= 0) return;

    // The bar's background is the caption already painted there.
    BitBlt(s, 0, 0, lWidth, lHeight, lhDC, lLeft, lTop + 2, SRCCOPY);
    SetBkMode(s, TRANSPARENT);
    int dx = 8;
    for (int p = 0; p < m; ++p) {
        if (GetMenuItemID(menu_, p) != static_cast<UINT>(-1)) continue;  // no popup: not an item of the bar
        const std::wstring text = MenuItemText(menu_, p, MIIM_TYPE);
        RECT t{0, 0, 0, lHeight};
        DrawTextW(s, text.c_str(), static_cast<int>(text.size()), &t, DT_CALCRECT);
        OffsetRect(&t, dx, 2);
        RECT item = t;
        InflateRect(&item, 2, 2);

        const int n = static_cast<int>(items_.size()) + 1;
        const bool isPressed = pressed_ == n, isHot = hot_ == n;
        SetTextColor(s, TranslateColor(isPressed || isHot ? colorOver_ : colorNormal_));
        RECT textRect = t;
        if (isPressed && isHot) {
            DrawEdge(s, &item, BDR_SUNKENOUTER, BF_RECT);
            OffsetRect(&textRect, 1, 1);
        } else if (isPressed || isHot) {
            DrawEdge(s, &item, BDR_RAISEDINNER, BF_RECT);
        }
        DrawTextW(s, text.c_str(), static_cast<int>(text.size()), &textRect, DT_SINGLELINE);

        RECT stored = item;
        OffsetRect(&stored, lLeft, lYoffset);
        items_.push_back(BarItem{stored, GetSubMenu(menu_, p)});
        dx += (t.right - t.left) + 11;
    }
    BitBlt(lhDC, lLeft, lTop + 2, lWidth, lHeight, s, 0, 0, SRCCOPY);
}

RECT SkinMenuBar::ItemRect(int index) const {
    if (index < 1 || index > ItemCount()) return RECT{};
    return items_[index - 1].rect;
}

int SkinMenuBar::ItemFromPoint(POINT pt) const {
    RECT wr{};
    GetWindowRect(window_, &wr);
    const POINT local{pt.x - wr.left, pt.y - wr.top - captionHeight_};
    for (size_t i = 0; i < items_.size(); ++i) {
        if (PtInRect(&items_[i].rect, local)) return static_cast<int>(i) + 1;
    }
    return 0;
}

int SkinMenuBar::ItemUnderCursor() const {
    if (items_.empty()) return 0;
    POINT pt{};
    GetCursorPos(&pt);
    return ItemFromPoint(pt);
}

HMENU SkinMenuBar::ItemSubMenu(int index) const {
    if (index < 1 || index > ItemCount()) return nullptr;
    return items_[index - 1].popup;
}

void SkinMenuBar::ItemScreenRect(int index, RECT& rect) const {
    if (index < 1 || index > ItemCount()) return;
    RECT wr{};
    GetWindowRect(window_, &wr);
    rect = items_[index - 1].rect;
    OffsetRect(&rect, wr.left, wr.top + captionHeight_);
}

void SkinMenuBar::Repaint() {
    if (window_) SendMessageW(window_, WM_NCPAINT, 0, 0);
}

void SkinMenuBar::PressItem(int index, bool state) {
    if (state) {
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

long SkinMenuBar::HoverInterval() const { return m_cTmr ? m_cTmr->Interval() : 0; }

void SkinMenuBar::StopHoverTimer() {
    if (m_cTmr) m_cTmr->SetInterval(0);
}

void SkinMenuBar::TrackHover() {
    const Lifetime::Witness alive = life_.Watch();
    const int h = ItemUnderCursor();
    if (h != hot_) {
        hot_ = h;
        Repaint();
        if (!alive) return;
    }
    if (!m_cTmr) {
        m_cTmr = std::make_shared<ThreadTimer>();
        m_cTmr->ThatTime = [this]() { TrackHover(); };  // the timer's procedure guards the tick
    }
    if (hot_ >= 1 || pressed_ != 0) {
        if (pressed_ > 0 && GetAsyncKeyState(VK_LBUTTON) == 0) {
            pressed_ = 0;
            Repaint();
            if (!alive) return;
        }
        m_cTmr->SetInterval(50);
    } else {
        m_cTmr->SetInterval(0);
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
    const int p = ItemUnderCursor();
    if (p != pressed_) {
        pressed_ = p;
        Repaint();
        if (!alive) return;
    }
    if (pressed_ > 0) OpenPressed();
}

bool SkinMenuBar::HandleAltKey(int vKey) {
    if (!menu_) return false;
    // While a menu is open its own loop has the keys: another popup cannot open, and putting the
    // items back here would strip the open popup of its drawing.
    if (MenuOpen()) return false;
    const int m = GetMenuItemCount(menu_);
    if (m <= 0) return false;
    bool matched = false;
    int barIndex = 0;
    for (int p = 0; p < m; ++p) {
        // Only items that open a popup are items of the bar; they are numbered as Render numbers them.
        if (GetMenuItemID(menu_, p) != static_cast<UINT>(-1)) continue;
        ++barIndex;
        const std::wstring text = MenuItemText(menu_, p, MIIM_TYPE | MIIM_DATA);
        wchar_t letter = 0;
        if (text.empty() || !AcceleratorOf(text, letter)) continue;
        if (letter != static_cast<wchar_t>(vKey)) continue;
        const Lifetime::Witness alive = life_.Watch();
        PressItem(barIndex, true);
        if (!alive || !OpenPressed()) return true;
        matched = true;
    }
    return matched;
}

// Every message is the bar's own: where the window's procedure is wanted too, the handler calls it.
MessageRows<SkinMenuBar> SkinMenuBar::MessageMap() {
    using C = SkinMenuBar;
    using M = const WindowMessage&;
    static const MessageRow<C> rows[] = {
        {WM_LBUTTONDOWN, MsgResponseOwn, [](C& c, M m) { return c.OnLButtonDown(m); }},
        {WM_MOUSEMOVE, MsgResponseOwn, [](C& c, M m) { return c.OnMouseMove(m); }},
        // Owner-drawn popup items (the item structure in lParam); other controls' items go on to
        // the window's procedure.
        {WM_DRAWITEM, MsgResponseOwn,
         [](C& c, M m) {
             c.DrawItem(m.wParam, m.lParam);
             return LRESULT{0};
         }},
        {WM_MEASUREITEM, MsgResponseOwn, [](C& c, M m) { return c.MeasureItem(m.wParam, m.lParam); }},
        {WM_MENUCHAR, MsgResponseOwn,
         [](C& c, M m) {
             return c.OnMenuChar(m, static_cast<wchar_t>(LOWORD(m.wParam)), (HIWORD(m.wParam) & MF_SYSMENU) != 0,
                                 reinterpret_cast<HMENU>(m.lParam));
         }},
    };
    return rows;
}

LRESULT SkinMenuBar::OnMenuChar(const WindowMessage& m, wchar_t letter, bool systemMenu, HMENU menu) {
    if (!systemMenu) {
        const LRESULT r = MenuCharItem(menu, letter);
        if (r > 0) return r;
    }
    return m.CallPrevious();
}

LRESULT SkinMenuBar::OnMouseMove(const WindowMessage& m) {
    const Lifetime::Witness alive = life_.Watch();
    const LRESULT r = m.CallPrevious();
    if (alive) TrackHover();
    return r;
}

LRESULT SkinMenuBar::OnLButtonDown(const WindowMessage& m) {
    const Lifetime::Witness alive = life_.Watch();
    const LRESULT r = m.CallPrevious();
    if (alive) OnLeftClick();
    return r;
}

// ---- owner-drawn popup items ----

UniqueFont SkinMenuBar::PopupFontHandle(HDC hdc) const { return CreateFontFor(*popupFont_, hdc); }
UniqueFont SkinMenuBar::GlyphFontHandle(HDC hdc) const { return CreateFontFor(*glyphFont_, hdc); }

void SkinMenuBar::StoreItemRecord(int r, HMENU menu, int position, const MENUITEMINFOW& info, const wchar_t* text) {
    ItemRecord& rec = records_[r - 1];
    rec.menu = menu;
    rec.position = position;
    rec.info = info;
    rec.info.dwTypeData = nullptr;
    const int count = static_cast<int>(info.cch < 127 ? info.cch : 127);
    rec.text = (count > 0 && text) ? std::wstring(text, wcsnlen(text, count)) : std::wstring();
    const size_t tab = rec.text.find(L'\t');
    if (tab != std::wstring::npos) {
        rec.caption = rec.text.substr(0, tab);
        rec.shortcut = rec.text.substr(tab + 1);
    } else {
        rec.caption = rec.text;
        rec.shortcut.clear();
    }
    wchar_t letter = 0;
    if (AcceleratorOf(rec.caption, letter)) rec.accelerator.assign(1, letter);
}

int SkinMenuBar::AddItemRecord(HMENU menu, int position, const MENUITEMINFOW& info, const wchar_t* text) {
    records_.emplace_back();
    const int r = static_cast<int>(records_.size());
    StoreItemRecord(r, menu, position, info, text);
    return r;
}

int SkinMenuBar::FindItemRecord(HMENU menu, int position) const {
    for (size_t i = 0; i < records_.size(); ++i) {
        if (records_[i].menu == menu && records_[i].position == position) return static_cast<int>(i) + 1;
    }
    return 0;
}

int SkinMenuBar::ItemRecordFromId(UINT id, ULONG_PTR data) const {
    // The item data names the record exactly; the command id alone is ambiguous when ids repeat
    // (separators, equal ids in different popups), so it is only the fallback.
    if (data >= 1 && data <= records_.size() && records_[data - 1].info.wID == id) return static_cast<int>(data);
    for (size_t i = 0; i < records_.size(); ++i) {
        if (records_[i].info.wID == id) return static_cast<int>(i) + 1;
    }
    return 0;
}

namespace {
void MakeOwnerDrawn(HMENU menu, int position, UINT type, int r) {
    MENUITEMINFOW mii{};
    mii.cbSize = sizeof(mii);
    mii.fMask = MIIM_TYPE | MIIM_DATA;
    mii.fType = type | MFT_OWNERDRAW;
    mii.dwItemData = static_cast<ULONG_PTR>(r);
    mii.dwTypeData = reinterpret_cast<LPWSTR>(static_cast<ULONG_PTR>(r));
    SetMenuItemInfoW(menu, static_cast<UINT>(position), TRUE, &mii);
}
}  // namespace

void SkinMenuBar::OwnerDrawPopup(HMENU hPopup) {
    if (!hPopup) return;
    bool seen = false;
    for (HMENU h : convertedPopups_) seen = seen || h == hPopup;
    if (!seen) convertedPopups_.push_back(hPopup);

    if (surface_.Width() < 1) surface_.SetWidth(1);
    if (surface_.Height() < 1) surface_.SetHeight(1);
    HDC s = surface_.hdc();
    UniqueFont font = PopupFontHandle(s);
    SelectGuard keep(s, font.get());
    RECT measure{0, 0, 0, 0};
    int widestCaption = 0, widestShortcut = 0;

    const int count = GetMenuItemCount(hPopup);
    for (int p = 0; p < count; ++p) {
        int r = 0;
        wchar_t buffer[128] = {};
        MENUITEMINFOW mii{};
        mii.cbSize = sizeof(mii);
        mii.dwTypeData = buffer;
        mii.cch = 127;
        if (!seen) {
            mii.fMask = MIIM_ID | MIIM_TYPE | MIIM_DATA;
            if (!GetMenuItemInfoW(hPopup, static_cast<UINT>(p), TRUE, &mii)) continue;
            r = AddItemRecord(hPopup, p, mii, buffer);
            if ((mii.fType & MFT_OWNERDRAW) == 0) MakeOwnerDrawn(hPopup, p, mii.fType, r);
        } else {
            mii.fMask = MIIM_TYPE | MIIM_DATA;
            if (!GetMenuItemInfoW(hPopup, static_cast<UINT>(p), TRUE, &mii)) continue;
            if (mii.fType & MFT_OWNERDRAW) {
                r = static_cast<int>(mii.dwItemData);
            } else {
                r = FindItemRecord(hPopup, p);
                if (r > 0) {
                    wchar_t again[128] = {};
                    MENUITEMINFOW fresh{};
                    fresh.cbSize = sizeof(fresh);
                    fresh.fMask = MIIM_ID | MIIM_TYPE | MIIM_DATA;
                    fresh.dwTypeData = again;
                    fresh.cch = 127;
                    GetMenuItemInfoW(hPopup, static_cast<UINT>(p), TRUE, &fresh);
                    StoreItemRecord(r, hPopup, p, fresh, again);
                    MakeOwnerDrawn(hPopup, p, fresh.fType, r);
                }
            }
        }
        if (r >= 1 && r <= static_cast<int>(records_.size())) {
            const ItemRecord& rec = records_[r - 1];
            if (!rec.caption.empty()) {
                DrawTextW(s, rec.caption.c_str(), -1, &measure, DT_CALCRECT | DT_SINGLELINE);
                if (measure.right - measure.left + 1 > widestCaption) widestCaption = measure.right - measure.left + 1;
                itemTextHeight_ = measure.bottom - measure.top + 1;
            }
            if (!rec.shortcut.empty()) {
                DrawTextW(s, rec.shortcut.c_str(), -1, &measure, DT_CALCRECT | DT_SINGLELINE);
                if (measure.right - measure.left + 1 > widestShortcut) widestShortcut = measure.right - measure.left + 1;
                itemTextHeight_ = measure.bottom - measure.top + 1;
            }
        }
    }
    for (ItemRecord& rec : records_) {
        if (rec.menu != hPopup) continue;
        rec.captionWidth = widestCaption;
        rec.shortcutWidth = widestShortcut;
    }
}

void SkinMenuBar::RestoreOwnerDraw() {
    for (ItemRecord& rec : records_) {
        MENUITEMINFOW mii = rec.info;
        mii.dwTypeData = const_cast<wchar_t*>(rec.text.c_str());
        mii.cch = static_cast<UINT>(rec.text.size());
        SetMenuItemInfoW(rec.menu, static_cast<UINT>(rec.position), TRUE, &mii);
    }
    records_.clear();
    convertedPopups_.clear();
}

LRESULT SkinMenuBar::MeasureItem(WPARAM wParam, LPARAM lParam) {
    auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
    if (!mis || mis->CtlType != ODT_MENU) return subclassing::CallOldWindowProc(window_, WM_MEASUREITEM, wParam, lParam);
    MEASUREITEMSTRUCT m = *mis;
    const int r = ItemRecordFromId(m.itemID, m.itemData);
    if (r == 0) return 0;
    const ItemRecord& rec = records_[r - 1];
    m.itemWidth = static_cast<UINT>(rec.captionWidth + 30);
    if (rec.shortcutWidth > 0) m.itemWidth = static_cast<UINT>(rec.captionWidth + rec.shortcutWidth + 38);
    m.itemHeight = (rec.info.fType & MFT_SEPARATOR) ? 6u : static_cast<UINT>(itemTextHeight_ + 8);
    *mis = m;
    return 0;
}

void SkinMenuBar::DrawItemText(HDC hdc, const std::wstring& text, RECT rect, bool disabled, UINT format) const {
    if (disabled) {
        SetTextColor(hdc, TranslateColor(0x80000014u));  // 3-D highlight, one pixel down and right
        RECT moved = rect;
        OffsetRect(&moved, 1, 1);
        DrawTextW(hdc, text.c_str(), -1, &moved, format);
        SetTextColor(hdc, TranslateColor(0x80000010u));  // button shadow
    }
    DrawTextW(hdc, text.c_str(), -1, &rect, format);
}

LRESULT SkinMenuBar::DrawItem(WPARAM wParam, LPARAM lParam) {
    auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
    if (!dis || dis->CtlType != ODT_MENU) return subclassing::CallOldWindowProc(window_, WM_DRAWITEM, wParam, lParam);
    const DRAWITEMSTRUCT d = *dis;
    const int w = d.rcItem.right - d.rcItem.left, h = d.rcItem.bottom - d.rcItem.top;
    if (w <= 0 || h <= 0) return 0;
    surface_.SetWidth(w + 1);
    surface_.SetHeight(h + 1);
    HDC s = surface_.hdc();
    if (!s) return 0;
    UniqueFont popupFont = PopupFontHandle(s);
    SelectGuard keep(s, popupFont.get());
    const RECT rc{0, 0, w, h};
    {
        const RECT all{0, 0, surface_.Width(), surface_.Height()};
        UniqueBrush background(CreateSolidBrush(TranslateColor(colorBackground_)));
        FillRect(s, &all, background.get());
    }
    SetBkMode(s, TRANSPARENT);

    // The item as it is now; by position when the item data names its record, else by command.
    const HMENU menu = reinterpret_cast<HMENU>(d.hwndItem);
    MENUITEMINFOW mii{};
    mii.cbSize = sizeof(mii);
    mii.fMask = MIIM_STATE | MIIM_TYPE | MIIM_DATA;
    const ULONG_PTR data = d.itemData;
    bool read = false;
    if (data >= 1 && data <= records_.size() && records_[data - 1].menu == menu) {
        read = GetMenuItemInfoW(menu, static_cast<UINT>(records_[data - 1].position), TRUE, &mii) != FALSE;
    }
    if (!read) GetMenuItemInfoW(menu, d.itemID, FALSE, &mii);

    if (mii.fType & MFT_SEPARATOR) {
        RECT line = rc;
        line.top = (h - 2) / 2;
        line.bottom = line.top + 2;
        line.left += 8;
        line.right -= 8;
        DrawEdge(s, &line, BDR_SUNKENOUTER, BF_TOP | BF_BOTTOM);
    } else {
        const bool radio = (mii.fType & MFT_RADIOCHECK) != 0;
        // MF_GRAYED alone (what EnableMenuItem and AppendMenu store) is as greyed as MFS_GRAYED.
        const bool disabled = (mii.fState & MF_GRAYED) != 0;
        const bool checked = (mii.fState & MFS_CHECKED) != 0;
        const bool highlighted = (mii.fState & MFS_HILITE) != 0;
        SetTextColor(s, TranslateColor(highlighted ? colorOver_ : colorNormal_));
        if (checked) {
            RECT box = rc;
            InflateRect(&box, -4, -4);
            box.left += 2;
            box.right = box.left + (box.bottom - box.top + 1);
            DrawEdge(s, &box, BDR_SUNKENOUTER, BF_RECT);
            UniqueFont glyph = GlyphFontHandle(s);
            SelectGuard glyphSelected(s, glyph.get());
            DrawItemText(s, radio ? L"h" : L"b", box, disabled, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        }
        const auto r = static_cast<ULONG_PTR>(mii.dwItemData);
        if (r >= 1 && r <= records_.size()) {
            const ItemRecord& rec = records_[r - 1];
            DrawItemText(s, rec.caption, RECT{24, 0, w, h}, disabled, DT_SINGLELINE | DT_VCENTER);
            if (!rec.shortcut.empty()) {
                DrawItemText(s, rec.shortcut, RECT{24 + rec.captionWidth + 8, 0, w, h}, disabled,
                             DT_SINGLELINE | DT_VCENTER);
            }
        }
        if (highlighted && !disabled) {
            RECT edge = rc;
            edge.left += 2;
            edge.right -= 2;
            DrawEdge(s, &edge, BDR_RAISEDINNER, BF_RECT);
        }
    }
    BitBlt(d.hDC, d.rcItem.left, d.rcItem.top, w + 1, h + 1, s, 0, 0, SRCCOPY);
    return 0;
}

LRESULT SkinMenuBar::MenuCharItem(HMENU hMenu, int charCode) const {
    const std::wstring letter(1, static_cast<wchar_t>(std::towupper(static_cast<wint_t>(charCode))));
    for (const ItemRecord& rec : records_) {
        if (rec.menu == hMenu && rec.accelerator == letter) return static_cast<LRESULT>(rec.position) + 0x20000;
    }
    return 0;
}

}  // namespace tvx
