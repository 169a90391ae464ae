// The frame engine on real windows in the virtual desktop.

#include "SkinFixture.h"
#include "support/Pump.h"
#include "winmsg/MenuKeyHooks.h"

#include <gtest/gtest.h>

#include <array>
#include <thread>

using namespace tvx;
using namespace tvx::test;

namespace {

// Runs the frame engine on a real window with a painter that records what it is asked to do. The
// fixture attaches the engine, places the window at (100, 100) with a size of 400 x 300 and
// activates it; the numbers in the tests depend on that rectangle. A test then sends frame
// messages or moves the real mouse and checks three sides: the painter's records, the messages
// that reached the window, and the engine's own state. The tests after the fixture's own count
// handles over many attach and detach cycles and try a maximised MDI child.
struct EngineTest : ::testing::Test {
    TestWindow window;
    TestPainter painter{window.hwnd};
    // Declared last and so destroyed first, while the painter and the window it was attached to
    // still exist.
    FrameEngine engine;

    void SetUp() override {
        // Set before Attach, so a painter call made during attaching already finds its engine.
        painter.engine = &engine;
        engine.Attach(&painter);
        engine.Display(window.hwnd);
        SetWindowPos(window.hwnd, nullptr, 100, 100, 400, 300, SWP_NOZORDER | SWP_NOACTIVATE);
        // As the caption painter does after attaching: the frame learns that it is active.
        Activate(window.hwnd);
        SendMessageW(window.hwnd, WM_NCACTIVATE, TRUE, 0);
        PumpFor(20);
    }

    // Takes window coordinates, rests the pointer there and returns the answer to WM_NCHITTEST.
    // That answer can differ from engine.LastHitTest(), which the tests read separately.
    int HitAt(int x, int y) {
        RECT wr{};
        GetWindowRect(window.hwnd, &wr);
        const POINT target{wr.left + x, wr.top + y};
        // The engine hit-tests where the pointer is: it must rest there, not just pass by (the X
        // server now and then echoes an earlier position late), so it must read there twice.
        auto there = [&] {
            POINT pt{};
            GetCursorPos(&pt);
            return pt.x == target.x && pt.y == target.y;
        };
        // Each try waits up to 500 ms for the pointer to arrive, then pumps 60 ms more and reads
        // it again. After five tries the message is sent in any case.
        for (int attempt = 0; attempt < 5; ++attempt) {
            SetCursorPos(target.x, target.y);
            PumpUntil(there, 500);
            PumpFor(60);
            if (there()) break;
        }
        return static_cast<int>(SendMessageW(window.hwnd, WM_NCHITTEST, 0, MAKELPARAM(wr.left + x, wr.top + y)));
    }
};

TEST_F(EngineTest, PainterMarginsMakeTheClientRectangle) {
    RECT client{};
    GetClientRect(window.hwnd, &client);
    // Maps both corners of the rectangle in one call, as two points, from client to screen
    // coordinates.
    MapWindowPoints(window.hwnd, nullptr, reinterpret_cast<POINT*>(&client), 2);
    // Margins of 10, 48, 10 and 10 on a window from (100, 100) to (500, 400): 100 + 10 = 110, 100
    // + 48 = 148, 500 - 10 = 490, 400 - 10 = 390.
    EXPECT_EQ(client.left, 110);
    EXPECT_EQ(client.top, 148);
    EXPECT_EQ(client.right, 490);
    EXPECT_EQ(client.bottom, 390);

    // Placing the window has already asked for margins, so the log is emptied to hold this one
    // calculation alone.
    painter.marginCalls.clear();
    WINDOWPOS pos{window.hwnd, nullptr, 100, 100, 400, 300, 0};
    NCCALCSIZE_PARAMS params{};
    params.rgrc[0] = RECT{0, 0, 1, 1};  // whatever the system proposes, the engine starts from lppos
    params.lppos = &pos;
    EXPECT_EQ(SendMessageW(window.hwnd, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&params)), WVR_VALIDRECTS);
    EXPECT_EQ(params.rgrc[0].left, 110);
    EXPECT_EQ(params.rgrc[0].top, 148);
    EXPECT_EQ(params.rgrc[0].right, 490);
    EXPECT_EQ(params.rgrc[0].bottom, 390);
    // With WVR_VALIDRECTS the system also reads the second rectangle, as the place where the old
    // client pixels go, so it has to be filled in too.
    EXPECT_TRUE(EqualRect(&params.rgrc[0], &params.rgrc[1]));
    EXPECT_EQ(params.lppos, &pos);
    // Each margin is asked for once, in the order left, top, right, bottom.
    EXPECT_EQ(painter.marginCalls, "LTRB");
}

