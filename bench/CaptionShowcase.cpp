// Skin showcase, run on demand (never as a test): the real main window and settings dialog in the
// skin, walked through the looks worth a screenshot. Each stage prints "stage NAME" and holds for
// a few seconds; a script on the same display takes the screenshots. Under Wine:
//   tvx_caption_showcase.exe
// Exits with 1 when the main window does not load.

#include "ui/main/TrayIcon.h"
#include "ui/main/TrayProgram.h"
#include "ui/settings/SettingsDialog.h"

#include <commctrl.h>
#include <windows.h>

#include <cstdio>
#include <functional>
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

void Key(WORD key, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = (up ? KEYEVENTF_KEYUP : 0) | (key == VK_RIGHT || key == VK_LEFT ? KEYEVENTF_EXTENDEDKEY : 0);
    SendInput(1, &input, sizeof(input));
}

void Tap(WORD key) {
    Key(key, false);
    Key(key, true);
}

// A thread timer: it keeps firing inside the menu loops the steps open.
void CALLBACK NextStep(HWND, UINT, UINT_PTR, DWORD) {
    if (g_next < g_steps.size()) g_steps[g_next++]();
}

// Handles this thread's messages until done() or the time is up.
void PumpUntil(const std::function<bool()>& done, DWORD milliseconds) {
    const ULONGLONG end = GetTickCount64() + milliseconds;
    MSG msg;
    while (!done() && GetTickCount64() < end) {
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        Sleep(5);
    }
}

void ShowSettingsPage(SettingsDialog* dialog, int page) {
    HWND tab = dialog->Control(settings_ids::kTab);
    SendMessageW(tab, TCM_SETCURSEL, page, 0);
    NMHDR header{tab, static_cast<UINT_PTR>(settings_ids::kTab), static_cast<UINT>(TCN_SELCHANGE)};
    SendMessageW(dialog->hwnd(), WM_NOTIFY, settings_ids::kTab, reinterpret_cast<LPARAM>(&header));
}

int RunShowcase() {
    TrayProgram& program = TrayProgram::Instance();
    MainWindow& mainWindow = program.window();
    if (!program.Start()) return 1;  // both forms attach their own skin as they load
    SetForegroundWindow(mainWindow.hwnd());
    SettingsDialog* settings = nullptr;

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
        [&] { PostMessageW(mainWindow.hwnd(), kTrayCallbackMessage, 11, WM_RBUTTONDOWN); },
        [] { Stage("tray-menu"); },
        [] { Tap(VK_ESCAPE); },
        [&] { settings = SettingsDialog::Open(program, mainWindow.hwnd()); },
        [] { Stage("settings-page-0"); },
        [&] { ShowSettingsPage(settings, 1); },
        [] { Stage("settings-page-1"); },
        [&] { ShowSettingsPage(settings, 2); },
        [] { Stage("settings-page-2"); },
        [&] {
            SetWindowPos(mainWindow.hwnd(), HWND_TOP, 10, 10, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
            SetForegroundWindow(settings->hwnd());
        },
        [] { Stage("main-inactive"); },
        [] { Stage("done"); },
    };
    g_next = 0;
    const UINT_PTR timer = SetTimer(nullptr, 0, kStageMs / 2, NextStep);
    PumpUntil([] { return g_next >= g_steps.size(); }, 120000);
    KillTimer(nullptr, timer);
    SettingsDialog::Close();
    PumpUntil([] { return false; }, 200);
    return 0;
}

}  // namespace
}  // namespace tvx

// The main window starts the bulletin's fetch as a second run of this program with arguments: that
// run fetches nothing, and the showcase shows no bulletin.
int main(int argc, char**) {
    if (argc > 1) return 1;
    return tvx::RunShowcase();
}
