// AttachSkin: the skin both forms wear, its values, the frame margins it makes, and the popups a
// skinned form shows itself.

#include "SkinFixture.h"
#include "app/ResourceIds.h"
#include "runtime/Dpi.h"
#include "runtime/FontObject.h"
#include "runtime/Handles.h"
#include "runtime/Picture.h"
#include "skin/AttachSkin.h"
#include "skin/CaptionPainter.h"
#include "skin/SkinMenuBar.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace tvx {
namespace {

using test::SkinnedWindow;

constexpr DWORD kSysMenuOnly = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;

TEST(SkinAttachment, SetsTheSkinValuesAndTheFrameMargins) {
    COLORREF back = 0;
    auto painter = std::make_unique<CaptionPainter>();
    HWND hwnd = CreateWindowExW(0, L"STATIC", L"t", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, 100, 100, 400, 300,
                                nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    AttachSkin(hwnd, *painter, [&](COLORREF color) { back = color; });
    EXPECT_EQ(0x00FFFFFFu, painter->ActiveCaptionColor());
    EXPECT_EQ(0x00C0C0C0u, painter->InactiveCaptionColor());
    EXPECT_EQ(0u, painter->ActiveMenuColor());
    EXPECT_EQ(0u, painter->ActiveMenuColorOver());
    EXPECT_EQ(0x00CFCBCFu, painter->MenuBackgroundColor());
    EXPECT_EQ(L"宋体", painter->CaptionFont()->Name);
    EXPECT_EQ(9.0, painter->CaptionFont()->Size);
    EXPECT_EQ(L"宋体", painter->MenuFont()->Name);
    EXPECT_EQ(painter->MenuFont(), painter->MenuBar()->PopupFont()) << "the menu bar shares the menu font";
    EXPECT_EQ(0x00CFCBCFu, back);
    EXPECT_EQ(48, painter->Metrics().captionHeight);
    EXPECT_EQ(10, painter->Metrics().borderTile);

    // The client area starts 48 below the top and 10 in from the other edges.
    RECT wr{}, cr{};
    GetWindowRect(hwnd, &wr);
    GetClientRect(hwnd, &cr);
    MapWindowPoints(hwnd, nullptr, reinterpret_cast<POINT*>(&cr), 2);
    EXPECT_EQ(wr.left + 10, cr.left);
    EXPECT_EQ(wr.top + 48, cr.top);
    EXPECT_EQ(wr.right - 10, cr.right);
    EXPECT_EQ(wr.bottom - 10, cr.bottom);
    painter.reset();
    DestroyWindow(hwnd);
}

// The caption's and the menu's font are made from a LOGFONTW that holds "宋体" as written, whatever
// the ANSI code page: ctest's skin_cp1252 runs this under code page 1252 (LANG=en_US.UTF-8), where
// the name through the code page was "??".
TEST(SkinAttachment, TheCaptionAndMenuFontsKeepTheirChineseFaceUnderAnyCodePage) {
    if (const char* lang = std::getenv("TVX_TEST_LANG"); lang && std::string(lang).rfind("en_US", 0) == 0) {
        ASSERT_EQ(1252u, ::GetACP()) << "the run was meant for code page 1252";
    }
    auto painter = std::make_unique<CaptionPainter>();
    HWND hwnd = CreateWindowExW(0, L"STATIC", L"t", kSysMenuOnly, 100, 100, 400, 300, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
    AttachSkin(hwnd, *painter);
    for (const FontObjectRef& font : {painter->CaptionFont(), painter->MenuFont()}) {
        const LOGFONTW wanted = FontToLogFontForDpi(*font, DpiForWindow(hwnd));
        EXPECT_STREQ(L"宋体", wanted.lfFaceName) << "code page " << ::GetACP();
        UniqueFont made = CreateFontFrom(wanted);
        LOGFONTW back{};
        ASSERT_NE(0, ::GetObjectW(made.get(), sizeof(back), &back));
        EXPECT_STREQ(L"宋体", back.lfFaceName) << "code page " << ::GetACP();
    }
    painter.reset();
    DestroyWindow(hwnd);
}

// The pixels of a bitmap, top-down, 0x00RRGGBB.
std::vector<uint32_t> PixelsOf(HBITMAP bitmap, SIZE size) {
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = size.cx;
    bi.bmiHeader.biHeight = -size.cy;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    std::vector<uint32_t> bits(static_cast<size_t>(size.cx) * size.cy);
    UniqueMemoryDC dc(CreateCompatibleDC(nullptr));
    GetDIBits(dc.get(), bitmap, 0, size.cy, bits.data(), &bi, DIB_RGB_COLORS);
    for (uint32_t& v : bits) v &= 0xFFFFFF;
    return bits;
}

// The art for a DPI has the sizes of the table for that DPI: the caption as high as the caption
// strip, the border seven whole tiles. At 150 and 200 percent it is the art drawn for that scale,
// unchanged; in between it is that art stretched down.
TEST(SkinAttachment, TheArtForEveryDpiHasTheSizesOfItsTable) {
    const struct {
        int dpi, artId;  // artId: the caption resource loaded unchanged, 0 when stretched
    } cases[] = {{96, IDB_TVX_CAPTION}, {120, 0}, {144, IDB_TVX_CAPTION_150}, {168, 0}, {192, IDB_TVX_CAPTION_200}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dpi);
        const SkinMetrics m = SkinMetricsForDpi(c.dpi);
        const SkinPictures art = LoadSkinPictures(c.dpi);
        const SIZE caption = art.caption.Size(), border = art.border.Size();
        EXPECT_EQ(m.captionHeight, caption.cy);
        EXPECT_EQ(::MulDiv(641, c.dpi, 96), caption.cx);
        EXPECT_LE(m.buttonStripX + 4 * m.buttonWidth, caption.cx) << "the button images lie inside the bitmap";
        EXPECT_LE(m.inactiveOffset + m.rightPieceX + m.rightPieceWidth, caption.cx + 1) << "so does the inactive strip";
        EXPECT_EQ(7 * m.borderTile, border.cx);
        EXPECT_EQ(m.borderTile, border.cy);
        if (c.artId) {
            const Picture drawn = Picture::FromResource(c.artId);
            EXPECT_EQ(PixelsOf(drawn.Handle(), drawn.Size()), PixelsOf(art.caption.Handle(), caption));
        }
    }
}

TEST(SkinAttachment, PopupsShownByTheFormAreOwnerDrawnUntilTheMenuLoopEnds) {
    SkinnedWindow window(kSysMenuOnly, 300);
    UniqueMenu popup(CreatePopupMenu());
    AppendMenuW(popup.get(), MF_STRING, 101, L"设置自启动");
    AppendMenuW(popup.get(), MF_SEPARATOR, 0, nullptr);
    AppendMenuW(popup.get(), MF_STRING, 102, L"退出程序");
    auto ownerDrawn = [&] {
        int count = 0;
        for (int position = 0; position < GetMenuItemCount(popup.get()); ++position) {
            MENUITEMINFOW mii{};
            mii.cbSize = sizeof(mii);
            mii.fMask = MIIM_FTYPE;
            GetMenuItemInfoW(popup.get(), position, TRUE, &mii);
            count += (mii.fType & MFT_OWNERDRAW) ? 1 : 0;
        }
        return count;
    };
    // As the system sends them around a popup the form shows from its own window.
    SendMessageW(window.hwnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup.get()), 0);
    EXPECT_EQ(3, ownerDrawn());
    SendMessageW(window.hwnd, WM_EXITMENULOOP, TRUE, 0);
    EXPECT_EQ(0, ownerDrawn());
    wchar_t text[32] = {};
    GetMenuStringW(popup.get(), 2, text, 32, MF_BYPOSITION);
    EXPECT_STREQ(L"退出程序", text);
}

}  // namespace
}  // namespace tvx
