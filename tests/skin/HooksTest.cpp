// The keyboard hook offers Alt+keys to the engine of the active skinned window.

#include "SkinFixture.h"
#include "support/Pump.h"
#include "winmsg/MenuKeyHooks.h"

#include <gtest/gtest.h>

using namespace tvx;
using namespace tvx::test;

namespace {

// Each test gets a fresh window with an engine displayed on it; the modifier records the Alt+keys
// it is offered and the window the messages it sees, so a test can tell where a key ended up.
struct KeyboardHookTest : ::testing::Test {
    TestWindow window;
    TestModifier modifier{window.hwnd};
    FrameEngine engine;

    void SetUp() override {
        engine.Attach(&modifier);
        engine.Display(window.hwnd);
        ASSERT_TRUE(Activate(window.hwnd));
        // The engine must count its window as active before any key is typed: otherwise nothing
        // would be offered, and the cases that expect an empty list would pass without testing
        // anything.
        SendMessageW(window.hwnd, WM_NCACTIVATE, TRUE, 0);
        ASSERT_TRUE(engine.WindowActive());
    }

    // Each pair is a key and whether it is released. Both records are cleared first, so a test
    // sees only what this input caused and can call this repeatedly.
    void Play(const std::vector<std::pair<WORD, bool>>& input) {
        modifier.altKeys.clear();
        window.seen.clear();
        for (const auto& [vk, up] : input) {
            SendKey(vk, up);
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
    // Every key-down counts, so F held for three downs and one release is offered three times.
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
    for (const Case& c : cases) {
        Play(c.input);
        EXPECT_EQ(modifier.altKeys, c.offered) << c.name;
    }
}

// F is offered and stops at the modifier, while G is offered and still reaches the window. Only
// the key-down can be swallowed, so the window sees a release of F without its press.
TEST_F(KeyboardHookTest, ASwallowedKeyNeverReachesTheWindow) {
    modifier.swallowKey = 'F';
    Play({{VK_MENU, Down}, {'F', Down}, {'F', Up}, {'G', Down}, {'G', Up}, {VK_MENU, Up}});
    EXPECT_EQ(modifier.altKeys, (std::vector<int>{'F', 'G'}));
    EXPECT_FALSE(window.SawKey(WM_SYSKEYDOWN, 'F'));
    EXPECT_TRUE(window.SawKey(WM_SYSKEYDOWN, 'G')) << "a key the modifier does not use goes on";
    EXPECT_TRUE(window.SawKey(WM_SYSKEYUP, 'F')) << "releases are never offered";
}

TEST_F(KeyboardHookTest, NoActiveSkinnedWindowMeansEveryKeyPassesOn) {
    // Changes only the active state the engine goes by; the window still receives the keyboard
    // input. With F set to be swallowed, its arrival at the window shows that the modifier was
    // passed by.
    SendMessageW(window.hwnd, WM_NCACTIVATE, FALSE, 0);
    modifier.swallowKey = 'F';
    Play({{VK_MENU, Down}, {'F', Down}, {'F', Up}, {VK_MENU, Up}});
    EXPECT_TRUE(modifier.altKeys.empty());
    EXPECT_TRUE(window.SawKey(WM_SYSKEYDOWN, 'F'));
}

// The hook lasts as long as the registry has an engine. Registering twice still counts as one
// entry, so a single removal empties the registry and drops the hook; removing an engine that was
// never registered changes nothing, whether the registry is filled or empty.
TEST(EngineRegistry, UnregisteringAnUnknownEngine) {
    FrameEngine a, b;
    menu_key_hooks::RegisterEngine(&a);
    menu_key_hooks::RegisterEngine(&a);
    EXPECT_EQ(menu_key_hooks::EngineCount(), 1) << "registered once";
    HHOOK hook = menu_key_hooks::KeyboardHookHandle();
    ASSERT_NE(hook, nullptr);
    menu_key_hooks::UnregisterEngine(&b);
    EXPECT_EQ(menu_key_hooks::EngineCount(), 1);
    EXPECT_EQ(menu_key_hooks::KeyboardHookHandle(), hook);
    menu_key_hooks::UnregisterEngine(&a);
    EXPECT_EQ(menu_key_hooks::EngineCount(), 0);
    EXPECT_EQ(menu_key_hooks::KeyboardHookHandle(), nullptr);
    menu_key_hooks::UnregisterEngine(&b);
    EXPECT_EQ(menu_key_hooks::KeyboardHookHandle(), nullptr);
    IAltKeyEngine* found = nullptr;
    EXPECT_FALSE(menu_key_hooks::FindActiveEngine(found));
}

}  // namespace
