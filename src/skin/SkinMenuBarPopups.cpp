// The menu bar's second job: its popups owner-drawn in the skin's colours, measured and drawn for
// the bar's SkinMetrics, and every item put back as it was when the menu loop ends.

#include "skin/SkinMenuBar.h"

#include "runtime/Colors.h"
#include "runtime/Window.h"

#include <algorithm>
#include <cwchar>
#include <cwctype>
#include <string>

namespace tvx {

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
    if (const wchar_t letter = MenuAccelerator(stored.caption)) stored.accelerator.assign(1, letter);
    // Read on its own: MIIM_TYPE does not go with MIIM_BITMAP in one call.
    MENUITEMINFOW image{};
    image.cbSize = sizeof(image);
    image.fMask = MIIM_BITMAP;
    stored.bitmap = GetMenuItemInfoW(menu, static_cast<UINT>(position), TRUE, &image) ? image.hbmpItem : nullptr;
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
// A real bitmap, not one of the system's HBMMENU_ values (1 to 11, and -1 for the callback).
bool IsImageBitmap(HBITMAP bitmap) {
    const auto value = reinterpret_cast<ULONG_PTR>(bitmap);
    return bitmap && value > 11 && bitmap != HBMMENU_CALLBACK;
}

int ItemImageHeight(HBITMAP bitmap) {
    BITMAP info{};
    if (!IsImageBitmap(bitmap) || !GetObjectW(bitmap, sizeof(info), &info)) return 0;
    return info.bmHeight < 0 ? -info.bmHeight : info.bmHeight;
}

// Draws the item's image centred in the space left of the caption, blended by its alpha when it
// has 32 bits (an icon's soft edges), else copied.
void DrawItemImage(HDC dc, HBITMAP bitmap, int left, int height) {
    BITMAP info{};
    if (!IsImageBitmap(bitmap) || !GetObjectW(bitmap, sizeof(info), &info)) return;
    const int width = info.bmWidth, tall = info.bmHeight < 0 ? -info.bmHeight : info.bmHeight;
    UniqueMemoryDC source(CreateCompatibleDC(dc));
    if (!source) return;
    SelectGuard selected(source.get(), bitmap);
    const int x = left > width ? (left - width) / 2 : 0, y = (height - tall) / 2;
    if (info.bmBitsPixel == 32) {
        const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        GdiAlphaBlend(dc, x, y, width, tall, source.get(), 0, 0, width, tall, blend);
    } else {
        BitBlt(dc, x, y, width, tall, source.get(), 0, 0, SRCCOPY);
    }
}

// Reads the item at position as a record keeps it (MIIM_ID | MIIM_TYPE | MIIM_DATA, the text into
// buffer of 128). An item with an image beside its text answers MIIM_TYPE with the image alone: its
// type and text are read again the newer way, without the image's type, which is kept apart.
bool ReadItemForRecord(HMENU menu, int position, MENUITEMINFOW& info, wchar_t* buffer) {
    info = MENUITEMINFOW{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_ID | MIIM_TYPE | MIIM_DATA;
    info.dwTypeData = buffer;
    info.cch = 127;
    if (!GetMenuItemInfoW(menu, static_cast<UINT>(position), TRUE, &info)) return false;
    MENUITEMINFOW image{};
    image.cbSize = sizeof(image);
    image.fMask = MIIM_BITMAP;
    if (!GetMenuItemInfoW(menu, static_cast<UINT>(position), TRUE, &image) || !IsImageBitmap(image.hbmpItem))
        return true;
    MENUITEMINFOW text{};
    text.cbSize = sizeof(text);
    text.fMask = MIIM_FTYPE | MIIM_STRING;
    text.dwTypeData = buffer;
    text.cch = 127;
    buffer[0] = L'\0';
    if (!GetMenuItemInfoW(menu, static_cast<UINT>(position), TRUE, &text)) return true;
    info.fType = text.fType & ~static_cast<UINT>(MFT_BITMAP);
    info.dwTypeData = buffer;
    info.cch = text.cch;
    return true;
}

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
            if (!ReadItemForRecord(popup, position, info, buffer)) continue;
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
                    ReadItemForRecord(popup, position, fresh, again);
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
        if (stored.bitmap) {
            // Setting the type may have let go of the image: it comes back with the text.
            MENUITEMINFOW image{};
            image.cbSize = sizeof(image);
            image.fMask = MIIM_BITMAP;
            image.hbmpItem = stored.bitmap;
            SetMenuItemInfoW(stored.menu, static_cast<UINT>(stored.position), TRUE, &image);
        }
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
    int height = itemTextHeight_ + skin.popupItemPadding;
    if (const int image = ItemImageHeight(stored.bitmap); image > 0) height = std::max(height, image + skin.popupItemPadding / 2);
    item.itemHeight = (stored.info.fType & MFT_SEPARATOR) ? static_cast<UINT>(skin.popupSeparatorHeight)
                                                          : static_cast<UINT>(height);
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
        // The highlighted item is filled, as the system's menus fill it, so that the keyboard's
        // place in the menu shows at a glance.
        const bool filled = highlighted && !disabled;
        if (filled) {
            RECT fill = itemArea;
            fill.left += skin.popupHighlightInset;
            fill.right -= skin.popupHighlightInset;
            FillRect(surface, &fill, GetSysColorBrush(COLOR_HIGHLIGHT));
        }
        SetTextColor(surface, filled ? GetSysColor(COLOR_HIGHLIGHTTEXT) : TranslateColor(colorNormal_));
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
            if (!checked) DrawItemImage(surface, stored.bitmap, skin.popupTextLeft, height);
            DrawItemText(surface, stored.caption, RECT{skin.popupTextLeft, 0, width, height}, disabled,
                         DT_SINGLELINE | DT_VCENTER);
            if (!stored.shortcut.empty()) {
                const int shortcutLeft = skin.popupTextLeft + stored.captionWidth + skin.popupShortcutGap;
                DrawItemText(surface, stored.shortcut, RECT{shortcutLeft, 0, width, height}, disabled,
                             DT_SINGLELINE | DT_VCENTER);
            }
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
