#pragma once
// What the benchmark programs share: a clock all processes read alike, the folder of the programs,
// whether a hotkey combination is held, medians, and a launch seam that records the moment of the
// launch call instead of launching, and the time a press takes to that call.

#include "runtime/SystemActions.h"

#include <windows.h>

#include <string>
#include <vector>

namespace tvx::bench {

// Milliseconds on the performance counter, which every process of the machine shares.
double Now();
double CounterToMs(LONGLONG counter);

// The folder of this program, without a last backslash.
std::wstring BinDir();

// Whether another window holds the hotkey combination (a registration of it fails).
bool Taken(UINT mods, UINT vk);

double Median(std::vector<double> v);

// Records the moment of the launch call instead of launching.
class TimingActions final : public ISystemActions {
public:
    INT_PTR Execute(HWND, const wchar_t*, const std::wstring&, const wchar_t*, const wchar_t*, int) override;
    DWORD Launch(HWND, const std::wstring&, const std::wstring&, const std::wstring&, const std::wstring&,
                 int) override;
    DWORD StartProgram(const std::wstring&, const std::wstring&, const std::wstring&, int) override;
    // The real question (this process's elevation and the shell's), as every launch asks it.
    Elevation ElevationOfProcessAndShell() override { return CurrentElevation(); }
    bool StartAtShellLevel(const std::wstring&, const std::wstring&, const std::wstring&, int) override { return false; }
    DWORD EndSession(UINT, DWORD) override { return ERROR_SUCCESS; }
    void About(HWND, const std::wstring&, const std::wstring&, HICON) override {}
    double launchedAt = 0;
    int launches = 0;
};
TimingActions& LaunchTiming();

// Mean time per press from SendMessage(WM_HOTKEY) for slot 0 to the launch call recorded by
// LaunchTiming() on the launch thread, through proc on a window of its own that stands for the main window.
// What the main window does with WM_HOTKEY: the hotkeys layer's OnHotkeyPressed.
LRESULT CALLBACK PressHandler(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
double MeasureDispatch(WNDPROC proc, int presses);

}  // namespace tvx::bench
