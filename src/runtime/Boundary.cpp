#include "runtime/Boundary.h"

#include "runtime/Utf16.h"

#include <windows.h>

#include <atomic>
#include <exception>
#include <mutex>

namespace tvx {
namespace {

std::atomic<long> g_count{0};
std::mutex g_lock;
BoundaryFailure g_last;  // where and what; the count is g_count

std::wstring WhatOf(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return ToUtf16(e.what(), CP_UTF8);
    } catch (...) {
        return {};
    }
}

}  // namespace

void RecordBoundaryFailure(const wchar_t* where) noexcept {
    ++g_count;
    try {
        const std::wstring what = WhatOf(std::current_exception());
        const std::wstring line = std::wstring(L"Tolvenix: failure caught at ") + where + L": " + what + L"\n";
        ::OutputDebugStringW(line.c_str());
        std::lock_guard<std::mutex> hold(g_lock);
        g_last.where = where;
        g_last.what = what;
    } catch (...) {
        // No memory for the text: the failure is counted all the same.
    }
}

BoundaryFailure LastBoundaryFailure() {
    std::lock_guard<std::mutex> hold(g_lock);
    BoundaryFailure copy = g_last;
    copy.count = g_count.load();
    return copy;
}

}  // namespace tvx
