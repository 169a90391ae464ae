// The hooks of menu_key_hooks: the keyboard hook offers Alt+keys to the engine of the active window,
// and the message-filter hook hands the popup-menu loop's messages to its tracker. The engines and
// the tracker here are stand-ins that record what they are offered.

#include "support/Input.h"
#include "support/Pump.h"
#include "winmsg/MenuKeyHooks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

using namespace tvx;
using namespace tvx::test;

namespace {

// An engine that records the Alt+keys offered to it and uses up one of them.
class RecordingEngine : public IAltKeyEngine {
public:
    bool WindowActive() const override { return active; }
    bool ForwardAltKey(int key) override {
        altKeys.push_back(key);
        // A true result tells the hook that the key is used up; with swallowKey at 0 the engine
        // swallows nothing, whatever key comes.
        return swallowKey != 0 && key == swallowKey;
    }

    bool active = false;
    int swallowKey = 0;
    std::vector<int> altKeys;
};

// A tracker that records the messages offered to it and uses none.
class RecordingTracker : public IMenuInputTracker {
public:
    bool MenuInput(const MSG& msg) override {
        offered.push_back(msg.message);
        return false;
    }

    std::vector<UINT> offered;
};

// A top-level window whose procedure records what reaches it; system keys get no default handling
// (no menu mode in a test).
LRESULT CALLBACK KeyWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// A test constructs one to get a visible window that has already handled its creation messages.
// The window keeps the object's address in its user data, so the object must stay where it is and
// outlive the window.
struct KeyWindow {
    KeyWindow() {
        // The static runs the registration on the first construction only, as registering a class
        // name a second time in one process fails.
        static const bool registered = [] {
            WNDCLASSEXW windowClass{};
            windowClass.cbSize = sizeof(windowClass);
            windowClass.lpfnWndProc = KeyWindowProc;
            windowClass.hInstance = GetModuleHandleW(nullptr);
            windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
            windowClass.lpszClassName = L"TvxMenuKeyHooksTestWindow";
            return RegisterClassExW(&windowClass) != 0;
        }();
        (void)registered;
        // The object's own address travels as the creation parameter, since hwnd is not assigned
        // until the call returns and messages already arrive before that. The members are
        // initialised by then, so seen can take them.
        hwnd = CreateWindowExW(0, L"TvxMenuKeyHooksTestWindow", L"按键测试", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100,
                               400, 300, nullptr, nullptr, GetModuleHandleW(nullptr), this);
        PumpFor(30);
    }
    ~KeyWindow() {
        // DestroyWindow sends further messages to the procedure, which still adds them to seen;
        // that works because members outlive the destructor's body. IsWindow covers a window that
        // is gone already.
        if (hwnd && IsWindow(hwnd)) DestroyWindow(hwnd);
        PumpFor(10);
    }
    KeyWindow(const KeyWindow&) = delete;
    KeyWindow& operator=(const KeyWindow&) = delete;

    bool SawKey(UINT message, WPARAM key) const {
        for (const MSG& msg : seen)
            if (msg.message == message && msg.wParam == key) return true;
        return false;
    }