TEST_F(EngineTest, HitTestTable) {
    const int cyc = GetSystemMetrics(SM_CYCAPTION);
    ASSERT_GT(cyc, 11) << "the system-menu column must lie right of the left frame";
    // A point in window coordinates with two expected codes: `sizable` with WS_THICKFRAME and
    // `fixed` without it.
    struct Case {
        int x, y, sizable, fixed;
    };
    // The caption limits depend on the system's caption height. With a height of 19, the
    // system-menu column ends at x 19 and x 20 is caption; y 29 is the last caption row and y 30
    // is client. Without a sizing border the frame points answer HTCLIENT.
    const Case cases[] = {
        {2, 150, HTLEFT, HTCLIENT},          {397, 150, HTRIGHT, HTCLIENT},
        {2, 2, HTTOPLEFT, HTCLIENT},         {397, 2, HTTOPRIGHT, HTCLIENT},
        {2, 297, HTBOTTOMLEFT, HTCLIENT},    {397, 297, HTBOTTOMRIGHT, HTCLIENT},
        {200, 2, HTTOP, HTCLIENT},           {200, 297, HTBOTTOM, HTCLIENT},
        {11, 12, HTSYSMENU, HTSYSMENU},      {cyc, 10 + cyc, HTSYSMENU, HTSYSMENU},
        {cyc + 1, 12, HTCAPTION, HTCAPTION}, {200, 10 + cyc, HTCAPTION, HTCAPTION},
        {200, 11 + cyc, HTCLIENT, HTCLIENT}, {200, 48, HTCLIENT, HTCLIENT},  // the menu strip is client area
        {200, 150, HTCLIENT, HTCLIENT},
    };
    for (int sizable = 1; sizable >= 0; --sizable) {
        LONG_PTR style = GetWindowLongPtrW(window.hwnd, GWL_STYLE);
        style = sizable ? (style | WS_THICKFRAME) : (style & ~static_cast<LONG_PTR>(WS_THICKFRAME));
        SetWindowLongPtrW(window.hwnd, GWL_STYLE, style);
        for (const Case& testCase : cases) {
            const int expected = sizable ? testCase.sizable : testCase.fixed;
            EXPECT_EQ(HitAt(testCase.x, testCase.y), expected)
                << "at " << testCase.x << "," << testCase.y << (sizable ? " sizable" : " fixed");
            // No painter override is set here, so the remembered code and the message's answer
            // must agree.
            EXPECT_EQ(engine.LastHitTest(), expected);
        }
    }
}

TEST_F(EngineTest, MenuCodeFromThePainterIsAnsweredAsClient) {
    // Codes are collected in a list because moving the real pointer can cause further hit tests
    // besides the one HitAt sends.
    std::vector<int> seenCodes;
    painter.onHitTest = [&](POINT, int engineCode) {
        seenCodes.push_back(engineCode);
        return HTMENU;
    };
    EXPECT_EQ(HitAt(200, 150), HTCLIENT);
    // The engine remembers the painter's HTMENU although the system was told HTCLIENT.
    EXPECT_EQ(engine.LastHitTest(), HTMENU);
    ASSERT_FALSE(seenCodes.empty());
    for (int code : seenCodes) EXPECT_EQ(code, HTCLIENT) << "the painter gets the engine's code";
}

TEST_F(EngineTest, HiddenWindowPaintsNothing) {
    // The visible window comes first, as proof that this message does cause exactly one paint;
    // otherwise the hidden half would prove nothing.
    const int before = painter.paints;
    EXPECT_EQ(SendMessageW(window.hwnd, WM_NCPAINT, 1, 0), 0);
    EXPECT_EQ(painter.paints, before + 1);
    ShowWindow(window.hwnd, SW_HIDE);
    // Read again after hiding, so a paint caused by ShowWindow itself would not be counted. The
    // message must still be answered with 0.
    const int hidden = painter.paints;
    EXPECT_EQ(SendMessageW(window.hwnd, WM_NCPAINT, 1, 0), 0);
    EXPECT_EQ(painter.paints, hidden);
}

