// Launch benchmark, run on demand (scripts/bench-launch.sh), never as a test.
//
// Press to running: Tolvenix and the yardstick (bench/LaunchYardstick.cpp: one hotkey, CreateProcessW
// on WM_HOTKEY) run side by side in this Wine desktop and start the same program
// (bench/LaunchTarget.cpp), which reads the clocks first thing in its main: Tolvenix from program
// slot 1 on Ctrl+Alt+F9 (a plain .exe path, no question), the yardstick on Ctrl+Alt+F8. A window of
// this program keeps the foreground, as the program a user works in, and each press is sent with
// SendInput (Ctrl, Alt and the F key down, then up). After warm-up presses the two launchers take
// turns, each round in the other order. For each press: the time from the SendInput call until the
// launched program's main runs, split at the moment its process was created (the launcher's part
// before, the new process's own start after); the ratio of the medians, and the median of the
// ratios within each round, which a load that changes slowly moves less.
//
// The steps of a press, measured in this process on the program's own code: a press sent with
// SendInput until WM_HOTKEY reaches a window; WM_HOTKEY through the main window's handler (OnHotkeyPressed) until the launch call
// (the settings read, the repeat guard), without and with "switch to it" (the search for a running
// copy, here finding none), which includes the hand-off to the launch thread; and the launch thread's
// work (StartSlotProgram: the folder check and the call) until the process is created, until the
// call returns and until the program's main runs, beside a bare CreateProcessW.
//
//   tvx_bench_launch.exe [presses] [Tolvenix.exe]     (defaults: 9, the one beside this program)
#include "app/ProgramState.h"
#include "app/SettingsKeys.h"
#include "app/SettingsStore.h"
#include "hotkeys/Actions.h"
#include "runtime/Handles.h"
#include "runtime/SystemActions.h"

#include "BenchCommon.h"
#include "LaunchStamp.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using tvx::bench::BinDir;
using tvx::bench::Median;
using tvx::bench::Now;
using tvx::bench::Taken;

constexpr UINT kMods = MOD_CONTROL | MOD_ALT;
constexpr WORD kTolvenixKey = VK_F9, kYardstickKey = VK_F8, kOwnKey = VK_F7;
constexpr DWORD kSettleMs = 500;  // after each launch: the launched program has ended, the launcher is idle
constexpr int kWarmUp = 2;

// Handles this thread's messages until handle (may be null) is signalled or ms have passed; true
// when it was signalled.
bool PumpUntil(HANDLE handle, DWORD ms) {
    const double end = Now() + ms;
    for (;;) {
        double left = end - Now();
        if (left <= 0) return false;
        DWORD r = ::MsgWaitForMultipleObjects(handle ? 1 : 0, &handle, FALSE, static_cast<DWORD>(left) + 1, QS_ALLINPUT);
        if (handle && r == WAIT_OBJECT_0) return true;
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
    }
}

// A moment on both clocks the target reads, in ms.
struct Moment {
    double counter, system;
    static Moment Now() {
        FILETIME now;
        ::GetSystemTimePreciseAsFileTime(&now);
        return {tvx::bench::Now(), static_cast<double>(FileTimeValue(now)) / 10000.0};
    }
};

// From a moment until the target's process was created and until its main ran, in ms; -1 each
// when it did not start.
struct Start {
    double created = -1, running = -1;
};

// The target's start, as it stores it in shared memory and signals.
class TargetStamp {
public:
    TargetStamp()
        : mapping_(::CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(LaunchStamp),
                                        kLaunchStampName)),
          started_(::CreateEventW(nullptr, TRUE, FALSE, kLaunchStartedName)) {
        if (mapping_) view_ = static_cast<volatile LaunchStamp*>(::MapViewOfFile(mapping_.get(), FILE_MAP_WRITE, 0, 0, 0));
    }
    ~TargetStamp() {
        if (view_) ::UnmapViewOfFile(const_cast<LaunchStamp*>(view_));
    }
    bool ready() const { return view_ && started_; }
    void Arm() { ::ResetEvent(started_.get()); }
    // The target's start after Arm, counted from since, waiting up to 10 s for it.
    Start Since(const Moment& since) {
        if (!PumpUntil(started_.get(), 10000)) return {};
        return {static_cast<double>(view_->created) / 10000.0 - since.system,
                tvx::bench::CounterToMs(view_->counter) - since.counter};
    }

