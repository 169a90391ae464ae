#include "ui/settings/PathIcons.h"

#include "runtime/Boundary.h"
#include "runtime/ComApartment.h"
#include "runtime/Environment.h"
#include "runtime/ShellIcon.h"
#include "runtime/Text.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <utility>

namespace tvx {
namespace {

// At most this many threads look up icons at once: one that waits for a share that does not answer
// leaves the others to the rest of the rows, and opening the dialog does not start a thread per row
// (under Wine each thread keeps memory after it ends).
constexpr int kMaxLookupThreads = 2;

volatile LONG g_outstanding = 0;

std::function<void(const std::wstring&)>& LookupWait() {
    static std::function<void(const std::wstring&)> wait;
    return wait;
}

}  // namespace

PathIcon LookUpPathIcon(const std::wstring& path, int size) {
    PathIcon result;
    const std::wstring expanded = ExpandVariables(TrimSpaces(path));
    if (expanded.empty()) return result;
    if (::GetFileAttributesW(expanded.c_str()) == INVALID_FILE_ATTRIBUTES) {
        result.state = PathIconState::Missing;
        return result;
    }
    result.icon = ShellIconForPath(expanded, size);
    if (result.icon) result.state = PathIconState::Found;
    return result;
}

// What the loader and its lookups share; the last of them frees it.
struct PathIconLoader::Shared {
    struct Waiting {
        std::wstring path;
        int size;
        unsigned generation;
    };
    struct Finished {
        unsigned generation;
        PathIcon icon;
    };

    SRWLOCK lock = SRWLOCK_INIT;
    HWND window;
    UINT message;
    bool closed = false;
    int threads = 0;
    std::map<int, Waiting> waiting;  // by row: a newer request replaces one not yet begun
    std::vector<Finished> finished;

    Shared(HWND w, UINT m) : window(w), message(m) {}

    // One thread of the pool: lookups until none waits or the loader has gone.
    static void CALLBACK Run(PTP_CALLBACK_INSTANCE instance, void* parameter) {
        const std::unique_ptr<std::shared_ptr<Shared>> shared(static_cast<std::shared_ptr<Shared>*>(parameter));
        ::CallbackMayRunLong(instance);
        Guarded(L"PathIconLoader::Run", [&] { (*shared)->RunLookups(); }, [&] { (*shared)->EndThread(); });
    }

    void RunLookups() {
        // The shell's icons need COM on the thread; the apartment is left before the callback returns.
        const ComApartment com;
        for (;;) {
            ::AcquireSRWLockExclusive(&lock);
            if (closed || waiting.empty()) {
                --threads;
                ::ReleaseSRWLockExclusive(&lock);
                return;
            }
            const int row = waiting.begin()->first;
            const Waiting job = std::move(waiting.begin()->second);
            waiting.erase(waiting.begin());
            ::ReleaseSRWLockExclusive(&lock);

            if (const auto& wait = LookupWait()) wait(job.path);
            PathIcon icon = LookUpPathIcon(job.path, job.size);
            icon.row = row;

            ::AcquireSRWLockExclusive(&lock);
            const bool keep = !closed;
            if (keep) finished.push_back({job.generation, std::move(icon)});
            const HWND to = window;
            const UINT what = message;
            ::ReleaseSRWLockExclusive(&lock);
            ::InterlockedDecrement(&g_outstanding);
            // Outside the lock: the icon of a loader that has gone is freed here, on this thread.
            if (keep) ::PostMessageW(to, what, 0, 0);
        }
    }

