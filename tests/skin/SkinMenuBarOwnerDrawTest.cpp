// The menu bar's owner-drawn popup items: sizes, looks, accelerators and the exact restore.

#include "SkinFixture.h"
#include "runtime/Colors.h"
#include "support/Pump.h"

#include <gtest/gtest.h>

#include <array>

using namespace tvx;
using namespace tvx::test;

namespace {

// The three colours differ from each other and from the white that Draw fills in first, so a
// pixel's colour tells what painted it.
constexpr COLORREF kGround = RGB(207, 203, 207);
constexpr COLORREF kText = RGB(0, 0, 0);
constexpr COLORREF kOver = RGB(0, 0, 255);

// Exercises the bar without opening a menu. A test builds a popup and converts it with
// OwnerDrawPopup; Measure and Draw then hand the bar the structures the system would send, with
// the item data read back from the menu, and the result is read from a 300 x 40 bitmap.
struct OwnerDrawTest : ::testing::Test {
    TestWindow window;
    SkinMenuBar bar;
    UniqueMemoryDC dc{CreateCompatibleDC(nullptr)};
    UniqueBitmap bitmap;
    HGDIOBJ previous = nullptr;

    void SetUp() override {
        bar.Attach(window.hwnd);
        bar.SetMenuColors(kText, kOver, kGround);
        HDC screen = GetDC(nullptr);
        // Made from the screen DC because a fresh memory DC holds a monochrome bitmap, and a
        // bitmap compatible with that would have no colours.
        bitmap.reset(CreateCompatibleBitmap(screen, 300, 40));
        ReleaseDC(nullptr, screen);
        previous = SelectObject(dc.get(), bitmap.get());
    }
    void TearDown() override {
        // The bitmap must leave the DC first, since GDI does not delete a bitmap that is still
        // selected.
        SelectObject(dc.get(), previous);
        bar.RestoreOwnerDraw();
        bar.Detach();
    }

    // Pixel width + 1 of text in the popup font, measured as the system would.
    int TextWidth(const wchar_t* text) {
        UniqueFont font = CreateFontFor(*bar.PopupFont(), dc.get());
        SelectGuard selected(dc.get(), font.get());
        RECT rect{};
        // DT_CALCRECT only measures. Without DT_NOPREFIX the "&" adds no width of its own, so
        // "打开(&O)" is measured as "打开(O)" with a line under the O.
        DrawTextW(dc.get(), text, -1, &rect, DT_CALCRECT | DT_SINGLELINE);
        return rect.right - rect.left + 1;
    }

    // Looks the item up by position, since separators and submenus have no id that would identify
    // them.
    ULONG_PTR DataOf(HMENU menu, int pos) {
        MENUITEMINFOW mii{};
        mii.cbSize = sizeof(mii);
        mii.fMask = MIIM_DATA | MIIM_ID;
        GetMenuItemInfoW(menu, static_cast<UINT>(pos), TRUE, &mii);
        return mii.dwItemData;
    }

    MEASUREITEMSTRUCT Measure(HMENU menu, int pos) {
        MEASUREITEMSTRUCT measure{};
        measure.CtlType = ODT_MENU;
        measure.itemID = GetMenuItemID(menu, pos);
        measure.itemData = DataOf(menu, pos);
        // Starts from 1 x 1, so a size the bar failed to fill in would not pass for a measured
        // one.
        measure.itemWidth = 1;
        measure.itemHeight = 1;
        bar.MeasureItem(measure);
        return measure;
    }