private:
    tvx::UniqueKernelHandle mapping_, started_;
    volatile LaunchStamp* view_ = nullptr;
};

TargetStamp* g_stamp = nullptr;
HWND g_front = nullptr;  // the window in front at every press
HWND g_own = nullptr;    // this program's window
bool g_programInFront = false;
double g_ownHotkeyAt = 0;

LRESULT CALLBACK FrontProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_HOTKEY) g_ownHotkeyAt = Now();
    return ::DefWindowProcW(hwnd, msg, wParam, lParam);
}

void KeepForeground() {
    if (::GetForegroundWindow() == g_front) return;
    ::SetForegroundWindow(g_front);
    PumpUntil(nullptr, 100);
}

// Ctrl, Alt and key down, then up, in one SendInput; returns the moment just before the call.
Moment SendPress(WORD key) {
    const WORD keys[3] = {VK_CONTROL, VK_MENU, key};
    INPUT inputs[6] = {};
    for (int i = 0; i < 3; ++i) {
        inputs[i].type = inputs[5 - i].type = INPUT_KEYBOARD;
        inputs[i].ki.wVk = inputs[5 - i].ki.wVk = keys[i];
        inputs[5 - i].ki.dwFlags = KEYEVENTF_KEYUP;
    }
    KeepForeground();
    Moment sent = Moment::Now();
    ::SendInput(6, inputs, sizeof(INPUT));
    return sent;
}

// Times from a start (a press, a call) until the launched program runs, or ratios.
struct Series {
    std::vector<double> ms;
    int failed = 0;
    void Add(double v) {
        if (v < 0) ++failed;
        else ms.push_back(v);
    }
};
struct StartSeries {
    Series created, running, call;
    void Add(const Start& s) {
        created.Add(s.created);
        running.Add(s.running);
    }
};

void PrintSeries(const char* what, const Series& s) {
    if (s.ms.empty()) {
        std::printf("  %-54s (none)\n", what);
        return;
    }
    auto [low, high] = std::minmax_element(s.ms.begin(), s.ms.end());
    std::printf("  %-54s %8.2f ms  (%.2f to %.2f, %zu", what, Median(s.ms), *low, *high, s.ms.size());
    if (s.failed) std::printf(", %d failed", s.failed);
    std::printf(")\n");
}

// One press of key and the launched program's start, then a pause.
Start Press(WORD key) {
    g_stamp->Arm();
    Start start = g_stamp->Since(SendPress(key));
    PumpUntil(nullptr, kSettleMs);
    return start;
}

// A launcher started from this program and ended with it (WM_CLOSE to its window, then by force).
// It gets no console, as a program started from the desktop: under Wine a program inherits its
// parent's console whatever its kind, and so would the programs it starts, which then start slower.
class Launcher {
public:
    Launcher(const std::wstring& exe, const std::wstring& arguments, const wchar_t* windowClass, WORD key)
        : windowClass_(windowClass) {
        std::wstring commandLine = L"\"" + exe + L"\"" + (arguments.empty() ? L"" : L" " + arguments);
        std::wstring folder = exe.substr(0, exe.find_last_of(L'\\'));
        STARTUPINFOW si{};
        si.cb = sizeof(si);
        PROCESS_INFORMATION pi{};
        if (!::CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, DETACHED_PROCESS, nullptr,
                              folder.c_str(), &si, &pi))
            return;
        ::CloseHandle(pi.hThread);
        process_.reset(pi.hProcess);
        const double start = Now();
        while (!Taken(kMods, key) && Now() - start < 30000) PumpUntil(nullptr, 10);
        ready_ = Taken(kMods, key);
    }
    ~Launcher() {
        if (!process_) return;
        if (HWND window = ::FindWindowW(windowClass_, nullptr)) ::PostMessageW(window, WM_CLOSE, 0, 0);
        if (::WaitForSingleObject(process_.get(), 10000) != WAIT_OBJECT_0) ::TerminateProcess(process_.get(), 1);
    }
    bool ready() const { return ready_; }

