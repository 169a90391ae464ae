// The primary mouse button with the buttons swapped or not. Wine does not swap injected input
// (SwapMouseButton sets SM_SWAPBUTTON, yet a LEFTDOWN still reads as VK_LBUTTON), so the swap comes
// through the seam, and the physical right button is pressed by SendInput as a left-handed user's
// primary button would be.

#include "runtime/PointerButtons.h"
#include "runtime/ScopeExit.h"
#include "support/Pump.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace tvx {
namespace {

int Swapped() { return 1; }
int NotSwapped() { return 0; }

// A window that takes the right button's messages itself: no context menu opens under the test.
LRESULT CALLBACK SwallowingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
        case WM_NCRBUTTONDOWN:
        case WM_NCRBUTTONUP:
        case WM_CONTEXTMENU: return 0;
        default: return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
}

void RightButton(bool down) {
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = down ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_RIGHTUP;
    SendInput(1, &in, sizeof(in));
}

TEST(PointerButtons, ThePrimaryButtonIsTheRightOneWhenTheButtonsAreSwapped) {
    const auto restore = ScopeExit([] { SetSwapButtonQuery(nullptr); });
    SetSwapButtonQuery(&NotSwapped);
    EXPECT_EQ(VK_LBUTTON, PrimaryButtonKey());
    SetSwapButtonQuery(&Swapped);
    EXPECT_EQ(VK_RBUTTON, PrimaryButtonKey());
    SetSwapButtonQuery(nullptr);
    EXPECT_EQ(GetSystemMetrics(SM_SWAPBUTTON) ? VK_RBUTTON : VK_LBUTTON, PrimaryButtonKey());

    // The physical right button held: the primary button to a swapped system, not to another.
    WNDCLASSW wc{};
    wc.lpfnWndProc = SwallowingProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"TvxSwallowRightButton";
    RegisterClassW(&wc);
    HWND pad = CreateWindowExW(WS_EX_TOPMOST, wc.lpszClassName, L"", WS_POPUP | WS_VISIBLE, 200, 200, 200, 200,
                               nullptr, nullptr, wc.hInstance, nullptr);
    ASSERT_NE(nullptr, pad);
    const auto gone = ScopeExit([pad] { DestroyWindow(pad); });
    SetCursorPos(300, 300);
    test::PumpFor(100);
    RightButton(true);
    const auto released = ScopeExit([] { RightButton(false); });
    ASSERT_TRUE(test::PumpUntil([] { return (GetAsyncKeyState(VK_RBUTTON) & 0x8000) != 0; }, 2000));
    SetSwapButtonQuery(&Swapped);
    EXPECT_TRUE(PrimaryButtonHeld());
    SetSwapButtonQuery(&NotSwapped);
    GetAsyncKeyState(VK_LBUTTON);  // forgets an earlier press of the left button
    EXPECT_FALSE(PrimaryButtonHeld());
    RightButton(false);
    ASSERT_TRUE(test::PumpUntil([] { return (GetAsyncKeyState(VK_RBUTTON) & 0x8000) == 0; }, 2000));
    SetSwapButtonQuery(&Swapped);
    GetAsyncKeyState(VK_RBUTTON);
    EXPECT_FALSE(PrimaryButtonHeld()) << "released";
}

}  // namespace
}  // namespace tvx