    // Draws item pos at (0, 0) of the test DC, 150 x 22.
    void Draw(HMENU menu, int pos) {
        const RECT all{0, 0, 300, 40};
        // The surface is white beforehand, so nothing is left from an earlier draw and a pixel in
        // the ground colour proves that the bar painted it.
        FillRect(dc.get(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        // itemState stays zero, so whether an item is checked, grayed or highlighted has to reach
        // the bar through the menu and not through this structure.
        DRAWITEMSTRUCT draw{};
        draw.CtlType = ODT_MENU;
        draw.itemID = GetMenuItemID(menu, pos);
        draw.hwndItem = reinterpret_cast<HWND>(menu);
        draw.hDC = dc.get();
        draw.rcItem = RECT{0, 0, 150, 22};
        draw.itemData = DataOf(menu, pos);
        bar.DrawItem(draw);
    }
};

TEST_F(OwnerDrawTest, ItemsOfAPopupShareTheWidestCaption) {
    HMENU popup = MakePopup({L"清除设置", L"快捷键设置..."}, 11);
    bar.OwnerDrawPopup(popup);
    // Both items must report the width of the longer caption, or the shorter one would measure too
    // narrow here.
    const int widest = std::max(TextWidth(L"清除设置"), TextWidth(L"快捷键设置..."));
    for (int pos = 0; pos < 2; ++pos) {
        const MEASUREITEMSTRUCT measure = Measure(popup, pos);
        EXPECT_EQ(static_cast<int>(measure.itemWidth), widest + 30);
        EXPECT_EQ(static_cast<int>(measure.itemHeight), bar.ItemTextHeight() + 8);
    }
    EXPECT_GT(bar.ItemTextHeight(), 8);
    DestroyMenu(popup);
}

TEST_F(OwnerDrawTest, ShortcutsSeparatorsAndAccelerators) {
    HMENU popup = CreatePopupMenu();
    AppendMenuW(popup, MF_STRING, 21, L"打开(&O)\tCtrl+O");
    AppendMenuW(popup, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(popup, MF_STRING, 22, L"退出(&x)");
    AppendMenuW(popup, MF_STRING, 23, L"结束&");
    bar.OwnerDrawPopup(popup);

    const auto& recs = bar.ItemRecords();
    // The separator has a record as well, so record indexes match menu positions. The assertion
    // protects the indexing below.
    ASSERT_EQ(recs.size(), 4u);
    EXPECT_EQ(recs[0].caption, L"打开(&O)");
    EXPECT_EQ(recs[0].shortcut, L"Ctrl+O");
    EXPECT_EQ(recs[0].accelerator, L"O");
    // The mark is written as "&x" but stored in upper case, which lets one record answer both
    // cases of the typed letter.
    EXPECT_EQ(recs[2].accelerator, L"X");
    EXPECT_EQ(recs[3].accelerator, L"") << "an \"&\" at the end marks nothing";

    const int captions = std::max({TextWidth(L"打开(&O)"), TextWidth(L"退出(&x)"), TextWidth(L"结束&")});
    // The 38 is 8 more than the 30 added in a popup without shortcuts, and matches the gap of 8
    // between the widest caption and the shortcut column.
    EXPECT_EQ(static_cast<int>(Measure(popup, 0).itemWidth), captions + TextWidth(L"Ctrl+O") + 38);
    EXPECT_EQ(Measure(popup, 1).itemHeight, 6u) << "separator";

    struct Case {
        wchar_t ch;
        LRESULT expected;
    };
    // The high word 2 is MNC_EXECUTE and the low word is the item's position. "x" therefore gives
    // 0x20002, because the separator takes position 1, and "q" matches nothing and gives 0.
    for (const Case testCase : {Case{L'o', 0x20000}, Case{L'O', 0x20000}, Case{L'x', 0x20002}, Case{L'X', 0x20002},
                         Case{L'q', 0}}) {
        EXPECT_EQ(bar.MenuCharItem(popup, testCase.ch), testCase.expected) << static_cast<char>(testCase.ch);
        // The message is sent to the window to see who answers: on a match the bar replies and the
        // window's own procedure must not log it; otherwise the count rises by one.
        const int seen = window.Count(WM_MENUCHAR);
        const LRESULT answer = SendMessageW(window.hwnd, WM_MENUCHAR, MAKEWPARAM(testCase.ch, MF_POPUP), reinterpret_cast<LPARAM>(popup));
        if (testCase.expected) {
            EXPECT_EQ(answer, testCase.expected);
        }
        EXPECT_EQ(window.Count(WM_MENUCHAR), seen + (testCase.expected ? 0 : 1)) << "no match: the window decides";
    }
    // The letter and popup are those of a matching case above; only the menu type in the high word
    // differs.
    EXPECT_EQ(SendMessageW(window.hwnd, WM_MENUCHAR, MAKEWPARAM(L'o', MF_SYSMENU), reinterpret_cast<LPARAM>(popup)) == 0x20000, false)
        << "the window menu is never looked up";
    // This menu was never converted, so the records of the first popup must not answer for it.
    HMENU other = CreatePopupMenu();
    EXPECT_EQ(bar.MenuCharItem(other, L'o'), 0) << "another popup";
    DestroyMenu(other);

    // The shortcut is drawn at 24 + caption width + 8.
    Draw(popup, 0);
    const RECT shortcutArea{24 + captions + 8, 0, 150, 22};
    // Runs from the end of this item's own caption to the shortcut column, which is placed by the
    // widest caption of the popup. The strip must stay empty even where another item's caption is
    // longer.
    const RECT captionGap{24 + TextWidth(L"打开(&O)"), 0, 24 + captions + 8, 22};
    EXPECT_TRUE(HasColor(dc.get(), shortcutArea, kText));
    const RECT gapInk = InkBox(dc.get(), captionGap, kGround);
    EXPECT_TRUE(IsRectEmpty(&gapInk));
    DestroyMenu(popup);
}

TEST_F(OwnerDrawTest, CheckGlyphsDisabledTextAndHighlight) {
    HMENU popup = CreatePopupMenu();
    AppendMenuW(popup, MF_STRING | MF_CHECKED, 31, L"单选");
    AppendMenuW(popup, MF_STRING | MF_CHECKED, 32, L"复选");
    AppendMenuW(popup, MF_STRING | MF_GRAYED, 33, L"不可用");
    AppendMenuW(popup, MF_STRING, 34, L"选中");
    AppendMenuW(popup, MF_SEPARATOR, 0, nullptr);
    MENUITEMINFOW mii{};
    mii.cbSize = sizeof(mii);
    // MIIM_FTYPE changes the type alone and leaves the caption as it was.
    mii.fMask = MIIM_FTYPE;
    mii.fType = MFT_STRING | MFT_RADIOCHECK;
    SetMenuItemInfoW(popup, 0, TRUE, &mii);
    for (UINT pos : {2u, 3u}) {  // highlighted as the menu loop marks the item under the pointer
        MENUITEMINFOW st{};
        st.cbSize = sizeof(st);
        st.fMask = MIIM_STATE;
        // SetMenuItemInfoW replaces the whole state, so it is read first; otherwise item 2 would
        // lose its grayed flag.
        GetMenuItemInfoW(popup, pos, TRUE, &st);
        st.fState |= MFS_HILITE;
        SetMenuItemInfoW(popup, pos, TRUE, &st);
    }
    bar.OwnerDrawPopup(popup);

    // The check box runs from (6, 4) to (itemHeight - 1, itemHeight - 4); what Marlett draws there
    // is compared with the two glyphs drawn the same way.
    const int itemHeight = 22;
    const RECT box{6, 4, itemHeight - 1, itemHeight - 4};
    // Builds the expected picture in the same DC and bitmap as the bar's own drawing, so both go
    // through the same text rendering. The pixels are collected row by row, in the same order as
    // in drawnBox, which makes the vectors comparable.
    auto glyphImage = [&](const wchar_t* glyph) {
        const RECT all{0, 0, 300, 40};
        UniqueBrush ground(CreateSolidBrush(kGround));
        FillRect(dc.get(), &all, ground.get());
        RECT edge = box;
        DrawEdge(dc.get(), &edge, BDR_SUNKENOUTER, BF_RECT);
        UniqueFont font = CreateFontFor(*bar.GlyphFont(), dc.get());
        SelectGuard selected(dc.get(), font.get());
        SetBkMode(dc.get(), TRANSPARENT);
        SetTextColor(dc.get(), kText);
        DrawTextW(dc.get(), glyph, -1, &edge, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        std::vector<COLORREF> px;
        for (int y = box.top; y < box.bottom; ++y)
            for (int x = box.left; x < box.right; ++x) px.push_back(GetPixel(dc.get(), x, y));
        return px;
    };
    auto drawnBox = [&](int pos) {
        Draw(popup, pos);
        std::vector<COLORREF> px;
        for (int y = box.top; y < box.bottom; ++y)
            for (int x = box.left; x < box.right; ++x) px.push_back(GetPixel(dc.get(), x, y));
        return px;
    };
    const auto radioGlyph = glyphImage(L"h"), checkGlyph = glyphImage(L"b");
    // If the two glyphs looked alike, the comparisons below could not tell a radio mark from a
    // check mark.
    ASSERT_NE(radioGlyph, checkGlyph);
    EXPECT_EQ(drawnBox(0), radioGlyph) << "a checked radio item shows \"h\"";
    EXPECT_EQ(drawnBox(1), checkGlyph) << "a checked item shows \"b\"";

    const RECT text{24, 0, 150, itemHeight};
    const RECT leftEdge{2, 0, 3, itemHeight};
    Draw(popup, 2);  // disabled and highlighted
    // Disabled text has to show both of these colours, and the kOver colour must be absent
    // although the item is also marked as highlighted.
    EXPECT_TRUE(HasColor(dc.get(), text, TranslateColor(0x80000014)));
    EXPECT_TRUE(HasColor(dc.get(), text, TranslateColor(0x80000010)));
    EXPECT_FALSE(HasColor(dc.get(), text, kOver));
    EXPECT_EQ(GetPixel(dc.get(), 2, itemHeight / 2), kGround) << "no highlight edge on a disabled item";
    // The item's rectangle ends before x 150, so ground colour here shows that the bar fills one
    // column beyond it.
    EXPECT_EQ(GetPixel(dc.get(), 150, itemHeight / 2), kGround) << "the extra column carries the background";

    Draw(popup, 3);  // highlighted: filled in the system's highlight colour, 2 pixels in
    // In an item 150 wide the fill covers x 2 to 147: both end columns are tested together with
    // their outer neighbours, 1 and 148.
    EXPECT_EQ(GetPixel(dc.get(), 2, itemHeight / 2), GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(GetPixel(dc.get(), 147, itemHeight / 2), GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(GetPixel(dc.get(), 1, itemHeight / 2), kGround);
    EXPECT_EQ(GetPixel(dc.get(), 148, itemHeight / 2), kGround);
    EXPECT_TRUE(HasColor(dc.get(), text, GetSysColor(COLOR_HIGHLIGHTTEXT)));
    EXPECT_FALSE(HasColor(dc.get(), leftEdge, kText));

    Draw(popup, 4);  // separator: a sunken double line 8 pixels in
    // For a height of 22 this is 10, so the shadow line lies at y 10 and the light line at y 11.
    // Both x 7 and x 142 must lie outside the line.
    const int top = (itemHeight - 2) / 2;
    EXPECT_EQ(GetPixel(dc.get(), 8, top), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(GetPixel(dc.get(), 8, top + 1), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(GetPixel(dc.get(), 7, top), kGround);
    EXPECT_EQ(GetPixel(dc.get(), 150 - 8, top), kGround);
    DestroyMenu(popup);
}

// An item's image (a 32-bit bitmap, as the tray menu gives its programs' icons) is blended in left
// of the caption, and comes back with the item when the loop ends.
TEST_F(OwnerDrawTest, AnItemsImageIsDrawnLeftOfItsCaptionAndPutBack) {
    HMENU popup = MakePopup({L"记事本\tAlt+1", L"无图"}, 41);
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), 16, -16, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    UniqueBitmap image(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    ASSERT_TRUE(image);
    auto* pixels = static_cast<uint32_t*>(bits);
    // Written as 0xAARRGGBB. Opaque red and all-zero pixels are both valid with premultiplied
    // alpha, the form GDI's alpha blending expects.
    for (int i = 0; i < 16 * 16; ++i) pixels[i] = (i % 16) < 8 ? 0xFFFF0000u : 0u;  // opaque red left, clear right
    MENUITEMINFOW item{};
    item.cbSize = sizeof(item);
    item.fMask = MIIM_BITMAP;
    item.hbmpItem = image.get();
    // The image is set before the conversion, because the record checked below takes it from the
    // item.
    ASSERT_TRUE(SetMenuItemInfoW(popup, 0, TRUE, &item));
    bar.OwnerDrawPopup(popup);
    EXPECT_EQ(bar.ItemRecords()[0].bitmap, image.get());
    EXPECT_EQ(bar.ItemRecords()[0].caption, L"记事本") << "the text beside the image";
    EXPECT_EQ(bar.ItemRecords()[0].shortcut, L"Alt+1");
    EXPECT_GE(static_cast<int>(Measure(popup, 0).itemHeight), 16);

    Draw(popup, 0);  // the image centred in the 24 pixels before the caption: from x 4, y 3
    // The 16-pixel image covers x 4 to 19 and y 3 to 18, since (24 - 16) / 2 is 4 and (22 - 16) /
    // 2 is 3. Its red half ends at x 11, so x 5 is red and x 16 falls in the clear half.
    EXPECT_EQ(GetPixel(dc.get(), 5, 11), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc.get(), 16, 11), kGround) << "the clear half shows the ground";
    EXPECT_TRUE(HasColor(dc.get(), RECT{24, 0, 150, 22}, kText)) << "the caption is drawn";
    // The item without an image must leave the same spot plain.
    Draw(popup, 1);
    EXPECT_EQ(GetPixel(dc.get(), 5, 11), kGround);

    bar.RestoreOwnerDraw();
    // Cleared so that the comparison can only succeed with the handle read back from the menu.
    item.hbmpItem = nullptr;
    ASSERT_TRUE(GetMenuItemInfoW(popup, 0, TRUE, &item));
    EXPECT_EQ(item.hbmpItem, image.get());
    DestroyMenu(popup);
}

// The check and radio marks come from Wine's own "Marlett": the font is really there, with a glyph
// for both marks, so the comparison above is between real glyphs and not between two fallbacks.
TEST(OwnerDrawGlyphs, CheckMarksComeFromARealMarlett) {
    SkinMenuBar bar;
    UniqueMemoryDC dc(CreateCompatibleDC(nullptr));
    UniqueFont font = CreateFontFor(*bar.GlyphFont(), dc.get());
    SelectGuard selected(dc.get(), font.get());
    wchar_t face[LF_FACESIZE] = {};
    // Reports the face the font mapper really selected, which can differ from the name that was
    // asked for.
    GetTextFaceW(dc.get(), LF_FACESIZE, face);
    EXPECT_STREQ(L"Marlett", face);
    WORD glyphs[2] = {};
    // With this flag a character the font lacks yields 0xFFFF instead of a default glyph, which is
    // what the next two checks look for.
    ASSERT_NE(GDI_ERROR, GetGlyphIndicesW(dc.get(), L"hb", 2, glyphs, GGI_MARK_NONEXISTING_GLYPHS));
    EXPECT_NE(0xFFFF, glyphs[0]) << "no radio mark";
    EXPECT_NE(0xFFFF, glyphs[1]) << "no check mark";
    EXPECT_NE(glyphs[0], glyphs[1]);
}

// Covers what a conversion could lose: caption with shortcut, separator, check and grayed state,
// radio type, the program's own item data and a submenu.
TEST_F(OwnerDrawTest, RestorePutsEveryItemBackExactly) {
    HMENU popup = CreatePopupMenu();
    HMENU sub = MakePopup({L"子甲"}, 51);
    AppendMenuW(popup, MF_STRING, 41, L"普通(&N)\tF2");
    AppendMenuW(popup, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(popup, MF_STRING | MF_CHECKED | MF_GRAYED, 42, L"已选");
    AppendMenuW(popup, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), L"更多");
    MENUITEMINFOW mii{};
    mii.cbSize = sizeof(mii);
    mii.fMask = MIIM_DATA | MIIM_FTYPE;
    mii.fType = MFT_STRING | MFT_RADIOCHECK;
    // The menu's owner may keep its own value here. The conversion needs the same field for the
    // bar's data, so the restore has to bring this one back.
    mii.dwItemData = 0xABCD;
    SetMenuItemInfoW(popup, 2, TRUE, &mii);
    const auto before = Snapshot(popup), beforeSub = Snapshot(sub);

    bar.OwnerDrawPopup(popup);
    bar.OwnerDrawPopup(sub);
    // The count stays at 4 + 1 = 5 records. Recording the popup a second time would save the
    // owner-drawn type as if it were the original, and the restore would then leave the items
    // owner-drawn.
    bar.OwnerDrawPopup(popup);  // a popup shown again in the same loop keeps its records
    EXPECT_EQ(bar.ItemRecords().size(), 5u);
    for (const ItemSnapshot& item : Snapshot(popup)) EXPECT_NE(item.type & MFT_OWNERDRAW, 0u);

    bar.RestoreOwnerDraw();
    EXPECT_EQ(Snapshot(popup), before);
    EXPECT_EQ(Snapshot(sub), beforeSub);
    EXPECT_TRUE(bar.ItemRecords().empty());
    // Destroys the submenu too, as it is still attached.
    DestroyMenu(popup);
}

// The bar is attached to this window, yet a list box's request must pass through it untouched: the
// window logs the message once and the width stays 77.
TEST_F(OwnerDrawTest, OtherControlsOwnerDrawGoesToTheWindow) {
    MEASUREITEMSTRUCT measure{};
    measure.CtlType = ODT_LISTBOX;
    measure.itemWidth = 77;
    SendMessageW(window.hwnd, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&measure));
    EXPECT_EQ(measure.itemWidth, 77u);
    EXPECT_EQ(window.Count(WM_MEASUREITEM), 1);
}

// Takes the number of live handles of each kind, so two calls can be compared as a whole.
std::array<long, static_cast<int>(HandleKind::Count)> LiveCounts() {
    std::array<long, static_cast<int>(HandleKind::Count)> counts{};
    for (int kind = 0; kind < static_cast<int>(HandleKind::Count); ++kind)
        counts[kind] = handle_count::Live(static_cast<HandleKind>(kind));
    return counts;
}

TEST(SkinLeaks, ThousandPopupConversionsAndRestores) {
    TestWindow window;
    SkinMenuBar bar;
    bar.Attach(window.hwnd);
    HMENU popup = CreatePopupMenu();
    AppendMenuW(popup, MF_STRING | MF_CHECKED, 1, L"甲(&A)\tCtrl+A");
    AppendMenuW(popup, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(popup, MF_STRING | MF_GRAYED, 2, L"乙");
    const auto menuBefore = Snapshot(popup);
    // No bitmap is selected, so the drawing leaves no usable picture; this test is only about
    // handles and the menu's contents.
    UniqueMemoryDC dc(CreateCompatibleDC(nullptr));
    bar.OwnerDrawPopup(popup);  // the bar's drawing surface is made once and kept
    bar.RestoreOwnerDraw();
    // The baseline already includes the window, the DC and what the first conversion created, so
    // anything above it afterwards was left behind by the loop.
    const auto before = LiveCounts();
    for (int cycle = 0; cycle < 1000; ++cycle) {
        bar.OwnerDrawPopup(popup);
        for (int pos = 0; pos < 3; ++pos) {
            MENUITEMINFOW mii{};
            mii.cbSize = sizeof(mii);
            mii.fMask = MIIM_DATA;
            // The data is read again in every cycle, because each restore ends the records that
            // the previous values belonged to.
            GetMenuItemInfoW(popup, static_cast<UINT>(pos), TRUE, &mii);
            MEASUREITEMSTRUCT measure{};
            measure.CtlType = ODT_MENU;
            measure.itemID = GetMenuItemID(popup, pos);
            measure.itemData = mii.dwItemData;
            bar.MeasureItem(measure);
            DRAWITEMSTRUCT draw{};
            draw.CtlType = ODT_MENU;
            draw.itemID = measure.itemID;
            draw.hwndItem = reinterpret_cast<HWND>(popup);
            draw.hDC = dc.get();
            draw.rcItem = RECT{0, 0, 120, 20};
            draw.itemData = mii.dwItemData;
            bar.DrawItem(draw);
        }
        bar.RestoreOwnerDraw();
    }
    // Compared before Detach, while everything counted in the baseline is still held. One handle
    // lost per cycle would show as a difference of 1000.
    EXPECT_EQ(LiveCounts(), before);
    EXPECT_EQ(Snapshot(popup), menuBefore);
    bar.Detach();
    DestroyMenu(popup);
}

}  // namespace
