#pragma once
// SkinMenuBar: the menu bar of a skinned window, drawn in the caption strip in place of the system's.
// It draws the top-level items of the window's menu (those that open a popup) as flat text items in
// the caption strip, raises the item under the pointer, presses a clicked one and opens its popup
// through the tracker, and opens a popup on Alt and its accelerator letter. Its second half
// (SkinMenuBarPopups.cpp) owner-draws the popup menus in the skin's colours and puts every item back
// as it was when the menu loop ends. Its measurements are those of the SkinMetrics table it is made
// with.

#include "runtime/FontObject.h"
#include "runtime/Handles.h"
#include "skin/SkinMetrics.h"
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

// The upper-case letter after the first "&" of a menu text; 0 when there is none or that "&" is the
// last character.
wchar_t MenuAccelerator(const std::wstring& text);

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
        // The item's image (MIIM_BITMAP), drawn left of the caption; a 32-bit one with its alpha.
        // Owned by whoever made the item. Null, or one of the HBMMENU_ values, draws nothing.
        HBITMAP bitmap = nullptr;
    };

    explicit SkinMenuBar(const SkinMetrics& metrics = SkinMetrics{});
    ~SkinMenuBar() override;
    SkinMenuBar(const SkinMenuBar&) = delete;
    SkinMenuBar& operator=(const SkinMenuBar&) = delete;

    void Attach(HWND window);
    void Detach();

    const SkinMetrics& Metrics() const { return metrics_; }
    // The window moved to another DPI: the bar and its popups are measured, and their fonts made,
    // for the new table from the next paint on.
    void SetMetrics(const SkinMetrics& metrics) { metrics_ = metrics; }
    HMENU hMenu() const { return menu_; }
    void SetHMenu(HMENU menu) { menu_ = menu; }
    // Draws the bar's items into area of dc (window coordinates of the caption strip), over the
    // caption already painted there. The items' rectangles are kept in the bar frame: x as in the
    // window, y moved by itemYOffset.
    void Render(HFONT font, HDC dc, const RECT& area, int itemYOffset);

    void SetPopupFont(const FontObjectRef& font) { popupFont_ = font ? font : NewFontObject(); }
    const FontObjectRef& PopupFont() const { return popupFont_; }
    const FontObjectRef& GlyphFont() const { return glyphFont_; }
    // The item text, the text of the hot or pressed title of the bar, and the popups' background.
    // A highlighted popup item is filled in the system's highlight colours.
    void SetMenuColors(uint32_t normal, uint32_t over, uint32_t background);
    // An Alt+key press (the virtual-key code): opens the popup whose title has that accelerator
    // letter; true when one opened.
    bool HandleAltKey(int key);

    // For the tracker. Items count from 1.
    int ItemCount() const { return static_cast<int>(items_.size()); }
    // The item under a point on the screen, 0 for none.
    int ItemFromPoint(POINT screen) const;
    HMENU ItemSubMenu(int index) const;
    void PressItem(int index, bool pressed);
    // The item's rectangle on the screen; empty for an index that names no item.
    RECT ItemScreenRect(int index) const;
    int PressedItem() const { return pressed_; }
    int HotItem() const { return hot_; }
    void SetHotItem(int index);
    // The item rectangle in the bar frame (x window-relative, y window-relative minus the caption
    // height); empty for an index that names no item.
    RECT ItemRect(int index) const;
    HWND Window() const { return window_; }
    MenuBarTracker* Tracker() const { return tracker_.get(); }
    long HoverInterval() const;

    // Owner-drawn popups (SkinMenuBarPopups.cpp).
    void OwnerDrawPopup(HMENU popup);
    void RestoreOwnerDraw();
    // WM_MEASUREITEM and WM_DRAWITEM of a menu item.
    void MeasureItem(MEASUREITEMSTRUCT& item) const;
    void DrawItem(const DRAWITEMSTRUCT& item);
    // The WM_MENUCHAR answer for a letter typed in popup: the item with that accelerator, 0 for none.
    LRESULT MenuCharItem(HMENU popup, int character) const;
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
    LRESULT OnMouseMove(const WindowMessage& msg);
    LRESULT OnLButtonDown(const WindowMessage& msg);
    // Owner-drawn menu items; other controls' items go on to the window's procedure.
    LRESULT OnMeasureItem(const WindowMessage& msg);
    LRESULT OnDrawItem(const WindowMessage& msg);
    // An accelerator letter typed in one of the bar's popups; others go to the window.
    LRESULT OnMenuChar(const WindowMessage& msg, wchar_t letter, bool systemMenu, HMENU menu);
    void Repaint();
    int ItemUnderCursor() const;
    void TrackHover();
    void OnLeftClick();
    void StopHoverTimer();
    // Opens the pressed item's popup; false when the bar let go of the window meanwhile.
    bool OpenPressed(bool byKeyboard = false);
    // True while a menu of this thread is open, one of the bar's popups or any other.
    bool MenuOpen() const;

    // Records count from 1; the item data of an owner-drawn item is its record's number.
    int AddItemRecord(HMENU menu, int position, const MENUITEMINFOW& info, const wchar_t* text);
    void StoreItemRecord(int record, HMENU menu, int position, const MENUITEMINFOW& info, const wchar_t* text);
    int FindItemRecord(HMENU menu, int position) const;
    int ItemRecordFromId(UINT id, ULONG_PTR data) const;
    void DrawItemText(HDC dc, const std::wstring& text, RECT rect, bool disabled, UINT format) const;
    UniqueFont PopupFontHandle() const;
    UniqueFont GlyphFontHandle() const;

    SkinMetrics metrics_;
    HWND window_ = nullptr;
    HMENU menu_ = nullptr;
    std::vector<BarItem> items_;
    int pressed_ = 0;
    int hot_ = 0;
    uint32_t colorNormal_ = 0, colorOver_ = 0, colorBackground_ = 0xFFFFFF;
    FontObjectRef popupFont_;
    FontObjectRef glyphFont_;
    OffscreenSurface surface_;
    std::shared_ptr<ThreadTimer> hoverTimer_;
    std::unique_ptr<MenuBarTracker> tracker_;

    std::vector<ItemRecord> records_;
    std::vector<HMENU> convertedPopups_;
    int itemTextHeight_ = 0;
    // Ends with Detach: everything after a repaint request or a popup leaves when it has.
    Lifetime life_;
};

}  // namespace tvx