    // A thread that failed: what it left waiting is given up.
    void EndThread() {
        ::AcquireSRWLockExclusive(&lock);
        --threads;
        ::ReleaseSRWLockExclusive(&lock);
    }
};

PathIconLoader::PathIconLoader(HWND window, UINT message) : shared_(std::make_shared<Shared>(window, message)) {}

PathIconLoader::~PathIconLoader() {
    ::AcquireSRWLockExclusive(&shared_->lock);
    shared_->closed = true;
    const auto dropped = static_cast<LONG>(shared_->waiting.size());
    shared_->waiting.clear();
    std::vector<Shared::Finished> finished = std::move(shared_->finished);
    ::ReleaseSRWLockExclusive(&shared_->lock);
    ::InterlockedAdd(&g_outstanding, -dropped);
}

void PathIconLoader::Request(int row, const std::wstring& path, int size) {
    if (row < 0) return;
    if (static_cast<size_t>(row) >= generations_.size()) generations_.resize(row + 1, 0);
    const unsigned generation = ++generations_[row];
    ::AcquireSRWLockExclusive(&shared_->lock);
    const bool replaced = shared_->waiting.count(row) != 0;
    shared_->waiting[row] = {path, size, generation};
    const bool startThread = shared_->threads < kMaxLookupThreads;
    if (startThread) ++shared_->threads;
    ::ReleaseSRWLockExclusive(&shared_->lock);
    if (!replaced) ::InterlockedIncrement(&g_outstanding);
    if (!startThread) return;
    auto parameter = std::make_unique<std::shared_ptr<Shared>>(shared_);
    if (::TrySubmitThreadpoolCallback(&Shared::Run, parameter.get(), nullptr)) {
        static_cast<void>(parameter.release());  // the callback's now
        return;
    }
    // No thread: the request stays waiting for the next that starts, and the row keeps its icon.
    shared_->EndThread();
}

std::vector<PathIcon> PathIconLoader::TakeFinished() {
    ::AcquireSRWLockExclusive(&shared_->lock);
    std::vector<Shared::Finished> finished = std::move(shared_->finished);
    shared_->finished.clear();
    ::ReleaseSRWLockExclusive(&shared_->lock);
    std::vector<PathIcon> current;
    for (Shared::Finished& f : finished) {
        const int row = f.icon.row;
        if (row >= 0 && static_cast<size_t>(row) < generations_.size() && generations_[row] == f.generation)
            current.push_back(std::move(f.icon));
    }
    return current;
}

long PathIconLoader::Outstanding() { return ::InterlockedCompareExchange(&g_outstanding, 0, 0); }

void SetPathIconLookupWaitForTests(const std::function<void(const std::wstring& path)>& wait) {
#ifdef TVX_TEST_SEAMS
    LookupWait() = wait;
#else
    (void)wait;
#endif
}

UniqueIcon MakeMissingFileIcon(int size) {
    // A masked icon: the colour bitmap black where the mask lets the background through, and the
    // same drawing in both, grey in the colour, black (opaque) in the mask.
    HDC screen = ::GetDC(nullptr);
    UniqueBitmap color(::CreateCompatibleBitmap(screen, size, size));
    ::ReleaseDC(nullptr, screen);
    UniqueBitmap mask(::CreateBitmap(size, size, 1, 1, nullptr));
    UniqueMemoryDC dc(::CreateCompatibleDC(nullptr));
    if (!color || !mask || !dc) return {};

    const int line = std::max(1, size / 16);
    const int left = size / 8, right = size - size / 8 - 1, top = 0, bottom = size - 1;
    const int fold = size * 5 / 16;
    const POINT page[] = {{left, top}, {right - fold, top}, {right, top + fold}, {right, bottom}, {left, bottom}, {left, top}};
    UniqueFont font(::CreateFontW(-(size * 3 / 4), 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                  OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY, DEFAULT_PITCH,
                                  L"Tahoma"));
    auto draw = [&](HBITMAP bitmap, COLORREF background, COLORREF ink) {
        const SelectGuard selectBitmap(dc.get(), bitmap);
        RECT all{0, 0, size, size};
        UniqueBrush fill(::CreateSolidBrush(background));
        ::FillRect(dc.get(), &all, fill.get());
        UniquePen pen(::CreatePen(PS_SOLID, line, ink));
        const SelectGuard selectPen(dc.get(), pen.get());
        ::Polyline(dc.get(), page, static_cast<int>(std::size(page)));
        const SelectGuard selectFont(dc.get(), font.get());
        ::SetBkMode(dc.get(), TRANSPARENT);
        ::SetTextColor(dc.get(), ink);
        RECT inside{left, top + fold / 2, right, bottom};
        ::DrawTextW(dc.get(), L"?", 1, &inside, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    };
    draw(color.get(), RGB(0, 0, 0), RGB(0x80, 0x80, 0x80));
    draw(mask.get(), RGB(0xFF, 0xFF, 0xFF), RGB(0, 0, 0));
    ICONINFO info{TRUE, 0, 0, mask.get(), color.get()};
    return UniqueIcon(::CreateIconIndirect(&info));
}

}  // namespace tvx
