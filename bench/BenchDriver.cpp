// Start-up and dispatch benchmark, run on demand (scripts/bench-startup.sh), never as a test.
//
// Start-up: Tolvenix and the yardstick (bench/MinimalWindow.cpp: a themed window with one button,
// a tray icon and one hotkey) are started in turn, several rounds each, in this Wine desktop. For
// each start: the time from CreateProcess until its hotkey is taken (Tolvenix adds its tray icon
// before it registers, so the icon is in place by then), the time until its window is visible, and
// once it has settled its working set and its private memory. Each program registers Ctrl+Alt+F9.
//
// Private memory is Private_Dirty of the program's Linux process (/proc/PID/smaps_rollup, read
// through Wine's Z: drive): Wine reports PrivateUsage as 0, and its working set counts the pages
// shared with every other program (system DLLs, the CJK face).
//
// Dispatch: in this process, the time from sending WM_HOTKEY to the launch call, over many
// presses, through the main window's press handler (OnHotkeyPressed, which reads the slot's settings
// at every press) and through a window procedure that launches at once.
#include "app/ProgramState.h"
#include "runtime/Handles.h"
#include "app/SettingsStore.h"
#include "runtime/SystemActions.h"

#include "BenchCommon.h"

#include <windows.h>
#include <psapi.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using tvx::bench::BinDir;
using tvx::bench::LaunchTiming;
using tvx::bench::MeasureDispatch;
using tvx::bench::Median;
using tvx::bench::Now;
using tvx::bench::Taken;

struct VisibleSearch {
    DWORD pid;
    const wchar_t* cls;
    HWND found;
};
BOOL CALLBACK FindVisible(HWND hwnd, LPARAM param) {
    auto* s = reinterpret_cast<VisibleSearch*>(param);
    DWORD pid = 0;
    ::GetWindowThreadProcessId(hwnd, &pid);
    wchar_t cls[64];
    ::GetClassNameW(hwnd, cls, 64);
    if (pid == s->pid && ::IsWindowVisible(hwnd) && lstrcmpW(cls, s->cls) == 0) {
        s->found = hwnd;
        return FALSE;
    }
    return TRUE;
}

// The whole content of a file of Linux's /proc, which reports no size.
std::string ReadProcFile(const std::wstring& path) {
    std::string content;
    tvx::UniqueFileHandle file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                             OPEN_EXISTING, 0, nullptr));
    if (!file) return content;
    char buffer[4096];
    DWORD n = 0;
    while (::ReadFile(file.get(), buffer, sizeof(buffer), &n, nullptr) && n > 0) content.append(buffer, n);
    return content;
}

// The /proc folder of the Linux process that runs exe: Wine gives it the Windows command line, so
// its first argument is the exe's path. Only one program of this build runs at a time here.
std::wstring ProcFolderOf(const std::wstring& exe) {
    char path[MAX_PATH * 3];
    int n = ::WideCharToMultiByte(CP_UTF8, 0, exe.c_str(), -1, path, sizeof(path), nullptr, nullptr);
    if (n <= 0) return L"";
    std::wstring found;
    WIN32_FIND_DATAW entry;
    HANDLE search = ::FindFirstFileW(L"Z:\\proc\\*", &entry);
    if (search == INVALID_HANDLE_VALUE) return found;
    do {
        if (entry.cFileName[0] < L'0' || entry.cFileName[0] > L'9') continue;
        std::wstring folder = std::wstring(L"Z:\\proc\\") + entry.cFileName;
        std::string commandLine = ReadProcFile(folder + L"\\cmdline");
        if (lstrcmpiA(commandLine.c_str(), path) == 0) found = folder;  // arguments end with a zero
    } while (found.empty() && ::FindNextFileW(search, &entry));
    ::FindClose(search);
    return found;
}

// A field of smaps_rollup ("Private_Dirty:   1234 kB") in MiB; -1 when missing.
double RollupMiB(const std::string& rollup, const char* field) {
    size_t at = rollup.find(field);
    if (at == std::string::npos) return -1;
    return std::strtod(rollup.c_str() + at + std::strlen(field), nullptr) / 1024.0;
}

struct StartResult {
    double hotkeyMs = -1, visibleMs = -1;
    double workingSetMb = 0, privateMb = -1;
};

// Settling time after the hotkey is taken and the window is visible, before memory is read.
constexpr DWORD kSettleMs = 1500;

