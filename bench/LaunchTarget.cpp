// The program the launch benchmark starts (scripts/bench-launch.sh). First thing in its main it
// reads the clocks, then stores in the shared memory "Local\TvxBenchLaunchStamp" that the benchmark
// made: the performance counter (which all processes share), the system time (100 ns units) and
// its own process's creation time on that clock; then it signals the event
// "Local\TvxBenchLaunchStarted" and ends. It opens no window.
#include <windows.h>

#include "LaunchStamp.h"

extern "C" int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    LARGE_INTEGER counter;
    ::QueryPerformanceCounter(&counter);
    FILETIME now, created, exited, kernel, user;
    ::GetSystemTimePreciseAsFileTime(&now);
    if (!::GetProcessTimes(::GetCurrentProcess(), &created, &exited, &kernel, &user)) created = FILETIME{};
    HANDLE mapping = ::OpenFileMappingW(FILE_MAP_WRITE, FALSE, kLaunchStampName);
    if (!mapping) return 1;
    if (void* view = ::MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, sizeof(LaunchStamp))) {
        auto* stamp = static_cast<volatile LaunchStamp*>(view);
        stamp->counter = counter.QuadPart;
        stamp->systemTime = FileTimeValue(now);
        stamp->created = FileTimeValue(created);
        ::UnmapViewOfFile(view);
    }
    ::CloseHandle(mapping);
    if (HANDLE started = ::OpenEventW(EVENT_MODIFY_STATE, FALSE, kLaunchStartedName)) {
        ::SetEvent(started);
        ::CloseHandle(started);
    }
    return 0;
}
