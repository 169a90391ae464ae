// AttachSkin: the skin both forms wear, its values, the frame margins it makes, and the popups a
// skinned form shows itself.

#include "SkinFixture.h"
#include "runtime/Handles.h"
#include "skin/AttachSkin.h"
#include "skin/CaptionPainter.h"
#include "skin/SkinMenuBar.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <memory>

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
