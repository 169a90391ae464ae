#pragma once
// The one guard at every place where the system calls into the program (window, dialog, hook,
// timer and thread procedures): no exception may cross such a boundary. A failure is counted and
// kept with its place and text (OutputDebugStringW shows it in a debugger), and the boundary then
// does what it does when its handler fails, given as the fallback: pass the message on, call the
// next hook, return.

#include <string>

namespace tvx {

struct BoundaryFailure {
    long count = 0;       // failures caught since the program started, on every thread
    std::wstring where;   // the boundary of the last one
    std::wstring what;    // its exception's text, empty when it was no std::exception
};

// Called inside a catch block: records the exception being handled. Never throws.
void RecordBoundaryFailure(const wchar_t* where) noexcept;
// A copy of the record, for tests and diagnostics.
BoundaryFailure LastBoundaryFailure();

// Runs handler(); when it throws, records the failure and returns fallback() instead.
template <typename Handler, typename Fallback>
auto Guarded(const wchar_t* where, Handler&& handler, Fallback&& fallback) noexcept -> decltype(handler()) {
    try {
        return handler();
    } catch (...) {
        RecordBoundaryFailure(where);
    }
    return fallback();
}

}  // namespace tvx