private:
    const wchar_t* windowClass_;
    tvx::UniqueKernelHandle process_;
    bool ready_ = false;
};

// Press to running, Tolvenix and the yardstick taking turns.
void MeasurePressToRunning(const std::wstring& tolvenix, const std::wstring& target, int presses) {
    Launcher yardstick(BinDir() + L"\\tvx_bench_launch_yardstick.exe", target, L"TvxBenchLaunchYardstick",
                       kYardstickKey);
    Launcher program(tolvenix, L"", L"TolvenixFormMain", kTolvenixKey);
    if (!yardstick.ready() || !program.ready()) {
        std::printf("a launcher did not take its hotkey (yardstick %d, Tolvenix %d)\n", yardstick.ready(), program.ready());
        return;
    }
    PumpUntil(nullptr, 2000);  // Tolvenix shows its window and settles
    if (g_programInFront) g_front = ::FindWindowW(L"TolvenixFormMain", nullptr);
    for (int i = 0; i < kWarmUp; ++i) {
        Press(kYardstickKey);
        Press(kTolvenixKey);
    }
    StartSeries t, y;
    Series paired;  // each round's Tolvenix press against the yardstick's next to it
    for (int i = 0; i < presses; ++i) {
        Start tm, ym;
        if (i % 2 == 0) {
            tm = Press(kTolvenixKey);
            ym = Press(kYardstickKey);
        } else {
            ym = Press(kYardstickKey);
            tm = Press(kTolvenixKey);
        }
        t.Add(tm);
        y.Add(ym);
        paired.Add(tm.running > 0 && ym.running > 0 ? tm.running / ym.running : -1);
        std::printf("  press %2d: Tolvenix %7.1f ms (created at %6.1f), yardstick %7.1f ms (created at %6.1f)\n", i + 1,
                    tm.running, tm.created, ym.running, ym.created);
        std::fflush(stdout);
    }
    g_front = g_own;
    std::printf("press to the launched program's main: medians of %d presses each, after %d warm-up presses\n",
                presses, kWarmUp);
    PrintSeries("Tolvenix (slot with a plain .exe path, no question)", t.running);
    PrintSeries("yardstick (CreateProcessW on WM_HOTKEY)", y.running);
    double ratio = Median(y.running.ms) > 0 ? Median(t.running.ms) / Median(y.running.ms) : 0;
    std::printf("  %-54s %8.2fx\n", "ratio", ratio);
    std::printf("  %-54s %8.2fx\n", "median of the ratios within each round", Median(paired.ms));
    PrintSeries("Tolvenix: press to the process created", t.created);
    PrintSeries("yardstick: press to the process created", y.created);
}

// A press sent with SendInput until WM_HOTKEY reaches a window of this thread.
Series MeasureArrival(int presses) {
    Series s;
    if (!::RegisterHotKey(g_front, 1, kMods, kOwnKey)) return s;
    for (int i = 0; i < presses; ++i) {
        g_ownHotkeyAt = 0;
        double sent = SendPress(kOwnKey).counter;
        while (g_ownHotkeyAt == 0 && Now() < sent + 2000) PumpUntil(nullptr, 1);
        s.Add(g_ownHotkeyAt == 0 ? -1 : g_ownHotkeyAt - sent);
        PumpUntil(nullptr, 50);
    }
    ::UnregisterHotKey(g_front, 1);
    return s;
}

// One launch from a call on: until the process is created, the call returns and the program runs.
template <typename Launch>
void TimeLaunch(StartSeries& times, Launch launch) {
    g_stamp->Arm();
    Moment called = Moment::Now();
    launch();
    double returned = Now() - called.counter;
    times.Add(g_stamp->Since(called));
    times.call.Add(returned);
    PumpUntil(nullptr, kSettleMs);
}