TEST_F(EngineTest, HandledPressIsNotPassedOn) {
    // The press uses the code of the last hit test, so the pointer is placed first.
    HitAt(200, 297);  // bottom border: not the caption
    const int paints = painter.paints;
    painter.handlePress = true;
    SendMessageW(window.hwnd, WM_NCLBUTTONDOWN, HTBOTTOM, 0);
    EXPECT_EQ(painter.mouseDowns, 1);
    EXPECT_EQ(window.Count(WM_NCLBUTTONDOWN), 0);
    EXPECT_EQ(painter.paints, paints) << "a handled press causes no frame repaint";

    painter.handlePress = false;
    HitAt(200, 297);
    // HTCLIENT is a deliberately wrong code. The window must still receive HTBOTTOM, taken from
    // the hit test just before.
    SendMessageW(window.hwnd, WM_NCLBUTTONDOWN, HTCLIENT, 0);
    ASSERT_EQ(window.Count(WM_NCLBUTTONDOWN), 1);
    for (const MSG& message : window.seen) {
        if (message.message == WM_NCLBUTTONDOWN) {
            EXPECT_EQ(message.wParam, static_cast<WPARAM>(HTBOTTOM)) << "passed on with the engine's own code";
        }
    }
    EXPECT_GT(painter.paints, paints);
}

TEST_F(EngineTest, WindowMenuPopupsDoNotReachThePainter) {
    HMENU popup = CreatePopupMenu();
    AppendMenuW(popup, MF_STRING, 1, L"x");
    // The high word of lParam says whether the popup is the window menu. TRUE is sent first, so
    // the list must still be empty before the ordinary popup adds its single entry.
    SendMessageW(window.hwnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), MAKELPARAM(0, TRUE));
    EXPECT_TRUE(painter.popups.empty());
    SendMessageW(window.hwnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), MAKELPARAM(0, FALSE));
    EXPECT_EQ(painter.popups, std::vector<HMENU>{popup});
    DestroyMenu(popup);
}

TEST_F(EngineTest, DetachUndoesAttachAndIsHarmlessTwice) {
    EXPECT_EQ(GetPropW(window.hwnd, FrameEngine::kPainterProperty), static_cast<HANDLE>(&painter));
    EXPECT_EQ(menu_key_hooks::EngineCount(), 1);
    EXPECT_NE(menu_key_hooks::KeyboardHookHandle(), nullptr);
    engine.Detach();
    // The second call must change nothing: the engine count below has to be 0, not -1.
    engine.Detach();
    EXPECT_EQ(GetPropW(window.hwnd, FrameEngine::kPainterProperty), nullptr);
    EXPECT_EQ(menu_key_hooks::EngineCount(), 0);
    EXPECT_EQ(menu_key_hooks::KeyboardHookHandle(), nullptr);
    EXPECT_EQ(engine.Window(), nullptr);
    FrameEngine never;
    // An engine that was never attached has no window or painter to undo, and Detach must cope
    // with that.
    never.Detach();
    // With the engine gone, the frame is the system's again.
    SetWindowPos(window.hwnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_FRAMECHANGED);
    RECT client{};
    GetClientRect(window.hwnd, &client);
    // 380 is the client width under the painter's margins, 400 - 10 - 10.
    EXPECT_NE(client.right, 380);
}

TEST_F(EngineTest, DestroyingTheWindowDetaches) {
    DestroyWindow(window.hwnd);
    // The handle is dead now, so the fixture must not keep it for its cleanup.
    window.hwnd = nullptr;
    EXPECT_EQ(engine.Window(), nullptr);
    EXPECT_EQ(menu_key_hooks::EngineCount(), 0);
}

