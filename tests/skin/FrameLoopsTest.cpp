// The skinned frame's own loops (the caption drag, a held caption button, the menu bar's popups and
// what the engine passes on to the system: the system menu, a close from the window icon) with the
// window destroyed from inside them, the way a form frees its skin with its window. The skin lives
// on the guarded heap: touching any of its freed memory ends the test program with a report.

#include "GuardedHeap.h"
#include "SkinFixture.h"
#include "skin/AttachSkin.h"
#include "skin/CaptionPainter.h"
#include "skin/MenuBarTracker.h"
#include "support/Pump.h"
#include "winmsg/MenuKeyHooks.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

using namespace tvx;
using namespace tvx::test;

namespace {

constexpr DWORD kAllBoxes = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MAXIMIZEBOX | WS_MINIMIZEBOX;

// A form as the program's forms are: it makes its caption painter after the window, detaches it
// when the window is destroyed and frees it with the window. The caption buttons' commands are
// recorded and, unless closing is asked for, not carried out.
struct SkinForm {
    explicit SkinForm(bool closeForReal = false) : closeForReal(closeForReal) {
        HMENU settings = MakePopup({L"设置自启动", L"撤消自启动", L"快捷键设置..."}, 101);
        HMENU help = MakePopup({L"帮助", L"关于..."}, 201);
        HMENU bar = CreateMenu();
        AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(settings), L"设置(&S)");
        AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(help), L"帮助(&B)");
        hwnd = CreateWindowExW(0, ClassName(), L"循环测试", kAllBoxes, 100, 100, 400, 300, nullptr, bar,
                               GetModuleHandleW(nullptr), this);
        painter = new CaptionPainter;
        AttachSkin(hwnd, *painter);
        ShowWindow(hwnd, SW_SHOW);
        SetWindowPos(hwnd, HWND_TOP, 100, 100, 400, 300, 0);
        Activate(hwnd);
        PumpFor(50);
    }
    ~SkinForm() {
        if (hwnd) DestroyWindow(hwnd);
        PumpFor(10);
    }

    POINT OnScreen(int x, int y) const { return POINT{100 + x, 100 + y}; }
    POINT TitleOnScreen(int item) const {
        const RECT title = painter->MenuBar()->ItemScreenRect(item);
        return POINT{(title.left + title.right) / 2, (title.top + title.bottom) / 2};
    }

    static const wchar_t* ClassName() {
        static const wchar_t* name = RegisterTestClass(L"TvxSkinLoopForm", Proc);
        return name;
    }

    static LRESULT CALLBACK Proc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
        if (msg == WM_NCCREATE)
            SetWindowLongPtrW(window, GWLP_USERDATA,
                              reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
        auto* form = reinterpret_cast<SkinForm*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (!form) return DefWindowProcW(window, msg, wParam, lParam);
        switch (msg) {
            case WM_SYSCOMMAND: {
                const WPARAM code = wParam & 0xFFF0;
                if (code == SC_CLOSE || code == SC_MAXIMIZE || code == SC_MINIMIZE || code == SC_RESTORE) {
                    form->sysCommands.push_back(code);
                    if (!form->closeForReal) return 0;
                }
                break;
            }
            case WM_DESTROY:
                if (form->painter) form->painter->Detach();
                break;
            case WM_NCDESTROY:
                delete form->painter;
                form->painter = nullptr;
                form->hwnd = nullptr;
                break;
            default:
                break;
        }
        return DefWindowProcW(window, msg, wParam, lParam);
    }

    bool closeForReal;
    HWND hwnd = nullptr;
    CaptionPainter* painter = nullptr;
    std::vector<WPARAM> sysCommands;
};

// Plays the user on a second thread while this thread pumps messages, as the program's loop does.
void PlayUser(const std::function<void()>& script, DWORD limitMs = 10000) {
    std::atomic<bool> done{false};
    std::thread user([&] {
        script();
        done = true;
    });
    PumpUntil([&] { return done.load(); }, limitMs);
    user.join();
    PumpFor(50);
}

