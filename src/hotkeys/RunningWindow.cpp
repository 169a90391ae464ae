#include "hotkeys/RunningWindow.h"

#include "runtime/Boundary.h"
#include "runtime/ComApartment.h"
#include "runtime/Handles.h"
#include "runtime/Path.h"
#include "runtime/Text.h"

#include <objbase.h>
#include <shobjidl.h>

#include <map>

namespace tvx {
namespace {

// Calls fill(buffer, size) with a growing buffer until the answer fits; fill returns the length
// written, or the size it needs when the buffer was too small (0 on failure).
template <typename Fill>
std::wstring GrowingBuffer(Fill fill) {
    std::wstring text(MAX_PATH, L'\0');
    for (int attempt = 0; attempt < 8; ++attempt) {
        DWORD n = fill(&text[0], static_cast<DWORD>(text.size()));
        if (n == 0) return {};
        if (n < text.size()) {
            text.resize(n);
            return text;
        }
        text.resize(static_cast<size_t>(n) + 1);
    }
    return {};
}

// The full path of the file the system starts for name, or empty.
std::wstring SearchProgram(const std::wstring& name) {
    return GrowingBuffer([&](wchar_t* buffer, DWORD size) {
        return ::SearchPathW(nullptr, name.c_str(), L".exe", size, buffer, nullptr);
    });
}

// The path in its long form (no 8.3 names), or as it stands when that cannot be had.
std::wstring LongForm(const std::wstring& path) {
    std::wstring longer = GrowingBuffer([&](wchar_t* buffer, DWORD size) {
        return ::GetLongPathNameW(path.c_str(), buffer, size);
    });
    return longer.empty() ? path : longer;
}

// The file a shortcut names, or empty. COM is made ready on this thread for the time of the call
// when nothing else has done so.
std::wstring ShortcutTarget(const std::wstring& shortcut) {
    const ComApartment apartment;
    if (!apartment.ready()) return {};

    IShellLinkW* rawLink = nullptr;
    if (FAILED(CreateComInstance(CLSID_ShellLink, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                 reinterpret_cast<void**>(&rawLink))))
        return {};
    UniqueCom<IShellLinkW> link(rawLink);
    IPersistFile* rawFile = nullptr;
    if (FAILED(link.get()->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&rawFile)))) return {};
    UniqueCom<IPersistFile> file(rawFile);
    if (FAILED(file.get()->Load(shortcut.c_str(), STGM_READ))) return {};
    // A shortcut's target is at most MAX_PATH long; S_FALSE (a target that is no file) leaves it empty.
    wchar_t target[MAX_PATH] = L"";
    if (link.get()->GetPath(target, MAX_PATH, nullptr, 0) != S_OK) return {};
    return target;
}

struct WindowSearch {
    std::wstring program;
    std::map<DWORD, bool> runsProgram;  // by process, so each is opened once
    HWND found = nullptr;
};

bool IsCandidate(HWND window) {
    return ::IsWindowVisible(window) && !::GetWindow(window, GW_OWNER) &&
           !(::GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
}

BOOL CALLBACK VisitWindow(HWND window, LPARAM lParam) {
    return Guarded(
        L"FindProgramWindow",
        [&]() -> BOOL {
            auto& search = *reinterpret_cast<WindowSearch*>(lParam);
            if (!IsCandidate(window)) return TRUE;
            DWORD pid = 0;
            ::GetWindowThreadProcessId(window, &pid);
            auto known = search.runsProgram.find(pid);
            if (known == search.runsProgram.end())
                known = search.runsProgram.emplace(pid, SameProgramPath(ProcessImagePath(pid), search.program)).first;
            if (!known->second) return TRUE;
            search.found = window;
            return FALSE;
        },
        []() -> BOOL { return FALSE; });
}

}  // namespace

std::wstring ProgramImagePath(const std::wstring& path) {
    std::wstring name = TrimSpaces(path);
    if (name.empty()) return {};
    std::wstring found = SearchProgram(name);
    if (IsShortcutPath(found)) {
        std::wstring target = ShortcutTarget(found);
        found = target.empty() ? std::wstring() : SearchProgram(target);
    }
    return found.empty() ? found : LongForm(found);
}

bool SameProgramPath(const std::wstring& a, const std::wstring& b) {
    if (a.empty() || b.empty()) return false;
    return ::CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()), TRUE) ==
           CSTR_EQUAL;
}

std::wstring ProcessImagePath(DWORD pid) {
    UniqueKernelHandle process(::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid));
    if (!process) return {};
    std::wstring image = GrowingBuffer([&](wchar_t* buffer, DWORD size) -> DWORD {
        DWORD length = size;
        if (::QueryFullProcessImageNameW(process.get(), 0, buffer, &length)) return length;
        // Too small: ask for twice as much.
        return ::GetLastError() == ERROR_INSUFFICIENT_BUFFER && size < 32768 ? size * 2 : 0;
    });
    return image.empty() ? image : LongForm(image);
}

HWND FindProgramWindow(const std::wstring& path) {
    WindowSearch search;
    search.program = ProgramImagePath(path);
    if (search.program.empty()) return nullptr;
    ::EnumWindows(&VisitWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

void BringProgramWindowToFront(HWND window) {
    // Asynchronous: a program that does not answer its messages must not hold up this one.
    if (::IsIconic(window)) ::ShowWindowAsync(window, SW_RESTORE);
    ::SetForegroundWindow(window);
}

bool ProgramWindowInFront(HWND window) {
    HWND front = ::GetForegroundWindow();
    if (!front || ::IsIconic(window)) return false;
    return front == window || ::GetAncestor(front, GA_ROOTOWNER) == window;
}

void MinimizeProgramWindow(HWND window) {
    // SW_MINIMIZE, not SW_SHOWMINIMIZED: the window below takes the foreground. Asynchronous for
    // the same reason as above.
    ::ShowWindowAsync(window, SW_MINIMIZE);
}

}  // namespace tvx