TEST_F(EngineTest, DraggingByTheCaptionFollowsThePointerUntilRelease) {
    ASSERT_TRUE(Activate(window.hwnd));
    // The window must be active before the press, since a press on an inactive caption is a case
    // of its own, tested below.
    ASSERT_TRUE(PumpUntil([&] { return engine.WindowActive(); }, 1000));
    // Window point (150, 20): right of the system-menu column and inside the caption rows.
    const POINT press{100 + 150, 100 + 20};
    // Settled, not just moved: a late echo of where an earlier test left the pointer would make
    // the press start the drag from there.
    SettleMouseAt(press);
    PumpFor(50);
    ASSERT_EQ(WindowFromPoint(press), window.hwnd) << "nothing covers the caption";
    // Counted from where the window is as the drag begins.
    RECT before{};
    GetWindowRect(window.hwnd, &before);
    std::atomic<bool> done{false};
    // The input comes from a second thread because this one has to keep pumping messages for the
    // window while the button is held.
    std::thread input([&] {
        MouseButton(true);
        Sleep(150);
        for (int step = 1; step <= 5; ++step) {
            // Five steps of (8, 6) end at (40, 30) from the press, the distance expected below.
            MoveMouseTo(press.x + 8 * step, press.y + 6 * step);
            Sleep(40);
        }
        MouseButton(false);
        Sleep(150);
        MoveMouseTo(press.x + 200, press.y + 200);  // after the release: must not move the window
        Sleep(150);
        done = true;
    });
    PumpUntil([&] { return done.load(); }, 5000);
    input.join();
    PumpFor(50);
    RECT wr{};
    GetWindowRect(window.hwnd, &wr);
    // The pointer moved by (40, 30) while held. The engine's one-pixel nudge, and the echo of a
    // pointer warp that the X server now and then delivers, make the figure a little uncertain:
    // in about one full run of the suite in seven the window ends two steps (16, 12) further,
    // whatever the load. The 200-pixel move after the release must not count at all.
    EXPECT_NEAR(wr.left, before.left + 40, 20) << "the window was at " << before.left << "," << before.top;
    EXPECT_NEAR(wr.top, before.top + 30, 20);
    // An unchanged width shows that the window was moved and not resized.
    EXPECT_EQ(wr.right - wr.left, 400);
    EXPECT_EQ(window.Count(WM_NCLBUTTONDOWN), 0) << "the drag is the engine's own, not the system's";
}

TEST_F(EngineTest, PressOnTheCaptionOfAnInactiveWindowActivatesIt) {
    TestWindow other;
    // Placed clear of the window under test, which covers (100, 100) to (500, 400), so that the
    // press reaches its caption.
    SetWindowPos(other.hwnd, HWND_TOP, 600, 500, 200, 150, 0);
    ASSERT_TRUE(Activate(other.hwnd));
    ASSERT_TRUE(PumpUntil([&] { return !engine.WindowActive(); }, 1000));
    MoveMouseTo(100 + 150, 100 + 20);
    PumpFor(50);
    std::atomic<bool> done{false};
    std::thread input([&] {
        MouseButton(true);
        Sleep(200);
        MouseButton(false);
        done = true;
    });
    PumpUntil([&] { return done.load(); }, 3000);
    input.join();
    PumpFor(50);
    EXPECT_EQ(GetForegroundWindow(), window.hwnd);
}

// The keyboard hook reaches the painter through the engine of the active window only.
TEST_F(EngineTest, AltKeysReachThePainterWhileTheWindowIsActive) {
    ASSERT_TRUE(engine.WindowActive());
    EXPECT_EQ(menu_key_hooks::FindActiveEngine(), &engine);
    painter.swallowKey = 'F';
    // The return value is the painter's: TRUE for the key it swallows, FALSE for the other. Both
    // keys are recorded.
    EXPECT_TRUE(engine.ForwardAltKey('F'));
    EXPECT_FALSE(engine.ForwardAltKey('G'));
    // The parentheses keep the macro from splitting its argument at the comma between the braces.
    EXPECT_EQ(painter.altKeys, (std::vector<int>{'F', 'G'}));
    // The message alone switches the engine to inactive, and the lookup for the keyboard hook then
    // finds no engine.
    SendMessageW(window.hwnd, WM_NCACTIVATE, FALSE, 0);
    EXPECT_FALSE(engine.WindowActive());
    EXPECT_EQ(menu_key_hooks::FindActiveEngine(), nullptr);
}

// Returns a std::array, so two snapshots compare with a single == over all handle kinds.
std::array<long, static_cast<int>(HandleKind::Count)> LiveCounts() {
    std::array<long, static_cast<int>(HandleKind::Count)> counts{};
    for (int kind = 0; kind < static_cast<int>(HandleKind::Count); ++kind)
        counts[kind] = handle_count::Live(static_cast<HandleKind>(kind));
    return counts;
}

