// The hotkeys step aside for a full-screen program in front, and a combination another program
// held is taken once it is free. Both learn of a change of the window in front from the system's
// events (ForegroundEvents) and never poll: only the tries of what is held elsewhere have a timer,
// which runs only while something is held elsewhere.

#include "ui/main/TrayProgram.h"

#include "app/ProgramState.h"
#include "app/SettingsStore.h"
#include "hotkeys/FullScreen.h"
#include "runtime/ScopeExit.h"
#include "ui/settings/OpenSettings.h"

#include <algorithm>
#include <cwchar>

namespace tvx {
namespace {

long g_reclaimIntervalMs = 0;  // 0: TrayProgram::kReclaimIntervalMs

// Test builds: an end-to-end test cannot wait half a minute for every try.
long ReclaimIntervalMs() {
    if (g_reclaimIntervalMs > 0) return g_reclaimIntervalMs;
#ifdef TVX_TEST_SEAMS
    wchar_t ms[16] = L"";
    const DWORD length = ::GetEnvironmentVariableW(L"TVX_TEST_RECLAIM_MS", ms, 16);
    if (length > 0 && length < 16 && std::wcstol(ms, nullptr, 10) > 0) return std::wcstol(ms, nullptr, 10);
#endif
    return TrayProgram::kReclaimIntervalMs;
}

bool SameHotkey(const RefusedHotkey& a, const RefusedHotkey& b) {
    return a.fixed == b.fixed && a.index == b.index && a.choice == b.choice && a.keyCode == b.keyCode;
}

// Those of now that were not among before.
std::vector<RefusedHotkey> NewlyRefused(const std::vector<RefusedHotkey>& now, const std::vector<RefusedHotkey>& before) {
    std::vector<RefusedHotkey> added;
    for (const RefusedHotkey& r : now)
        if (std::none_of(before.begin(), before.end(), [&](const RefusedHotkey& b) { return SameHotkey(r, b); }))
            added.push_back(r);
    return added;
}

}  // namespace

void TrayProgram::SetReclaimInterval(long milliseconds) { g_reclaimIntervalMs = milliseconds; }

void TrayProgram::SettingsApplied() {
    fullScreenYield_ = ReadFullScreenYield(AppSettings());
    UpdateWatches();
}

void TrayProgram::AfterRegistrationChange() {
    if (!selfRegistering_) {
        steppedAside_ = false;
        heldElsewhereBefore_.clear();
    }
    UpdateWatches();
}

void TrayProgram::UpdateWatches() {
    const bool running = window_.hwnd() && !window_.Ending();
    const std::vector<RefusedHotkey> elsewhere = HotkeysHeldElsewhere();
    // While the hotkeys are suspended or stepped aside nothing is refused: nothing is registered.
    const bool reclaim = running && !HotkeysSuspended && !steppedAside_ && !elsewhere.empty();
    const bool hook = running && (fullScreenYield_ || reclaim || steppedAside_);
    if (hook && !foreground_.Active()) {
        lastFront_ = nullptr;
        lastFullScreen_ = false;
        foreground_.Start([this] { HearForegroundEvent(); });
    } else if (!hook && foreground_.Active()) {
        foreground_.Stop();
    }
    if (reclaim && !reclaim_) {
        reclaim_ = std::make_shared<ThreadTimer>();
        reclaim_->SetTickHandler([this] { RetryHeldElsewhere(); });
        reclaim_->SetInterval(ReclaimIntervalMs());
    } else if (!reclaim && reclaim_) {
        reclaim_->SetInterval(0);
        reclaim_.reset();
    }
    std::wstring tip = TrayTipText(running && !HotkeysSuspended ? elsewhere : std::vector<RefusedHotkey>{});
    if (tip != trayTip_) {
        trayTip_ = std::move(tip);
        if (trayAdded_) tvx::UpdateTrayIcon(window_.hwnd(), TrayIconFor(trayActive_), trayTip_);
        RefreshSettingsMarks();
    }
}

void TrayProgram::StopWatches() {
    foreground_.Stop();
    if (reclaim_) {
        reclaim_->SetInterval(0);
        reclaim_.reset();
    }
    steppedAside_ = false;
    heldElsewhereBefore_.clear();
    changePosted_ = false;
}

// Called for every focus change anywhere: cheap, and a message only when what is in front changed.
void TrayProgram::HearForegroundEvent() {
    if (!window_.hwnd() || window_.Ending()) return;
    HWND front = ::GetForegroundWindow();
    const bool fullScreen = fullScreenYield_ && IsFullScreenProgram(front);
    // Stepped aside, every window that is not full screen brings the hotkeys back (the step aside
    // at a press came without an event, so the last window seen may be this one).
    if (front == lastFront_ && fullScreen == lastFullScreen_ && !(steppedAside_ && !fullScreen)) return;
    lastFront_ = front;
    lastFullScreen_ = fullScreen;
    if (!changePosted_) changePosted_ = ::PostMessageW(window_.hwnd(), kForegroundChangedMessage, 0, 0) != FALSE;
}

void TrayProgram::OnForegroundChanged() {
    changePosted_ = false;
    // The box of ComeBack lets messages in: a change meanwhile is looked at once this one is done.
    if (takingFront_) {
        frontAgain_ = true;
        return;
    }
    takingFront_ = true;
    const auto done = ScopeExit([this] { takingFront_ = false; });
    do {
        frontAgain_ = false;
        if (window_.Ending()) return;
        const bool fullScreen = fullScreenYield_ && !HotkeysSuspended && IsFullScreenProgram(::GetForegroundWindow());
        if (fullScreen && !steppedAside_)
            StepAside();
        else if (!fullScreen && steppedAside_)
            ComeBack();
        else if (!steppedAside_)
            RetryHeldElsewhere();
        UpdateWatches();
    } while (frontAgain_);
}

bool TrayProgram::PressBelongsToFront(UINT modifiers, UINT keyCode) {
    // The program in front went to full screen while it was in front: no event told of it.
    if (!fullScreenYield_ || HotkeysSuspended || window_.Ending() || !IsFullScreenProgram(::GetForegroundWindow()))
        return false;
    StepAside();
    lastFront_ = ::GetForegroundWindow();
    lastFullScreen_ = true;
    UpdateWatches();
    // Let go, the combination reaches the window in front as the user typed it.
    SendCombination(modifiers, keyCode);
    return true;
}

void TrayProgram::StepAside() {
    heldElsewhereBefore_ = HotkeysHeldElsewhere();
    selfRegistering_ = true;
    const auto done = ScopeExit([this] { selfRegistering_ = false; });
    ReleaseHotkeys(*this);
    steppedAside_ = true;
}

// As a resume: what another program took meanwhile is told; what it held already was told before.
void TrayProgram::ComeBack() {
    steppedAside_ = false;
    {
        selfRegistering_ = true;
        const auto done = ScopeExit([this] { selfRegistering_ = false; });
        RetakeHotkeys(*this);
    }
    const std::vector<RefusedHotkey> before = std::move(heldElsewhereBefore_);
    heldElsewhereBefore_.clear();
    if (window_.Ending()) return;
    std::vector<RefusedHotkey> slots, fixed;
    for (const RefusedHotkey& r : NewlyRefused(HotkeysHeldElsewhere(), before)) (r.fixed ? fixed : slots).push_back(r);
    UpdateWatches();
    ReportRefusedHotkeys(slots, fixed);
}

// Silent both ways: a success shows in the dialog's marks and the tip, a failure was told once.
void TrayProgram::RetryHeldElsewhere() {
    if (window_.Ending() || HotkeysSuspended || steppedAside_) return;
    if (HotkeysHeldElsewhere().empty()) return;
    if (RetryRefusedHotkeys()) UpdateWatches();
}

}  // namespace tvx