void PressAt(POINT point) {
    SettleMouseAt(point);  // the pointer rests before the press, as a hand's would
    MouseButton(true);
}

void AltKey(WORD letter) {
    SendKey(VK_MENU, false);
    SendKey(letter, false);
    SendKey(letter, true);
    SendKey(VK_MENU, true);
}

// A thread timer that destroys one window.
HWND g_doomed = nullptr;
void CALLBACK DestroyDoomed(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    if (g_doomed && IsWindow(g_doomed)) DestroyWindow(g_doomed);
}

TEST(FrameLoops, WindowDestroyedInsideALoopLeavesNothingFreedTouched) {
    struct Case {
        const char* name;
        // Runs on the user's thread; the window goes 500 ms after the script starts.
        std::function<void(const SkinForm&)> user;
    };
    const Case cases[] = {
        {"caption drag",
         [](const SkinForm& form) {
             PressAt(form.OnScreen(150, 20));
             for (int step = 1; step <= 10; ++step) {
                 MoveMouseTo(250 + 3 * step, 120 + 2 * step);
                 Sleep(80);
             }
             MouseButton(false);
         }},
        {"caption button held",
         [](const SkinForm& form) {
             PressAt(form.OnScreen(385, 15));
             Sleep(900);
             MouseButton(false);
         }},
        {"menu bar popup",
         [](const SkinForm& form) {
             PressAt(form.TitleOnScreen(1));
             MouseButton(false);
             Sleep(900);
         }},
        {"menu bar popup by Alt+letter",
         [](const SkinForm&) {
             AltKey('S');
             Sleep(900);
         }},
        {"system menu from the window icon",
         [](const SkinForm& form) {
             PressAt(form.OnScreen(25, 25));
             MouseButton(false);
             Sleep(900);
         }},
    };
    GuardedHeap::Scope guarded;
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        MoveMouseTo(900, 700);
        SkinForm form;
        ASSERT_TRUE(form.painter);
        const long freedBefore = GuardedHeap::Freed();
        g_doomed = form.hwnd;
        SetTimer(nullptr, 0, 500, DestroyDoomed);
        PlayUser([&] {
            testCase.user(form);
            // Whatever the loop left open is closed the way a user would.
            for (int step = 0; step < 10 && VisiblePopupWindow(); ++step) {
                TapKey(VK_ESCAPE);
                Sleep(100);
            }
        });
        EXPECT_EQ(form.hwnd, nullptr) << "the window is gone";
        EXPECT_EQ(form.painter, nullptr);
        EXPECT_GT(GuardedHeap::Freed(), freedBefore) << "the skin was freed with its window";
        EXPECT_EQ(GetCapture(), nullptr);
        EXPECT_EQ(VisiblePopupWindow(), nullptr);
        EXPECT_EQ(menu_key_hooks::MenuFilterHookHandle(), nullptr);
        EXPECT_EQ(menu_key_hooks::EngineCount(), 0);
        g_doomed = nullptr;
    }
}

// The system closes the window from inside what the engine passes on: a double-click on the window
// icon, which a form may first confirm in a message box.
TEST(FrameLoops, CloseByDoubleClickOnTheIconLeavesNothingFreedTouched) {
    GuardedHeap::Scope guarded;
    SkinForm form(true);
    const POINT icon = form.OnScreen(25, 25);
    SetCursorPos(icon.x, icon.y);
    PumpFor(50);
    SendMessageW(form.hwnd, WM_NCLBUTTONDBLCLK, HTSYSMENU, MAKELPARAM(icon.x, icon.y));
    EXPECT_EQ(form.hwnd, nullptr);
    EXPECT_EQ(form.sysCommands, std::vector<WPARAM>{SC_CLOSE});
}

// The button under a point of a 400-pixel-wide form (ButtonCount for none): close at x 375 to 395,
// maximise 355 to 375, minimise 335 to 355, all y 5 to 25.
CaptionPainter::Button Pressed(POINT point) {
    if (point.y < 5 || point.y >= 25 || point.x < 335 || point.x >= 395) return CaptionPainter::ButtonCount;
    return point.x >= 375 ? CaptionPainter::Close : point.x >= 355 ? CaptionPainter::MaxRestore : CaptionPainter::Minimise;
}

