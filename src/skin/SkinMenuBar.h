#pragma once
// SkinMenuBar: the menu bar of a skinned window, drawn in the caption strip in place of the system's.
// It draws the top-level items of the window's menu (those that open a popup) as flat text items in
// the caption strip, raises the item under the pointer, presses a clicked one and opens its popup
// through the tracker, and opens a popup on Alt and its accelerator letter. Its second half
// owner-draws the popup menus in the skin's colours and puts every item back as it was when the
// menu loop ends.

#include "runtime/FontObject.h"
#include "runtime/Handles.h"
#include "winmsg/Lifetime.h"
#include "winmsg/MessageMap.h"
#include "winmsg/OffscreenSurface.h"

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tvx {

class ThreadTimer;
class MenuBarTracker;

class SkinMenuBar : public MessageMapClient<SkinMenuBar> {
public:
    // One popup item as it was before it became owner-drawn.
    struct ItemRecord {
        HMENU menu = nullptr;
        int position = 0;
        MENUITEMINFOW info{};  // read with MIIM_ID | MIIM_TYPE | MIIM_DATA; dwTypeData not kept
        std::wstring text;     // the item text the info described
        std::wstring caption;  // text before the first tab
        std::wstring shortcut; // text after the first tab
        std::wstring accelerator;  // upper-case letter after the first "&", or empty
        int captionWidth = 0;
        int shortcutWidth = 0;
    };

    SkinMenuBar();
    ~SkinMenuBar() override;
    SkinMenuBar(const SkinMenuBar&) = delete;
    SkinMenuBar& operator=(const SkinMenuBar&) = delete;

    void Attach(HWND lhWnd);
    void Detach();

    HMENU hMenu() const { return menu_; }
    void SetHMenu(HMENU hTheMenu) { menu_ = hTheMenu; }
    int CaptionHeight() const { return captionHeight_; }
    void SetCaptionHeight(int lHeight) { captionHeight_ = lHeight; }
    void Render(HFONT hFnt, HDC lhDC, int lLeft, int lTop, int lWidth, int lHeight, int lYoffset);

    void SetPopupFont(const FontObjectRef& iFnt) { popupFont_ = iFnt ? iFnt : NewFontObject(); }
    const FontObjectRef& PopupFont() const { return popupFont_; }
    const FontObjectRef& GlyphFont() const { return glyphFont_; }
    void SetMenuColors(uint32_t normal, uint32_t over, uint32_t inactive, uint32_t background);
    bool HandleAltKey(int vKey);

    // For the tracker.
    int ItemCount() const { return static_cast<int>(items_.size()); }
    int ItemFromPoint(POINT pt) const;
    HMENU ItemSubMenu(int index) const;
    void PressItem(int index, bool state);
    void ItemScreenRect(int index, RECT& rect) const;
    int PressedItem() const { return pressed_; }
    int HotItem() const { return hot_; }
    void SetHotItem(int index);
    // The item rectangle in the bar frame (x window-relative, y window-relative minus CaptionHeight).
    RECT ItemRect(int index) const;
    HWND Window() const { return window_; }
    MenuBarTracker* Tracker() const { return tracker_.get(); }
    long HoverInterval() const;

    // Owner-drawn popups.
    void OwnerDrawPopup(HMENU hPopup);
    void RestoreOwnerDraw();
    LRESULT MeasureItem(WPARAM wParam, LPARAM lParam);
    LRESULT DrawItem(WPARAM wParam, LPARAM lParam);
    LRESULT MenuCharItem(HMENU hMenu, int charCode) const;
    const std::vector<ItemRecord>& ItemRecords() const { return records_; }
    int ItemTextHeight() const { return itemTextHeight_; }

    // Every message the bar takes, with its handler (SkinMenuBar.cpp).
    static MessageRows<SkinMenuBar> MessageMap();

private:
    struct BarItem {
        RECT rect;
        HMENU popup;
    };

    // The pointer's moves and presses reach the window first; the bar follows them afterwards.
    LRESULT OnMouseMove(const WindowMessage& m);
    LRESULT OnLButtonDown(const WindowMessage& m);
    // An accelerator letter typed in one of the bar's popups; others go to the window.
    LRESULT OnMenuChar(const WindowMessage& m, wchar_t letter, bool systemMenu, HMENU menu);
    void Repaint();
    int ItemUnderCursor() const;
    void TrackHover();
    void OnLeftClick();
    void StopHoverTimer();
    // Opens the pressed item's popup; false when the bar let go of the window meanwhile.
    bool OpenPressed();
    // True while a menu of this thread is open, one of the bar's popups or any other.
    bool MenuOpen() const;

    int AddItemRecord(HMENU menu, int position, const MENUITEMINFOW& info, const wchar_t* text);
    void StoreItemRecord(int r, HMENU menu, int position, const MENUITEMINFOW& info, const wchar_t* text);
    int FindItemRecord(HMENU menu, int position) const;
    int ItemRecordFromId(UINT id, ULONG_PTR data) const;
    void DrawItemText(HDC hdc, const std::wstring& text, RECT rect, bool disabled, UINT format) const;
    UniqueFont PopupFontHandle(HDC hdc) const;
    UniqueFont GlyphFontHandle(HDC hdc) const;

    HWND window_ = nullptr;
    HMENU menu_ = nullptr;
    int captionHeight_ = 0;
    std::vector<BarItem> items_;
    int pressed_ = 0;
    int hot_ = 0;
    uint32_t colorNormal_ = 0, colorOver_ = 0, colorInactive_ = 0x808080, colorBackground_ = 0xFFFFFF;
    FontObjectRef popupFont_;
    FontObjectRef glyphFont_;
    OffscreenSurface surface_;
    std::shared_ptr<ThreadTimer> m_cTmr;
    std::unique_ptr<MenuBarTracker> tracker_;

    std::vector<ItemRecord> records_;
    std::vector<HMENU> convertedPopups_;
    int itemTextHeight_ = 0;
    // Ends with Detach: everything after a repaint request or a popup leaves when it has.
    Lifetime life_;
};

}  // namespace tvx
