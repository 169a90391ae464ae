#include "hotkeys/LaunchThread.h"

#include "app/ProgramState.h"
#include "runtime/Boundary.h"
#include "runtime/Dialogs.h"

#include <cwchar>
#include <memory>
#include <vector>

namespace tvx {
namespace {

struct Refusal {
    HWND main;  // the main window it is for: one that has gone shows it never
    std::wstring text;
};
struct Refusals {
    SRWLOCK lock = SRWLOCK_INIT;
    std::vector<Refusal> left;
};
// The refusals the launch threads left for the main thread. Never destroyed: a launch thread may
// still run while the program ends.
Refusals& PendingRefusals() {
    static auto* refusals = new Refusals;
    return *refusals;
}

volatile LONG g_running = 0;

// A launch handed to its thread: the work and the main window of the moment, which shows its refusal.
struct Launch {
    LaunchWork work;
    HWND main;

    void Run() const {
        auto refusal = work();
        if (!refusal || !main) return;
        Refusals& refusals = PendingRefusals();
        ::AcquireSRWLockExclusive(&refusals.lock);
        refusals.left.push_back(Refusal{main, std::move(*refusal)});
        ::ReleaseSRWLockExclusive(&refusals.lock);
        // When the window has gone meanwhile the text stays unread: the program is ending.
        ::PostMessageW(main, kLaunchRefusedMessage, 0, 0);
    }
};

void CALLBACK RunLaunch(PTP_CALLBACK_INSTANCE instance, void* parameter) {
    const std::unique_ptr<Launch> launch(static_cast<Launch*>(parameter));
    // A launch may take long: the pool then starts another thread for the next rather than let it wait.
    ::CallbackMayRunLong(instance);
    Guarded(L"RunLaunch", [&] { launch->Run(); }, [] {});
    ::InterlockedDecrement(&g_running);
}

}  // namespace

void RunLaunchThread(LaunchWork work) {
    auto launch = std::make_unique<Launch>(Launch{std::move(work), MainWindowHandle});
    ::InterlockedIncrement(&g_running);
    if (::TrySubmitThreadpoolCallback(&RunLaunch, launch.get(), nullptr)) {
        static_cast<void>(launch.release());  // the callback's now
        return;
    }
    ::InterlockedDecrement(&g_running);
    launch->Run();
}

void ShowLaunchRefusals() {
    Refusals& refusals = PendingRefusals();
    for (;;) {
        ::AcquireSRWLockExclusive(&refusals.lock);
        if (refusals.left.empty()) {
            ::ReleaseSRWLockExclusive(&refusals.lock);
            return;
        }
        Refusal refusal = std::move(refusals.left.front());
        refusals.left.erase(refusals.left.begin());
        ::ReleaseSRWLockExclusive(&refusals.lock);
        // Each box lets messages in: the program may be ending by the next one.
        if (refusal.main == MainWindowHandle && MainWindowAlive())
            ShowMessage(refusal.text, MB_OK | MB_ICONERROR, L"快捷键启动");
    }
}

long LaunchThreadsRunning() { return ::InterlockedCompareExchange(&g_running, 0, 0); }

void WaitAsATestAsks(const std::wstring& path) {
#ifdef TVX_TEST_SEAMS
    wchar_t slow[MAX_PATH] = L"", ms[16] = L"";
    const DWORD pathLength = ::GetEnvironmentVariableW(L"TVX_TEST_SLOW_LAUNCH_PATH", slow, MAX_PATH);
    const DWORD msLength = ::GetEnvironmentVariableW(L"TVX_TEST_SLOW_LAUNCH_MS", ms, 16);
    if (pathLength == 0 || pathLength >= MAX_PATH || msLength == 0 || msLength >= 16) return;
    if (::CompareStringOrdinal(slow, -1, path.c_str(), -1, TRUE) == CSTR_EQUAL) ::Sleep(wcstoul(ms, nullptr, 10));
#else
    (void)path;
#endif
}

}  // namespace tvx
