// On demand only (disabled in the normal run): the real main window and settings dialog in the
// skin, walked through the looks worth a screenshot. Each stage prints "stage NAME" and holds for
// a few seconds; a script on the same display takes the screenshots.
//   tvx_test_skin.exe --gtest_also_run_disabled_tests --gtest_filter=CaptionShowcase.*

#include "support/Pump.h"
#include "ui/main/TrayIcon.h"
#include "ui/main/TrayProgram.h"
#include "ui/settings/SettingsDialog.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace tvx {
namespace {

constexpr UINT kStageMs = 3000;

std::vector<std::function<void()>> g_steps;
size_t g_next = 0;

void Stage(const char* name) {
    std::printf("stage %s\n", name);
    std::fflush(stdout);
}

void Key(WORD vk, bool up) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.wScan = static_cast<WORD>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
    in.ki.dwFlags = (up ? KEYEVENTF_KEYUP : 0) | (vk == VK_RIGHT || vk == VK_LEFT ? KEYEVENTF_EXTENDEDKEY : 0);
    SendInput(1, &in, sizeof(in));
}

void Tap(WORD vk) {
    Key(vk, false);
    Key(vk, true);
}

// A thread timer: it keeps firing inside the menu loops the steps open.
void CALLBACK NextStep(HWND, UINT, UINT_PTR, DWORD) {
    if (g_next < g_steps.size()) g_steps[g_next++]();
}

void ShowPeiPage(SettingsDialog* f, int page) {
    HWND tab = f->Control(settings_ids::kTab);
    SendMessageW(tab, TCM_SETCURSEL, page, 0);
    NMHDR hdr{tab, static_cast<UINT_PTR>(settings_ids::kTab), static_cast<UINT>(TCN_SELCHANGE)};
    SendMessageW(f->hwnd(), WM_NOTIFY, settings_ids::kTab, reinterpret_cast<LPARAM>(&hdr));
}

TEST(CaptionShowcase, DISABLED_BothWindowsInTheSkin) {
    TrayProgram& program = TrayProgram::Instance();
    MainWindow& m = program.window();
    ASSERT_TRUE(program.Start());  // both forms attach their own skin as they load
    SetForegroundWindow(m.hwnd());
    SettingsDialog* pei = nullptr;

    g_steps = {
        [] { Stage("main-active"); },
        [] {
            Key(VK_MENU, false);
            Tap('S');
            Key(VK_MENU, true);
        },
        [] { Stage("main-menu"); },
        [] { Tap(VK_RIGHT); },
        [] { Stage("main-menu-right"); },
        [] { Tap(VK_ESCAPE); },
        [&] { PostMessageW(m.hwnd(), kTrayCallbackMessage, 11, WM_RBUTTONDOWN); },
        [] { Stage("tray-menu"); },
        [] { Tap(VK_ESCAPE); },
        [&] { pei = SettingsDialog::Open(program, m.hwnd()); },
        [] { Stage("pei-page-0"); },
        [&] { ShowPeiPage(pei, 1); },
        [] { Stage("pei-page-1"); },
        [&] { ShowPeiPage(pei, 2); },
        [] { Stage("pei-page-2"); },
        [&] {
            SetWindowPos(m.hwnd(), HWND_TOP, 10, 10, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
            SetForegroundWindow(pei->hwnd());
        },
        [] { Stage("main-inactive"); },
        [] { Stage("done"); },
    };
    g_next = 0;
    const UINT_PTR timer = SetTimer(nullptr, 0, kStageMs / 2, NextStep);
    test::PumpUntil([] { return g_next >= g_steps.size(); }, 120000);
    KillTimer(nullptr, timer);
    SettingsDialog::Close();
    test::PumpFor(200);
}

}  // namespace
}  // namespace tvx
