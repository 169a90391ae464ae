#pragma once
// ScopeExit: runs a function when the scope it guards ends, however it ends (return or exception).
// For one-off undo steps that own no handle: a handle has its owner in runtime/Handles.h.
//
//     const auto restore = ScopeExit([&] { busy_ = false; });

#include <utility>

namespace tvx {

template <typename F>
class [[nodiscard]] ScopeExitGuard {
public:
    explicit ScopeExitGuard(F f) : f_(std::move(f)) {}
    ~ScopeExitGuard() {
        if (armed_) f_();
    }
    ScopeExitGuard(ScopeExitGuard&& other) noexcept : f_(std::move(other.f_)), armed_(other.armed_) {
        other.armed_ = false;
    }
    ScopeExitGuard(const ScopeExitGuard&) = delete;
    ScopeExitGuard& operator=(const ScopeExitGuard&) = delete;
    ScopeExitGuard& operator=(ScopeExitGuard&&) = delete;

    // The function will not run.
    void Release() { armed_ = false; }

private:
    F f_;
    bool armed_ = true;
};

template <typename F>
ScopeExitGuard<F> ScopeExit(F f) {
    return ScopeExitGuard<F>(std::move(f));
}

}  // namespace tvx