void MeasureSteps(const std::wstring& target, int presses) {
    std::printf("the steps of a press, in this process on the program's code: medians (range, count)\n");
    PrintSeries("key press (SendInput) to WM_HOTKEY", MeasureArrival(presses));

    tvx::SetSystemActions(&tvx::bench::LaunchTiming());
    tvx::SlotEnabled[0] = true;
    const int dispatches = 200;
    double plain = tvx::bench::MeasureDispatch(&tvx::bench::PressHandler, dispatches);
    tvx::AppSettings().SaveValue(tvx::keys::SlotActivate(0), L"1");
    double activate = tvx::bench::MeasureDispatch(&tvx::bench::PressHandler, dispatches);
    tvx::AppSettings().RemoveValue(tvx::keys::SlotActivate(0));
    tvx::SetSystemActions(nullptr);
    std::printf("  %-54s %8.3f ms  (mean of %d)\n", "WM_HOTKEY to the launch call (settings read)", plain, dispatches);
    std::printf("  %-54s %8.3f ms  (mean of %d)\n", "the same with \"switch to it\" (none running)", activate,
                dispatches);

    // The first call of each kind in this process is shown apart: it may carry a first use.
    tvx::MainWindowHandle = g_front;
    StartSeries first, program, bare;
    const std::wstring commandLine = L"\"" + target + L"\"";
    for (int i = 0; i <= presses; ++i) {
        TimeLaunch(i == 0 ? first : program,
                   [&] { tvx::StartSlotProgram(target, SW_SHOWDEFAULT, tvx::SlotOptions{}, g_front); });
        TimeLaunch(bare, [&] {
            std::wstring line = commandLine;
            STARTUPINFOW si{};
            si.cb = sizeof(si);
            PROCESS_INFORMATION pi{};
            // Without this program's console, as the launchers have none.
            if (::CreateProcessW(target.c_str(), line.data(), nullptr, nullptr, FALSE, DETACHED_PROCESS, nullptr, nullptr,
                                 &si, &pi)) {
                ::CloseHandle(pi.hThread);
                ::CloseHandle(pi.hProcess);
            }
        });
    }
    tvx::MainWindowHandle = nullptr;
    PrintSeries("StartSlotProgram, first call: until the process is created", first.created);
    PrintSeries("StartSlotProgram, first call: until it returns", first.call);
    PrintSeries("StartSlotProgram: until the process is created", program.created);
    PrintSeries("StartSlotProgram: until it returns", program.call);
    PrintSeries("StartSlotProgram: until the program's main", program.running);
    PrintSeries("CreateProcessW: until the process is created", bare.created);
    PrintSeries("CreateProcessW: until it returns", bare.call);
    PrintSeries("CreateProcessW: until the program's main", bare.running);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    int presses = 9;
    std::wstring tolvenix = BinDir() + L"\\Tolvenix.exe";
    for (int i = 1; i < argc; ++i) {
        std::wstring arg = argv[i];
        if (arg == L"--program-in-front") g_programInFront = true;
        else if (_wtoi(arg.c_str()) > 0) presses = _wtoi(arg.c_str());
        else tolvenix = arg;
    }
    const std::wstring target = BinDir() + L"\\tvx_bench_launch_target.exe";

    TargetStamp stamp;
    if (!stamp.ready()) return 1;
    g_stamp = &stamp;

    WNDCLASSW wc{};
    wc.lpfnWndProc = &FrontProc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = L"TvxBenchLaunchFront";
    ::RegisterClassW(&wc);
    g_own = g_front = ::CreateWindowExW(0, wc.lpszClassName, L"launch benchmark", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                        20, 20, 300, 200, nullptr, nullptr, wc.hInstance, nullptr);
    // The pointer rests on this window, away from Tolvenix's (in the middle of the screen).
    ::SetCursorPos(170, 120);
    KeepForeground();

    // Tolvenix with one enabled slot on Ctrl+Alt+F9 (choice 5 is Alt+Ctrl for a program slot).
    tvx::SettingsStore& store = tvx::AppSettings();
    store.DeleteAll();
    store.SaveValue(tvx::keys::SlotEnable(0), L"1");
    store.SaveValue(tvx::keys::SlotModifier(0), L"5");
    store.SaveValue(tvx::keys::SlotKey(0), std::to_wstring(kTolvenixKey));
    store.SaveValue(tvx::keys::SlotPath(0), target);

    std::printf("Tolvenix: %ls\n", tolvenix.c_str());
    MeasurePressToRunning(tolvenix, target, presses);
    MeasureSteps(target, presses);
    store.DeleteAll();
    ::DestroyWindow(g_front);
    return 0;
}
