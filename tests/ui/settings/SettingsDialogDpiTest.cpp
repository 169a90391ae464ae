// The settings dialog and the launch options dialog at the DPI of the display they run on: every
// control at its 96-DPI place scaled, fonts made for the DPI, texts that fit their controls in
// those fonts, and WM_DPICHANGED, which lays a dialog out again in place and keeps what it shows.
//
// The normal run is at 96 DPI; ctest runs these suites again at 120, 144 and 192 DPI in a prefix of
// their own (ui_settings_dpi120 and the like: scripts/wine-run.sh --dpi), which sets TVX_TEST_DPI.

#include "hotkeys/KeyName.h"
#include "runtime/Dpi.h"
#include "skin/CaptionPainter.h"
#include "support/DpiChecks.h"
#include "support/GdiObjects.h"
#include "ui/settings/ConflictMarks.h"
#include "ui/settings/LaunchOptionsLayout.h"
#include "ui/settings/SettingsDialogFixture.h"
#include "ui/settings/SettingsDialogLayout.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace tvx {
namespace {

using namespace test;
using namespace settings_ids;
using namespace settings_layout;

// A control's rectangle in its parent's client area.
RECT PlaceIn(HWND control) {
    RECT r{};
    ::GetWindowRect(control, &r);
    ::MapWindowPoints(nullptr, ::GetParent(control), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

HFONT FontOf(HWND control) { return reinterpret_cast<HFONT>(::SendMessageW(control, WM_GETFONT, 0, 0)); }

LONG FontHeight(HWND control) {
    LOGFONTW lf{};
    ::GetObjectW(FontOf(control), sizeof(lf), &lf);
    return lf.lfHeight;
}

SIZE Extent(HFONT font, const std::wstring& text) {
    HDC dc = ::GetDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, font);
    SIZE size{};
    ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    ::SelectObject(dc, old);
    ::ReleaseDC(nullptr, dc);
    return size;
}

// The width of the image a button shows from its image list; 0 for none.
int ButtonImageSize(HWND button) {
    BUTTON_IMAGELIST image{};
    int width = 0, height = 0;
    if (!Button_GetImageList(button, &image) || !image.himl || !::ImageList_GetIconSize(image.himl, &width, &height))
        return 0;
    return width;
}

std::wstring ClassOf(HWND control) {
    wchar_t name[64] = {};
    ::GetClassNameW(control, name, 64);
    return name;
}

// Whether text in the control's own font fits the control at dpi. A label needs the text's width;
// a check box also its box and the gap after it; a push button an edge of 3 pixels (at 96 DPI) on
// each side and the image beside the text (imageSize).
::testing::AssertionResult TextFits(HWND control, const std::wstring& text, int dpi, int imageSize = 0) {
    const SIZE size = Extent(FontOf(control), text);
    RECT r{};
    ::GetClientRect(control, &r);
    int reserve = 0;
    if (ClassOf(control) == WC_BUTTONW) {
        const LONG type = ::GetWindowLongW(control, GWL_STYLE) & BS_TYPEMASK;
        reserve = type == BS_AUTOCHECKBOX || type == BS_CHECKBOX ? Scale(13 + 4 + 2, dpi) : Scale(2 * 3, dpi) + imageSize;
    }
    if (size.cx + reserve <= r.right && size.cy <= r.bottom) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "\"" << ::testing::PrintToString(text) << "\" needs " << size.cx << "+"
                                         << reserve << " x " << size.cy << " in " << r.right << " x " << r.bottom;
}

// Where each control of the settings dialog sits at 96 DPI, in its parent's client area; a list
// by its selection field, its open list reaching down to openBottom.
struct Expected {
    int id;
    RECT rect;
    int openBottom = 0;
};

void AddList(std::vector<Expected>& all, int id, const RECT& rect) {
    all.push_back({id, RECT{rect.left, rect.top, rect.right, rect.top + kListFieldHeight}, rect.bottom});
}

std::vector<Expected> SettingsPlaces96() {
    std::vector<Expected> all{{kTab, TabStrip()}, {kApply, ApplyButton()}};
    for (int p = 0; p < kPageCount; ++p) all.push_back({PageId(p), PageArea()});
    const GeneralPageLayout general = GeneralPage();
    all.push_back({kShowModeLead, general.showModeLead});
    AddList(all, kShowMode, general.showMode);
    all.push_back({kShowModeTail, general.showModeTail});
    all.push_back({kAskBeforeLaunch, general.askBeforeLaunch});
    all.push_back({kFullScreenYield, general.fullScreenYield});
    all.push_back({kWebAddressLabel, general.webAddressLabel});
    all.push_back({kWebAddress, general.webAddress});
    for (int f = 0; f < kFixedCount; ++f) {
        const FixedRowLayout row = FixedRow(f);
        all.push_back({FixedEnableId(f), row.enable});
        AddList(all, FixedModifierId(f), row.modifier);
        all.push_back({FixedPlusId(f), row.plus});
        all.push_back({FixedKeyId(f), row.key});
        all.push_back({FixedKeyNameId(f), row.keyName});
        all.push_back({FixedMarkId(f), row.mark});
    }
    for (int page : {kFirstSlotPage, kSecondSlotPage})
        for (int r = 0; r < kRowsPerSlotPage; ++r) {
            const int n = SlotOnRow(page, r);
            const SlotRowLayout row = SlotRow(r);
            all.push_back({SlotEnableId(n), row.enable});
            AddList(all, SlotModifierId(n), row.modifier);
            for (const auto& [id, rect] : {std::pair{SlotPlusId(n), row.plus}, {SlotKeyId(n), row.key},
                                           {SlotIconId(n), row.icon}, {SlotPathId(n), row.path}, {SlotBrowseId(n), row.browse},
                                           {SlotOptionsId(n), row.options}, {SlotMarkId(n), row.mark}})
                all.push_back({id, rect});
        }
    return all;
}

// The DPI this run is for: the display's, which the run asked for when it says so.
int DpiOfTheRun(HWND window) {
    const int dpi = DpiForWindow(window);
    if (const char* asked = std::getenv("TVX_TEST_DPI")) {
        EXPECT_EQ(std::atoi(asked), dpi) << "the display is not at the DPI this run is for";
    }
    return dpi;
}

class SettingsDialogAtDpi : public OpenedSettingsDialog {
protected:
    void OpenAtDpi() {
        ASSERT_NE(nullptr, Open());
        dialog = SettingsDialog::Current()->hwnd();
        dpi = DpiOfTheRun(dialog);
        EXPECT_EQ(dpi, SettingsDialog::Current()->dpi());
    }

    // Every control of the dialog where its 96-DPI place scaled to at puts it, within 2 pixels, a
    // list's open list included; the client area likewise; every control in the dialog's font at.
    void ExpectLaidOutAt(int at) {
        for (const Expected& e : SettingsPlaces96()) {
            HWND control = C(e.id);
            ASSERT_NE(nullptr, control) << e.id;
            EXPECT_TRUE(Near(PlaceIn(control), Scale(e.rect, at), 2)) << "control " << e.id << " at " << at;
            if (e.openBottom) {
                // Field and open list together; Wine leaves out the field's height from what the
                // list was given, so one field's height is allowed for.
                RECT open{};
                ::SendMessageW(control, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&open));
                EXPECT_NEAR(Scale(e.openBottom - e.rect.top, at), open.bottom - open.top, Scale(kListFieldHeight, at) + 2)
                    << "list " << e.id;
            }
            if (e.id != kApply && ClassOf(control) != kSettingsPageClass && SlotWithId(SlotIconId, e.id) < 0) {
                EXPECT_EQ(-::MulDiv(12, at, 72), FontHeight(control)) << "control " << e.id << " at " << at;
            }
        }
        EXPECT_EQ(-::MulDiv(12, at, 72), FontHeight(C(kApply)));
        RECT client{};
        ::GetClientRect(dialog, &client);
        EXPECT_NEAR(Scale(kClientWidth, at), client.right, 2);
        EXPECT_NEAR(Scale(kClientHeight, at), client.bottom, 2);
        // The pages fill the strip's display area, whose border Wine keeps at its 96-DPI width.
        RECT area{}, both{};
        ::GetClientRect(C(kTab), &area);
        TabCtrl_AdjustRect(C(kTab), FALSE, &area);
        ::MapWindowPoints(C(kTab), dialog, reinterpret_cast<POINT*>(&area), 2);
        const RECT page = PlaceIn(C(PageId(0)));
        EXPECT_TRUE(::IntersectRect(&both, &area, &page) && ::EqualRect(&both, &page)) << "a page spills out of the strip";
        EXPECT_TRUE(Near(area, page, Scale(2, at))) << "the strip's display area at " << at;
    }

    HWND dialog = nullptr;
    int dpi = kBaseDpi;
};

TEST_F(SettingsDialogAtDpi, EveryControlSitsAtIts96DpiPlaceScaledInTheDialogsFontForTheDpi) {
    OpenAtDpi();
    ExpectLaidOutAt(dpi);
    HWND tips = SettingsDialog::Current()->markTips();
    EXPECT_EQ(Scale(kTipMaxWidth, dpi), ::SendMessageW(tips, TTM_GETMAXTIPWIDTH, 0, 0));
    EXPECT_EQ(-::MulDiv(12, dpi, 72), FontHeight(tips));
    EXPECT_EQ(Scale(kApplyIconSize, dpi), ButtonImageSize(C(kApply)));
    EXPECT_EQ(SystemMetricForDpi(SM_CXSMICON, dpi),
              IconSize(reinterpret_cast<HICON>(::SendMessageW(dialog, WM_GETICON, ICON_SMALL, 0))));
    EXPECT_NEAR(Scale(48, dpi), SettingsDialog::Current()->skin()->Metrics().captionHeight, 2);
}

// Every label, check box and button with the longest text it shows: the options button with
// options set, a mark with the longest mark.
TEST_F(SettingsDialogAtDpi, EveryTextFitsItsControlInTheControlsOwnFont) {
    OpenAtDpi();
    const std::wstring longestMark = kTakenMark;
    for (const wchar_t* mark : {kDuplicateMark, kBareKeyMark})
        ASSERT_LE(Extent(FontOf(C(SlotMarkId(0))), mark).cx, Extent(FontOf(C(SlotMarkId(0))), longestMark).cx);
    for (const Expected& e : SettingsPlaces96()) {
        HWND control = C(e.id);
        const std::wstring cls = ClassOf(control);
        if ((cls != WC_STATICW && cls != WC_BUTTONW) || SlotWithId(SlotIconId, e.id) >= 0) continue;
        std::wstring text = Text(control);
        if (SlotWithId(SlotMarkId, e.id) >= 0 || FixedWithId(FixedMarkId, e.id) >= 0) text = longestMark;
        if (SlotWithId(SlotOptionsId, e.id) >= 0) text = kOptionsButtonSet;
        // A fixed row's key name with the longest name there is (the suspend row shows none yet).
        if (FixedWithId(FixedKeyNameId, e.id) >= 0) text = KeyName(VK_BACK);
        EXPECT_FALSE(text.empty()) << e.id;
        EXPECT_TRUE(TextFits(control, text, dpi, e.id == kApply ? Scale(kApplyIconSize, dpi) : 0)) << "control " << e.id;
    }
    // The ones most likely to be cut, by name.
    EXPECT_EQ(L"设置完毕", Text(C(kApply)));
    EXPECT_EQ(L"(1)由快捷键启动的程序以:", Text(C(kShowModeLead)));
    EXPECT_EQ(L"全屏程序在前台时暂不响应快捷键", Text(C(kFullScreenYield)));
    EXPECT_EQ(L"20", Text(C(SlotEnableId(19))));
    EXPECT_EQ(L"(4).暂停/恢复热键", Text(C(FixedEnableId(kSuspendHotkey))));
}

// The "+" between a modifier list and a key box, in the dialog's font at every DPI and as strong as
// its text: a cross as wide as the font's plus, of whole pixels in the text's colour (none grey), its
// strokes thicker as the DPI grows.
TEST_F(SettingsDialogAtDpi, ThePlusSignsHaveTheDialogsFontAndFullStrength) {
    OpenAtDpi();
    const COLORREF ink = ::GetSysColor(COLOR_BTNTEXT), paper = ::GetSysColor(COLOR_BTNFACE);
    for (int id : {SlotPlusId(0), FixedPlusId(0)}) {
        SCOPED_TRACE(id);
        HWND plus = C(id);
        EXPECT_EQ(-::MulDiv(12, dpi, 72), FontHeight(plus));
        EXPECT_EQ(L"+", Text(plus));
        RECT r{};
        ::GetClientRect(plus, &r);
        HDC screen = ::GetDC(nullptr);
        HDC dc = ::CreateCompatibleDC(screen);
        HBITMAP bitmap = ::CreateCompatibleBitmap(screen, r.right, r.bottom);
        ::ReleaseDC(nullptr, screen);
        HGDIOBJ old = ::SelectObject(dc, bitmap);
        DRAWITEMSTRUCT item{ODT_STATIC, static_cast<UINT>(id), 0, ODA_DRAWENTIRE, 0, plus, dc, r, 0};
        ::SendMessageW(::GetParent(plus), WM_DRAWITEM, id, reinterpret_cast<LPARAM>(&item));
        int widest = 0, strokeRows = 0, grey = 0;
        for (int y = 0; y < r.bottom; ++y) {
            int run = 0;
            for (int x = 0; x < r.right; ++x) {
                const COLORREF c = ::GetPixel(dc, x, y);
                if (c != ink && c != paper) ++grey;
                run += c == ink ? 1 : 0;
            }
            widest = std::max(widest, run);
            if (run > 0 && run == widest && run > r.right / 3) ++strokeRows;
        }
        HFONT font = FontOf(plus);
        HGDIOBJ oldFont = ::SelectObject(dc, font);
        GLYPHMETRICS glyph{};
        const MAT2 identity{{0, 1}, {0, 0}, {0, 0}, {0, 1}};
        ASSERT_NE(GDI_ERROR, ::GetGlyphOutlineW(dc, L'+', GGO_METRICS, &glyph, 0, nullptr, &identity));
        ::SelectObject(dc, oldFont);
        ::SelectObject(dc, old);
        ::DeleteObject(bitmap);
        ::DeleteDC(dc);
        EXPECT_EQ(0, grey);
        EXPECT_NEAR(static_cast<int>(glyph.gmBlackBoxX), widest, 1);
        EXPECT_GE(strokeRows, dpi / kBaseDpi);
    }
}

// A row's icon is the small icon of the dialog's DPI, and of the new one after a change.
TEST_F(SettingsDialogAtDpi, RowIconsHaveTheSmallIconSizeOfTheDpiAndFollowAChange) {
    wchar_t program[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, program, MAX_PATH);
    scratch.store().SaveValue(keys::SlotPath(0), program);
    OpenAtDpi();
    auto iconWidth = [&] {
        return IconSize(reinterpret_cast<HICON>(::SendMessageW(C(SlotIconId(0)), STM_GETICON, 0, 0)));
    };
    const int size = SystemMetricForDpi(SM_CXSMICON, dpi);
    EXPECT_TRUE(PumpUntil([&] { return iconWidth() == size; }, 10000)) << iconWidth() << " for " << size;
    RECT place{};
    ::GetWindowRect(dialog, &place);
    const int next = dpi == 144 ? 192 : 144;
    ::SendMessageW(dialog, WM_DPICHANGED, MAKEWPARAM(next, next), reinterpret_cast<LPARAM>(&place));
    const int nextSize = SystemMetricForDpi(SM_CXSMICON, next);
    EXPECT_TRUE(PumpUntil([&] { return iconWidth() == nextSize; }, 10000)) << iconWidth() << " for " << nextSize;
    RECT r{};
    ::GetClientRect(C(SlotIconId(0)), &r);
    EXPECT_LE(nextSize, r.right);
    EXPECT_LE(nextSize, r.bottom);
}

// WM_DPICHANGED as the system sends it when the dialog moves to a monitor of another scale: the
// window takes the suggested rectangle, every control its place and font at the new DPI, the skin
// its measurements; what the controls hold, the page shown and the focus stay. Back at the first
// DPI, every font, bitmap and icon made meanwhile is gone again.
TEST_F(SettingsDialogAtDpi, DpiChangedLaysTheDialogOutAgainInTheSuggestedRectangleKeepingItsValues) {
    OpenAtDpi();
    // Two slots with one combination (each marked as a duplicate), a path, a fixed hotkey, the
    // address, a list choice, the second page shown and the focus in a path box.
    for (int n : {0, 1}) {
        Click(SlotEnableId(n));
        Choose(SlotModifierId(n), 4);
        Key(SlotKeyId(n), 'K');
    }
    ::SetWindowTextW(C(SlotPathId(1)), L"C:\\程序\\路径.exe");
    Click(FixedEnableId(2));
    ::SetWindowTextW(C(kWebAddress), L"http://example.invalid/");
    Choose(kShowMode, 2);
    TabCtrl_SetCurFocus(C(kTab), kFirstSlotPage);
    ::SetFocus(C(SlotPathId(1)));
    const DialogValues before = SettingsDialog::Current()->Gather();
    ASSERT_EQ(kDuplicateMark, Text(C(SlotMarkId(0))));
    ASSERT_TRUE(::IsWindowVisible(C(PageId(kFirstSlotPage))));
    const long gdiAtStart = handle_count::Live(HandleKind::GdiObject);
    const long iconsAtStart = handle_count::Live(HandleKind::Icon);
    RECT first{};
    ::GetWindowRect(dialog, &first);

    const int next = dpi == 144 ? 192 : 144;
    const RECT suggested{first.left + 7, first.top + 5, first.left + 7 + ::MulDiv(first.right - first.left, next, dpi),
                         first.top + 5 + ::MulDiv(first.bottom - first.top, next, dpi)};
    ::SendMessageW(dialog, WM_DPICHANGED, MAKEWPARAM(next, next), reinterpret_cast<LPARAM>(&suggested));
    PumpFor(50);

    RECT now{};
    ::GetWindowRect(dialog, &now);
    EXPECT_TRUE(::EqualRect(&now, &suggested)) << Show(now) << " for " << Show(suggested);
    EXPECT_EQ(next, SettingsDialog::Current()->dpi());
    EXPECT_EQ(next, SettingsDialog::Current()->skin()->Metrics().dpi);
    ExpectLaidOutAt(next);
    EXPECT_EQ(Scale(kTipMaxWidth, next), ::SendMessageW(SettingsDialog::Current()->markTips(), TTM_GETMAXTIPWIDTH, 0, 0));
    EXPECT_EQ(Scale(kApplyIconSize, next), ButtonImageSize(C(kApply)));
    EXPECT_TRUE(SettingsDialog::Current()->Gather() == before) << "the values changed";
    EXPECT_EQ(kDuplicateMark, Text(C(SlotMarkId(0))));
    EXPECT_EQ(kDuplicateMark, Text(C(SlotMarkId(1))));
    EXPECT_TRUE(::IsWindowVisible(C(PageId(kFirstSlotPage))));
    EXPECT_FALSE(::IsWindowVisible(C(PageId(kGeneralPage))));
    EXPECT_EQ(kFirstSlotPage, TabCtrl_GetCurSel(C(kTab)));
    EXPECT_EQ(C(SlotPathId(1)), ::GetFocus());
    EXPECT_TRUE(Enabled(SlotPathId(1)));
    EXPECT_FALSE(Enabled(SlotPathId(2)));

    ::SendMessageW(dialog, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&first));
    PumpFor(50);
    ::GetWindowRect(dialog, &now);
    EXPECT_TRUE(::EqualRect(&now, &first));
    ExpectLaidOutAt(dpi);
    EXPECT_TRUE(SettingsDialog::Current()->Gather() == before);
    EXPECT_EQ(gdiAtStart, handle_count::Live(HandleKind::GdiObject)) << "fonts or bitmaps of the other DPI stayed";
    EXPECT_EQ(iconsAtStart, handle_count::Live(HandleKind::Icon)) << "icons of the other DPI stayed";
}