TEST(FrameLoops, ACaptionButtonActsOnlyWhenPressedAndReleasedOnIt) {
    struct Case {
        const char* name;
        POINT press, release;  // window coordinates
        std::vector<WPARAM> sent;
    };
    const Case cases[] = {
        {"close, released on maximise", {385, 15}, {365, 15}, {}},
        {"close, released outside the window", {385, 15}, {600, 15}, {}},
        {"client area, released on close", {200, 150}, {385, 15}, {}},
        {"close, moved away and back", {385, 15}, {386, 16}, {SC_CLOSE}},
        {"minimise", {345, 15}, {345, 15}, {SC_MINIMIZE}},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        MoveMouseTo(900, 700);
        SkinForm form;
        const CaptionPainter::Button held = Pressed(testCase.press);
        bool heldSeen = false;
        PlayUser([&] {
            PressAt(form.OnScreen(testCase.press.x, testCase.press.y));
            // The press is taken where the pointer is when the window gets to it: keep still till then.
            for (int step = 0; step < 50 && held != CaptionPainter::ButtonCount && !heldSeen; ++step) {
                heldSeen = form.painter->ButtonPressed(held);
                if (!heldSeen) Sleep(20);
            }
            Sleep(100);
            SettleMouseAt(form.OnScreen(200, 150));  // off every button, inside the window
            SettleMouseAt(form.OnScreen(testCase.release.x, testCase.release.y));
            MouseButton(false);
            Sleep(150);
        });
        // A press the button never took would make every "nothing sent" case pass.
        if (held != CaptionPainter::ButtonCount) {
            EXPECT_TRUE(heldSeen) << "the button was never held down";
        }
        EXPECT_EQ(form.sysCommands, testCase.sent);
        ASSERT_TRUE(form.painter);
        for (int button = 0; button < CaptionPainter::ButtonCount; ++button)
            EXPECT_FALSE(form.painter->ButtonPressed(static_cast<CaptionPainter::Button>(button)));
    }
}

// Alt stays down after Alt+S has opened the first popup: further letters, and the auto-repeat of
// the S, arrive while that popup is open.
TEST(FrameLoops, AltLetterWithAPopupOpenLeavesItsItemsOwnerDrawn) {
    MoveMouseTo(900, 700);
    SkinForm form;
    HMENU first = GetSubMenu(form.painter->Engine()->hMenu(), 0);
    ASSERT_TRUE(first);
    auto ownerDrawn = [&] {
        int count = 0;
        for (const ItemSnapshot& item : Snapshot(first)) count += (item.type & MFT_OWNERDRAW) ? 1 : 0;
        return count;
    };
    int beforeKeys = -1, afterKeys = -1;
    bool stillOpen = false;
    PlayUser([&] {
        SendKey(VK_MENU, false);
        SendKey('S', false);
        SendKey('S', true);
        for (int step = 0; step < 100 && !VisiblePopupWindow(); ++step) Sleep(20);
        Sleep(150);
        beforeKeys = ownerDrawn();
        for (WORD letter : {'B', 'S', 'S'}) {
            SendKey(letter, false);
            SendKey(letter, true);
            Sleep(200);
        }
        afterKeys = ownerDrawn();
        stillOpen = VisiblePopupWindow() != nullptr;
        SendKey(VK_MENU, true);
        for (int step = 0; step < 10 && VisiblePopupWindow(); ++step) {
            TapKey(VK_ESCAPE);
            Sleep(100);
        }
        TapKey(VK_ESCAPE);  // the first Esc left the keys with the bar; this one leaves the bar
    });
    EXPECT_EQ(beforeKeys, 3);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(afterKeys, 3) << "the open popup's items stay owner-drawn";
    EXPECT_EQ(ownerDrawn(), 0) << "restored once the menu is closed";
}

}  // namespace
