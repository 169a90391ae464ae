#include "ui/main/BulletinFetcherProcess.h"

#include "app/BulletinFetch.h"
#include "runtime/AppInfo.h"
#include "runtime/Boundary.h"
#include "runtime/Handles.h"

#include <windows.h>

#include <memory>
#include <optional>
#include <string>

namespace tvx {
namespace {

// The fetch under way: the fetching process, in a job that ends it when the program ends.
struct FetchProcess {
    UniqueKernelHandle process;
    UniqueKernelHandle job;
    UINT_PTR timer = 0;
    ULONGLONG giveUpAt = 0;
    HWND window = nullptr;
    UINT message = 0;
};
FetchProcess* g_fetch = nullptr;

// Ends the fetch record, and the process when it still runs.
void EndFetch(bool terminate) {
    std::unique_ptr<FetchProcess> fetch(g_fetch);
    g_fetch = nullptr;
    if (!fetch) return;
    if (fetch->timer) ::KillTimer(nullptr, fetch->timer);
    if (terminate && fetch->process) ::TerminateProcess(fetch->process.get(), 1);
}

void CALLBACK PollFetch(HWND, UINT, UINT_PTR, DWORD) {
    Guarded(
        L"BulletinFetcherProcess PollFetch",
        [] {
            if (!g_fetch) return;
            DWORD code = 1;
            const bool ended = ::WaitForSingleObject(g_fetch->process.get(), 0) == WAIT_OBJECT_0;
            if (ended && !::GetExitCodeProcess(g_fetch->process.get(), &code)) code = 1;
            if (!ended && ::GetTickCount64() < g_fetch->giveUpAt) return;
            const HWND window = g_fetch->window;
            const UINT message = g_fetch->message;
            EndFetch(!ended);
            ::PostMessageW(window, message, ended && code == 0 ? 1 : 0, 0);
        },
        [] {});
}

// "fetcher" /fetch-bulletin "file" "address"; nothing when a part cannot be quoted (a quote in
// it, or a backslash before the closing quote, would change how the line is split).
std::optional<std::wstring> FetcherCommandLine(const std::wstring& fetcher, const NewsPlaces& places) {
    for (const std::wstring* part : {&fetcher, &places.downloadFile, &places.address})
        if (part->empty() || part->find(L'"') != std::wstring::npos || part->back() == L'\\') return std::nullopt;
    return L'"' + fetcher + L"\" " + kFetchBulletinSwitch + L" \"" + places.downloadFile + L"\" \"" +
           places.address + L'"';
}

// The fetching process, started suspended and put into a job that ends it with the program.
bool LaunchFetcher(const NewsPlaces& places, FetchProcess& fetch) {
    const std::wstring fetcher = places.fetcher.empty() ? ExecutablePath() : places.fetcher;
    auto line = FetcherCommandLine(fetcher, places);
    if (!line) return false;
    STARTUPINFOW si{};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi{};
    if (!::CreateProcessW(fetcher.c_str(), line->data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr, nullptr,
                          &si, &pi))
        return false;
    fetch.process.reset(pi.hProcess);
    UniqueKernelHandle thread(pi.hThread);
    // Without the job (a system that refuses nested jobs) StopBulletinFetch still ends it.
    fetch.job.reset(::CreateJobObjectW(nullptr, nullptr));
    if (fetch.job) {
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
        limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
        if (!::SetInformationJobObject(fetch.job.get(), JobObjectExtendedLimitInformation, &limits, sizeof(limits)) ||
            !::AssignProcessToJobObject(fetch.job.get(), fetch.process.get()))
            fetch.job.reset();
    }
    ::ResumeThread(thread.get());
    return true;
}

}  // namespace

void StartBulletinFetch(const NewsPlaces& places, HWND window, UINT message) {
    EndFetch(true);
    auto fetch = std::make_unique<FetchProcess>();
    fetch->window = window;
    fetch->message = message;
    // The fetcher keeps its own deadline; this one is for a fetcher that hangs before it starts.
    fetch->giveUpAt = ::GetTickCount64() + kBulletinDeadlineMs + 5000;
    if (!LaunchFetcher(places, *fetch) || !(fetch->timer = ::SetTimer(nullptr, 0, 100, &PollFetch))) {
        ::PostMessageW(window, message, 0, 0);
        return;
    }
    g_fetch = fetch.release();
}

void StopBulletinFetch() { EndFetch(true); }

}  // namespace tvx