// A dialog moved back and forth between two monitors of different scale: after the first change, no
// further change leaves a GDI object behind, whoever made it (the program or a control of the
// system's), and closing the dialog gives back everything it held.
class DpiChangesOfAnOpenDialog : public OpenedSettingsDialog {
protected:
    // Sends more changes of DPI after the first; the count of GDI objects after the first and after the last.
    static std::pair<long, long> GdiAfterDpiChanges(HWND dialog, int more = 100) {
        RECT place{};
        ::GetWindowRect(dialog, &place);
        auto change = [&](int to) {
            ::SendMessageW(dialog, WM_DPICHANGED, MAKEWPARAM(to, to), reinterpret_cast<LPARAM>(&place));
            PumpFor(5);
        };
        change(144);
        const long afterFirst = GdiObjectsInProcess();
        for (int i = 0; i < more; ++i) change(i % 2 ? 144 : 96);
        return {afterFirst, GdiObjectsInProcess()};
    }
    // What the system makes once per process (caches of its controls and icons) is made before counting.
    void SetUp() override {
        OpenedSettingsDialog::SetUp();
        SlotEnabled[2] = true;
        Open();
        ASSERT_TRUE(RunInSlotOptions(C(SlotOptionsId(2)), [](HWND d) {
            GdiAfterDpiChanges(d, 2);
            ::EndDialog(d, IDCANCEL);
        }));
        GdiAfterDpiChanges(SettingsDialog::Current()->hwnd(), 2);
        CloseSettingsDialog();
        PumpFor(20);
    }
};