    HWND hwnd = nullptr;
    std::vector<MSG> seen;
};

LRESULT CALLBACK KeyWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // WM_NCCREATE carries the creation parameter. A message that comes before it finds null user
    // data and is not recorded.
    if (message == WM_NCCREATE) {
        auto* created = reinterpret_cast<CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created->lpCreateParams));
    }
    if (auto* window = reinterpret_cast<KeyWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA))) {
        MSG msg{};
        msg.hwnd = hwnd;
        msg.message = message;
        msg.wParam = wParam;
        msg.lParam = lParam;
        window->seen.push_back(msg);
    }
    switch (message) {
        // The default procedure would close the window on Alt+F4 and enter menu mode when Alt is
        // released; either would disturb the keys that follow.
        case WM_SYSKEYDOWN:
        case WM_SYSKEYUP:
        case WM_SYSCHAR:
            return 0;
        default:
            return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

struct KeyboardHookTest : ::testing::Test {
    KeyWindow window;
    RecordingEngine engine;

    void SetUp() override {
        menu_key_hooks::RegisterEngine(&engine);
        // The typed keys go to whichever window is active, so the test stops here if this one
        // can't be made so. The engine counts as active only after that.
        ASSERT_TRUE(Activate(window.hwnd));
        engine.active = true;
    }
    // Runs even after a failed SetUp. The hooks must let go of the engine before the fixture, and
    // the engine member with it, is destroyed.
    void TearDown() override { menu_key_hooks::UnregisterEngine(&engine); }

    void Play(const std::vector<std::pair<WORD, bool>>& input) {
        engine.altKeys.clear();
        window.seen.clear();
        for (const auto& [key, up] : input) {
            SendKey(key, up);
            PumpFor(30);  // each key is handled before the next is typed, as when a person types
        }
        PumpFor(150);
    }
};

constexpr bool Down = false, Up = true;

TEST_F(KeyboardHookTest, WhichAltKeysAreOffered) {
    struct Case {
        const char* name;
        std::vector<std::pair<WORD, bool>> input;
        std::vector<int> offered;
    };
    // Each key-down while Alt is held counts, so holding F with three downs gives three offers and
    // its release none. Alt+F4, Alt+Esc, Alt+Delete and Alt+F with Ctrl held give an empty list.
    const Case cases[] = {
        {"Alt+F", {{VK_MENU, Down}, {'F', Down}, {'F', Up}, {VK_MENU, Up}}, {'F'}},
        {"Alt+F held", {{VK_MENU, Down}, {'F', Down}, {'F', Down}, {'F', Down}, {'F', Up}, {VK_MENU, Up}}, {'F', 'F', 'F'}},
        {"Alt+F4", {{VK_MENU, Down}, {VK_F4, Down}, {VK_F4, Up}, {VK_MENU, Up}}, {}},
        {"Alt+Esc", {{VK_MENU, Down}, {VK_ESCAPE, Down}, {VK_ESCAPE, Up}, {VK_MENU, Up}}, {}},
        {"Alt+Delete", {{VK_MENU, Down}, {VK_DELETE, Down}, {VK_DELETE, Up}, {VK_MENU, Up}}, {}},
        {"Ctrl+Alt+F", {{VK_CONTROL, Down}, {VK_MENU, Down}, {'F', Down}, {'F', Up}, {VK_MENU, Up}, {VK_CONTROL, Up}}, {}},
        {"Alt alone", {{VK_MENU, Down}, {VK_MENU, Up}}, {}},
        {"F without Alt", {{'F', Down}, {'F', Up}}, {}},
    };
    for (const Case& testCase : cases) {
        Play(testCase.input);
        EXPECT_EQ(engine.altKeys, testCase.offered) << testCase.name;
    }
}

TEST_F(KeyboardHookTest, ASwallowedKeyNeverReachesTheWindow) {
    engine.swallowKey = 'F';
    Play({{VK_MENU, Down}, {'F', Down}, {'F', Up}, {'G', Down}, {'G', Up}, {VK_MENU, Up}});
    EXPECT_EQ(engine.altKeys, (std::vector<int>{'F', 'G'}));
    EXPECT_FALSE(window.SawKey(WM_SYSKEYDOWN, 'F'));
    EXPECT_TRUE(window.SawKey(WM_SYSKEYDOWN, 'G')) << "a key the engine does not use goes on";
    EXPECT_TRUE(window.SawKey(WM_SYSKEYUP, 'F')) << "releases are never offered";
}

TEST_F(KeyboardHookTest, NoActiveSkinnedWindowMeansEveryKeyPassesOn) {
    engine.active = false;
    // The engine would swallow F if asked, so F reaching the window shows that it was not asked.
    engine.swallowKey = 'F';
    Play({{VK_MENU, Down}, {'F', Down}, {'F', Up}, {VK_MENU, Up}});
    EXPECT_TRUE(engine.altKeys.empty());
    EXPECT_TRUE(window.SawKey(WM_SYSKEYDOWN, 'F'));
}

TEST(EngineRegistry, UnregisteringAnUnknownEngine) {
    RecordingEngine engineA, engineB;
    menu_key_hooks::RegisterEngine(&engineA);
    // The repeat adds nothing, so the single unregistration of engineA below takes the count from
    // 1 to 0 and removes the hook.
    menu_key_hooks::RegisterEngine(&engineA);
    EXPECT_EQ(menu_key_hooks::EngineCount(), 1) << "registered once";
    HHOOK hook = menu_key_hooks::KeyboardHookHandle();
    ASSERT_NE(hook, nullptr);
    // engineB was never registered; taking it out must not lower the count, or the hook would go
    // while engineA still needs it.
    menu_key_hooks::UnregisterEngine(&engineB);
    EXPECT_EQ(menu_key_hooks::EngineCount(), 1);
    EXPECT_EQ(menu_key_hooks::KeyboardHookHandle(), hook);
    menu_key_hooks::UnregisterEngine(&engineA);
    EXPECT_EQ(menu_key_hooks::EngineCount(), 0);
    EXPECT_EQ(menu_key_hooks::KeyboardHookHandle(), nullptr);
    menu_key_hooks::UnregisterEngine(&engineB);
    EXPECT_EQ(menu_key_hooks::KeyboardHookHandle(), nullptr);
    EXPECT_EQ(menu_key_hooks::FindActiveEngine(), nullptr);
}

TEST(MenuFilter, UnusedMessagesPassOnUnchanged) {
    KeyWindow window;
    RecordingTracker tracker;
    menu_key_hooks::InstallMenuFilter(&tracker);
    ASSERT_NE(menu_key_hooks::MenuFilterHookHandle(), nullptr);
    EXPECT_EQ(menu_key_hooks::MenuFilterOwner(), &tracker);
    MSG msg{};
    msg.hwnd = window.hwnd;
    msg.message = WM_KEYDOWN;
    msg.wParam = VK_DOWN;
    msg.lParam = 0x00500001;
    const MSG copy = msg;
    // The filter is called directly, without a menu loop, with a pointer to the message in lParam
    // as Windows passes it. Zero lets the message go on to the menu.
    EXPECT_EQ(menu_key_hooks::MenuFilter(MSGF_MENU, 0, reinterpret_cast<LPARAM>(&msg)), 0);
    EXPECT_EQ(memcmp(&msg, &copy, sizeof(MSG)), 0);
    EXPECT_EQ(tracker.offered, std::vector<UINT>{WM_KEYDOWN});
    menu_key_hooks::RemoveMenuFilter();
    EXPECT_EQ(menu_key_hooks::MenuFilterHookHandle(), nullptr);
    EXPECT_EQ(menu_key_hooks::MenuFilterOwner(), nullptr) << "no pointer is left behind";
}

}  // namespace