StartResult MeasureStart(const std::wstring& exe, const wchar_t* windowClass) {
    StartResult r;
    STARTUPINFOW si{};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi{};
    std::wstring commandLine = L"\"" + exe + L"\"";
    double start = Now();
    if (!::CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, BinDir().c_str(), &si, &pi))
        return r;
    VisibleSearch search{pi.dwProcessId, windowClass, nullptr};
    while (Now() - start < 30000 && (r.hotkeyMs < 0 || r.visibleMs < 0)) {
        if (r.hotkeyMs < 0 && Taken(MOD_CONTROL | MOD_ALT, VK_F9)) r.hotkeyMs = Now() - start;
        if (r.visibleMs < 0) {
            ::EnumWindows(&FindVisible, reinterpret_cast<LPARAM>(&search));
            if (search.found) r.visibleMs = Now() - start;
        }
        ::Sleep(1);
    }
    ::Sleep(kSettleMs);
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof(counters);
    if (::GetProcessMemoryInfo(pi.hProcess, &counters, sizeof(counters)))
        r.workingSetMb = static_cast<double>(counters.WorkingSetSize) / (1024.0 * 1024.0);
    std::wstring proc = ProcFolderOf(exe);
    if (!proc.empty()) r.privateMb = RollupMiB(ReadProcFile(proc + L"\\smaps_rollup"), "Private_Dirty:");
    if (search.found) ::PostMessageW(search.found, WM_CLOSE, 0, 0);
    if (::WaitForSingleObject(pi.hProcess, 10000) != WAIT_OBJECT_0) ::TerminateProcess(pi.hProcess, 1);
    tvx::UniqueKernelHandle(pi.hThread).reset();
    tvx::UniqueKernelHandle(pi.hProcess).reset();
    // The hotkey is released a moment after the owner ends.
    double end = Now();
    while (Taken(MOD_CONTROL | MOD_ALT, VK_F9) && Now() - end < 5000) ::Sleep(5);
    return r;
}

LRESULT CALLBACK DirectLaunch(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_HOTKEY) LaunchTiming().Execute(hwnd, L"open", L"C:\\bench.exe", nullptr, nullptr, SW_SHOWDEFAULT);
    return ::DefWindowProcW(hwnd, msg, wParam, lParam);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    int rounds = argc > 1 ? _wtoi(argv[1]) : 9;
    int presses = argc > 2 ? _wtoi(argv[2]) : 2000;
    if (rounds < 1) rounds = 9;
    if (presses < 1) presses = 2000;

    // Tolvenix with one enabled slot on Ctrl+Alt+F9 (choice 5 is Alt+Ctrl for a program slot).
    tvx::SettingsStore store;
    store.DeleteAll();
    store.SaveValue(L"0", L"1");
    store.SaveValue(L"700", L"5");
    store.SaveValue(L"1000", L"120");
    store.SaveValue(L"100", L"C:\\bench.exe");

    std::wstring tolvenix = BinDir() + L"\\Tolvenix.exe", minimal = BinDir() + L"\\tvx_bench_minimal.exe";
    MeasureStart(minimal, L"TvxBenchMinimal");  // warm-up: the first start in a desktop is slower
    std::vector<double> tHotkey, tVisible, tSet, tPrivate, mHotkey, mVisible, mSet, mPrivate;
    for (int i = 0; i < rounds; ++i) {
        StartResult m = MeasureStart(minimal, L"TvxBenchMinimal");
        StartResult t = MeasureStart(tolvenix, L"TolvenixFormMain");
        std::printf("round %d: hotkey %6.1f / %6.1f ms, private %5.2f / %5.2f MiB (Tolvenix / yardstick)\n", i + 1,
                    t.hotkeyMs, m.hotkeyMs, t.privateMb, m.privateMb);
        std::fflush(stdout);
        mHotkey.push_back(m.hotkeyMs), mVisible.push_back(m.visibleMs), mSet.push_back(m.workingSetMb);
        mPrivate.push_back(m.privateMb);
        tHotkey.push_back(t.hotkeyMs), tVisible.push_back(t.visibleMs), tSet.push_back(t.workingSetMb);
        tPrivate.push_back(t.privateMb);
    }

    tvx::SetSystemActions(&LaunchTiming());
    tvx::SlotEnabled[0] = true;
    double dMinimal = MeasureDispatch(&DirectLaunch, presses);
    double dTolvenix = MeasureDispatch(&tvx::bench::PressHandler, presses);
    tvx::SetSystemActions(nullptr);
    store.DeleteAll();

    std::printf("Tolvenix against the yardstick, medians of %d alternating starts each (Wine)\n", rounds);
    std::printf("%-34s %13s %13s %8s\n", "", "Tolvenix", "yardstick", "ratio");
    auto row = [](const char* what, double t, double m, const char* unit) {
        std::printf("%-34s %9.1f %-3s %9.1f %-3s %7.2fx\n", what, t, unit, m, unit, m > 0 ? t / m : 0.0);
    };
    row("start to hotkey registered + icon", Median(tHotkey), Median(mHotkey), "ms");
    row("start to window visible", Median(tVisible), Median(mVisible), "ms");
    row("working set after start", Median(tSet), Median(mSet), "MiB");
    row("private memory after start", Median(tPrivate), Median(mPrivate), "MiB");
    std::printf("%-34s %+9.2f MiB\n", "private memory, difference", Median(tPrivate) - Median(mPrivate));
    std::printf("%-34s %9.1f %-3s %9.1f %-3s %7.2fx   (mean of %d presses)\n", "WM_HOTKEY to launch call",
                dTolvenix * 1000.0, "us", dMinimal * 1000.0, "us", dMinimal > 0 ? dTolvenix / dMinimal : 0.0, presses);
    return 0;
}