TEST_F(DpiChangesOfAnOpenDialog, LoseNoGdiObjectInTheSettingsDialog) {
    const long beforeOpen = GdiObjectsInProcess();
    Open();
    const auto [afterFirst, afterLast] = GdiAfterDpiChanges(SettingsDialog::Current()->hwnd());
    EXPECT_EQ(afterFirst, afterLast);
    CloseSettingsDialog();
    PumpFor(20);
    EXPECT_EQ(beforeOpen, GdiObjectsInProcess());
}

TEST_F(DpiChangesOfAnOpenDialog, LoseNoGdiObjectInTheOptionsDialog) {
    Open();
    const long beforeOpen = GdiObjectsInProcess();
    std::pair<long, long> counts;
    ASSERT_TRUE(RunInSlotOptions(C(SlotOptionsId(2)), [&counts](HWND d) {
        counts = GdiAfterDpiChanges(d);
        ::EndDialog(d, IDCANCEL);
    }));
    PumpFor(20);
    EXPECT_EQ(counts.first, counts.second);
    EXPECT_EQ(beforeOpen, GdiObjectsInProcess());
}

// The options dialog, run over the settings dialog: its controls at their places scaled, its texts
// fitting, no two controls over each other; and a change of DPI that keeps what it holds.
class LaunchOptionsDialogAtDpi : public SettingsDialogAtDpi {
protected:
    static void ExpectLaidOutAt(HWND d, int at) {
        RECT client{};
        ::GetClientRect(d, &client);
        EXPECT_NEAR(Scale(options_layout::kClientWidth, at), client.right, 2);
        EXPECT_NEAR(Scale(options_layout::kClientHeight, at), client.bottom, 2);
        for (int id : kIds) {
            HWND control = ::GetDlgItem(d, id);
            ASSERT_NE(nullptr, control) << id;
            EXPECT_TRUE(Near(PlaceIn(control), Scale(options_layout::PlaceOf(id), at), 2)) << "control " << id;
            EXPECT_EQ(-::MulDiv(12, at, 72), FontHeight(control)) << "control " << id;
        }
    }
    static constexpr int kIds[] = {options_ids::kArgsLabel, options_ids::kArgs,   options_ids::kStartInLabel,
                                   options_ids::kStartIn,   options_ids::kBrowse, options_ids::kRunAs,
                                   options_ids::kActivate,  options_ids::kMinimize, IDOK,             IDCANCEL};
};

