/*
 * Times a hotkey press up to its launch call without starting a program. MeasureDispatch sends
 * WM_HOTKEY to the procedure under test and subtracts the send time from the moment
 * TimingActions::Execute left in the object shared through LaunchTiming(). Code that launches
 * through the system actions is recorded only if that object was installed with SetSystemActions
 * first.
 */
#include "BenchCommon.h"

#include "app/ProgramState.h"
#include "hotkeys/HotkeyIds.h"
#include "hotkeys/HotkeyPress.h"
#include "hotkeys/LaunchThread.h"
#include "hotkeys/RepeatGuard.h"

#include <cstdio>

#include <algorithm>

namespace tvx::bench {

namespace {
LONGLONG Frequency() {
    static const LONGLONG frequency = [] {
        LARGE_INTEGER f;
        ::QueryPerformanceFrequency(&f);
        return f.QuadPart;
    }();
    return frequency;
}
}  // namespace

// Multiplies as double before dividing, so fractions survive: 25,000 ticks at 10,000,000 per
// second give 2.5 ms.
double CounterToMs(LONGLONG counter) { return static_cast<double>(counter) * 1000.0 / static_cast<double>(Frequency()); }

double Now() {
    LARGE_INTEGER t;
    ::QueryPerformanceCounter(&t);
    return CounterToMs(t.QuadPart);
}

std::wstring BinDir() {
    wchar_t path[MAX_PATH];
    DWORD n = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring dir(path, n);
    return dir.substr(0, dir.find_last_of(L'\\'));
}

bool Taken(UINT mods, UINT vk) {
    // A registration that succeeds is undone at once, or the probe itself would keep the
    // combination from the program being waited for.
    if (::RegisterHotKey(nullptr, 0x7F00, mods, vk)) {
        ::UnregisterHotKey(nullptr, 0x7F00);
        return false;
    }
    return true;
}

double Median(std::vector<double> v) {
    // Sorts its own copy, so the caller's order stays. An even count yields the upper middle
    // value: {1, 2, 3, 4} gives 3.
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

INT_PTR TimingActions::Execute(HWND, const wchar_t*, const std::wstring&, const wchar_t*, const wchar_t*, int) {
    launchedAt = Now();
    ++launches;
    return 42;
}

DWORD TimingActions::Launch(HWND hwnd, const std::wstring&, const std::wstring& file, const std::wstring&,
                            const std::wstring&, int showCode) {
    Execute(hwnd, L"open", file, nullptr, nullptr, showCode);
    return 0;
}

DWORD TimingActions::StartProgram(const std::wstring& file, const std::wstring&, const std::wstring&, int showCode) {
    Execute(nullptr, L"open", file, nullptr, nullptr, showCode);
    return 0;
}

TimingActions& LaunchTiming() {
    static TimingActions timing;
    return timing;
}

LRESULT CALLBACK PressHandler(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_HOTKEY) OnHotkeyPressed(wParam, lParam);
    return ::DefWindowProcW(hwnd, msg, wParam, lParam);
}

double MeasureDispatch(WNDPROC proc, int presses) {
    TimingActions& timing = LaunchTiming();
    HWND hwnd = ::CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    MainWindowHandle = hwnd;
    // The previous procedure is put back before the window is destroyed, so proc never sees the
    // teardown messages.
    const LONG_PTR previous = ::SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(proc));
    WPARAM id = static_cast<WPARAM>(static_cast<INT_PTR>(SlotHotkeyId(0)));
    double total = 0;
    timing.launches = 0;
    for (int i = 0; i < presses; ++i) {
        // Each press a new one: the dispatcher ignores a hotkey until its key has been seen released.
        MSG msg;
        while (HotkeyPressHeld() && ::GetMessageW(&msg, nullptr, 0, 0) > 0) ::DispatchMessageW(&msg);
        // Read after the wait for the key's release, which therefore stays out of the figure.
        double sent = Now();
        ::SendMessageW(hwnd, WM_HOTKEY, id, MAKELPARAM(MOD_CONTROL | MOD_ALT, VK_F9));
        while (LaunchThreadsRunning() > 0) ::Sleep(0);  // the launch call comes on the launch thread
        total += timing.launchedAt - sent;
    }
    if (timing.launches != presses) std::printf("  (only %d of %d presses launched)\n", timing.launches, presses);
    ::SetWindowLongPtrW(hwnd, GWLP_WNDPROC, previous);
    ::DestroyWindow(hwnd);
    MainWindowHandle = nullptr;
    // Needs presses of at least 1; 5 ms over 2000 presses gives 0.0025 ms.
    return total / presses;
}

}  // namespace tvx::bench