TEST(SkinLeaks, ThousandEngineAttachDetachCycles) {
    TestWindow window;
    TestPainter painter(window.hwnd);
    const auto proc = GetWindowLongPtrW(window.hwnd, GWLP_WNDPROC);
    // Taken before the engine exists and compared while it is still alive but detached, so a
    // detached engine may hold no counted handle at all.
    const auto before = LiveCounts();
    FrameEngine engine;
    for (int cycle = 0; cycle < 1000; ++cycle) {
        engine.Attach(&painter);
        // Ten of the thousand cycles also paint the frame, so that whatever painting creates is
        // covered by the count.
        if (cycle % 100 == 0) SendMessageW(window.hwnd, WM_NCPAINT, 1, 0);
        engine.Detach();
    }
    EXPECT_EQ(LiveCounts(), before);
    EXPECT_EQ(GetWindowLongPtrW(window.hwnd, GWLP_WNDPROC), proc);
    EXPECT_EQ(GetPropW(window.hwnd, FrameEngine::kPainterProperty), nullptr);
    EXPECT_EQ(menu_key_hooks::KeyboardHookHandle(), nullptr);
}

// A maximised MDI child keeps the system's frame; the painter is not asked.
LRESULT CALLBACK ChildProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefMDIChildProcW(hwnd, message, wParam, lParam);
}
// Null until the test creates the MDI client. FrameProc runs before that, while the frame itself
// is being created, and passes the null on.
HWND g_client = nullptr;
LRESULT CALLBACK FrameProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefFrameProcW(hwnd, g_client, message, wParam, lParam);
}

TEST(EngineMdi, MaximisedChildKeepsTheSystemFrame) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.hInstance = GetModuleHandleW(nullptr);
    // The same structure serves both classes, since registering copies it; just the procedure and
    // the name change in between.
    wc.lpfnWndProc = FrameProc;
    wc.lpszClassName = L"TvxMdiFrame";
    RegisterClassExW(&wc);
    wc.lpfnWndProc = ChildProc;
    wc.lpszClassName = L"TvxMdiChild";
    RegisterClassExW(&wc);
    HWND frame = CreateWindowExW(0, L"TvxMdiFrame", L"frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 500, 400,
                                 nullptr, nullptr, wc.hInstance, nullptr);
    CLIENTCREATESTRUCT ccs{};
    g_client = CreateWindowExW(0, L"MDICLIENT", nullptr, WS_CHILD | WS_CLIPCHILDREN | WS_VISIBLE, 0, 0, 480, 350,
                               frame, nullptr, wc.hInstance, &ccs);
    HWND child = CreateMDIWindowW(L"TvxMdiChild", L"child", WS_MAXIMIZE, 0, 0, 200, 150, g_client, wc.hInstance, 0);
    ASSERT_NE(child, nullptr);
    // The maximised state is what the test depends on, so it is requested here as well as in the
    // creation style and then asserted.
    SendMessageW(g_client, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(child), 0);
    ASSERT_TRUE(IsZoomed(child));
    RECT before{};
    // The client size under the system's own frame, measured before the engine attaches, is the
    // reference for the check below.
    GetClientRect(child, &before);

    TestPainter painter(child);
    {
        // The inner block ends the engine's life before the frame window, and with it the child,
        // is destroyed.
        FrameEngine engine;
        engine.Attach(&painter);
        engine.Display(child);
        PumpFor(20);
        EXPECT_TRUE(engine.MaximisedMDIChild());
        // An empty log means no margin was asked for, so the system's calculation was left alone.
        EXPECT_EQ(painter.marginCalls, "");
        const int paints = painter.paints;
        SendMessageW(child, WM_NCPAINT, 1, 0);
        EXPECT_EQ(painter.paints, paints) << "the system paints the frame";
        RECT after{};
        GetClientRect(child, &after);
        EXPECT_EQ(after.right - after.left, before.right - before.left);
        EXPECT_EQ(after.bottom - after.top, before.bottom - before.top);
    }
    DestroyWindow(frame);
    PumpFor(10);
}

}  // namespace