TEST_F(LaunchOptionsDialogAtDpi, ControlsSitAtTheirPlacesScaledTextsFitAndADpiChangeKeepsWhatTheyHold) {
    SlotEnabled[2] = true;
    OpenAtDpi();
    const int at = dpi;
    ASSERT_TRUE(RunInSlotOptions(C(SlotOptionsId(2)), [at](HWND d) {
        ExpectLaidOutAt(d, at);
        std::vector<RECT> seen;
        for (int id : kIds) {
            HWND control = ::GetDlgItem(d, id);
            const std::wstring cls = ClassOf(control);
            if (cls == WC_STATICW || cls == WC_BUTTONW) {
                EXPECT_TRUE(TextFits(control, Text(control), at)) << "control " << id;
            }
            const RECT r = PlaceIn(control);
            for (const RECT& other : seen) {
                RECT both{};
                EXPECT_FALSE(::IntersectRect(&both, &r, &other)) << "control " << id << " overlaps another";
            }
            seen.push_back(r);
        }
        EXPECT_EQ(L"起始位置:", Text(::GetDlgItem(d, options_ids::kStartInLabel)));
        EXPECT_EQ(kMinimizeText, Text(::GetDlgItem(d, options_ids::kMinimize)));

        ::SetWindowTextW(::GetDlgItem(d, options_ids::kArgs), L"--参数 1");
        ::SendMessageW(::GetDlgItem(d, options_ids::kRunAs), BM_CLICK, 0, 0);
        ::SetFocus(::GetDlgItem(d, options_ids::kStartIn));
        RECT first{};
        ::GetWindowRect(d, &first);
        const int next = at == 144 ? 192 : 144;
        const RECT suggested{first.left, first.top, first.left + ::MulDiv(first.right - first.left, next, at),
                             first.top + ::MulDiv(first.bottom - first.top, next, at)};
        ::SendMessageW(d, WM_DPICHANGED, MAKEWPARAM(next, next), reinterpret_cast<LPARAM>(&suggested));
        RECT now{};
        ::GetWindowRect(d, &now);
        EXPECT_TRUE(::EqualRect(&now, &suggested)) << Show(now) << " for " << Show(suggested);
        ExpectLaidOutAt(d, next);
        EXPECT_EQ(L"--参数 1", Text(::GetDlgItem(d, options_ids::kArgs)));
        EXPECT_EQ(BST_CHECKED, ::SendMessageW(::GetDlgItem(d, options_ids::kRunAs), BM_GETCHECK, 0, 0));
        EXPECT_EQ(::GetDlgItem(d, options_ids::kStartIn), ::GetFocus());
        ::EndDialog(d, IDCANCEL);
    }));
}

}  // namespace
}  // namespace tvx
