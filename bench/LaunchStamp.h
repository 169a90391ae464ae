#pragma once
// What the launched program of the launch benchmark tells the benchmark about its start.

#include <windows.h>

inline const wchar_t kLaunchStampName[] = L"Local\\TvxBenchLaunchStamp";     // shared memory
inline const wchar_t kLaunchStartedName[] = L"Local\\TvxBenchLaunchStarted";  // event

struct LaunchStamp {
    LONGLONG counter;     // performance counter when main began
    LONGLONG systemTime;  // system time then, 100 ns units (GetSystemTimePreciseAsFileTime)
    LONGLONG created;     // the process's creation time on the same clock (GetProcessTimes)
};

inline LONGLONG FileTimeValue(const FILETIME& t) {
    return static_cast<LONGLONG>((static_cast<ULONGLONG>(t.dwHighDateTime) << 32) | t.dwLowDateTime);
}
