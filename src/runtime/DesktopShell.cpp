/*
 * Reads elevation from process tokens, and starts programs through automation objects that live in
 * the shell's process. The launch walks a chain of COM interfaces from the desktop's window to
 * IShellDispatch2 and gives up at the first link that fails. Opened handles, interfaces and
 * strings are held by owner objects, so an early return releases what was obtained before it.
 */
#include "runtime/DesktopShell.h"

#include "runtime/ComApartment.h"
#include "runtime/Handles.h"
#include "runtime/SystemLibrary.h"

#include <windows.h>
#include <exdisp.h>
#include <shldisp.h>
#include <shlguid.h>
#include <shlobj.h>

namespace tvx {
namespace {

// Whether the process's token is elevated; none when it cannot be read.
std::optional<bool> TokenElevated(HANDLE process) {
    HANDLE opened = nullptr;
    if (!::OpenProcessToken(process, TOKEN_QUERY, &opened)) return std::nullopt;
    const UniqueKernelHandle token(opened);
    TOKEN_ELEVATION elevation{};
    DWORD size = 0;
    if (!::GetTokenInformation(token.get(), TokenElevation, &elevation, sizeof(elevation), &size))
        return std::nullopt;
    return elevation.TokenIsElevated != 0;
}

// The answer is none, not false, when no shell window exists or its process or token cannot be
// opened, so a caller can tell "unknown" from "not elevated".
std::optional<bool> ShellElevated() {
    HWND shell = ::GetShellWindow();
    DWORD pid = 0;
    if (!shell || !::GetWindowThreadProcessId(shell, &pid) || pid == 0) return std::nullopt;
    // The limited query right is enough for OpenProcessToken, and the system grants it for more
    // processes than the full one.
    const UniqueKernelHandle process(::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid));
    return process ? TokenElevated(process.get()) : std::nullopt;
}

// The strings of the call, each owned for its duration (oleaut32 loaded at the first use).
class Text {
public:
    // An empty text still gives a non-null BSTR of length 0. A null value_ therefore means that
    // oleaut32 could not be used or memory ran out, which is what StartThroughDesktopShell tests
    // for.
    explicit Text(const std::wstring& text) {
        static const auto alloc = SystemFunction<decltype(&::SysAllocStringLen)>(L"oleaut32.dll", "SysAllocStringLen");
        if (alloc) value_ = alloc(text.c_str(), static_cast<UINT>(text.size()));
    }
    ~Text() {
        static const auto release = SystemFunction<decltype(&::SysFreeString)>(L"oleaut32.dll", "SysFreeString");
        if (value_ && release) release(value_);
    }
    Text(const Text&) = delete;
    Text& operator=(const Text&) = delete;
    BSTR get() const { return value_; }
    // The VARIANT only borrows the string: this object must outlive it, and VariantClear must not
    // be called on it, or the string would be freed twice.
    VARIANT variant() const {
        VARIANT v{};
        v.vt = VT_BSTR;
        v.bstrVal = value_;
        return v;
    }

private:
    BSTR value_ = nullptr;
};

// What query gives, owned; null when it failed.
template <typename I, typename Query>
UniqueCom<I> Obtain(Query query) {
    I* raw = nullptr;
    // S_FALSE passes this test, but raw is then still null where nothing was found, as
    // FindWindowSW does without a desktop window. Callers therefore test the returned pointer, not
    // a result code.
    if (FAILED(query(reinterpret_cast<void**>(&raw)))) return UniqueCom<I>();
    return UniqueCom<I>(raw);
}

// The desktop shell's IShellDispatch2: the desktop's window among the shell's windows, its top-level
// browser, the active view's background object and its Application.
UniqueCom<IShellDispatch2> DesktopShellDispatch() {
    auto windows = Obtain<IShellWindows>([](void** out) {
        return CreateComInstance(CLSID_ShellWindows, CLSCTX_ALL, IID_IShellWindows, out);
    });
    if (!windows) return {};
    VARIANT desktop{};
    desktop.vt = VT_I4;
    desktop.lVal = CSIDL_DESKTOP;
    VARIANT none{};
    long hwnd = 0;
    // SWFO_NEEDDISPATCH asks for the window's IDispatch, from which the rest of the chain starts;
    // hwnd is filled only because the call requires it.
    auto found = Obtain<IDispatch>([&](void** out) {
        return windows.get()->FindWindowSW(&desktop, &none, SWC_DESKTOP, &hwnd, SWFO_NEEDDISPATCH,
                                           reinterpret_cast<IDispatch**>(out));
    });
    if (!found) return {};
    auto provider = Obtain<IServiceProvider>(
        [&](void** out) { return found.get()->QueryInterface(IID_IServiceProvider, out); });
    if (!provider) return {};
    auto browser = Obtain<IShellBrowser>([&](void** out) {
        return provider.get()->QueryService(SID_STopLevelBrowser, IID_IShellBrowser, out);
    });
    if (!browser) return {};
    auto view = Obtain<IShellView>(
        [&](void** out) { return browser.get()->QueryActiveShellView(reinterpret_cast<IShellView**>(out)); });
    if (!view) return {};
    auto background = Obtain<IDispatch>(
        [&](void** out) { return view.get()->GetItemObject(SVGIO_BACKGROUND, IID_IDispatch, out); });
    if (!background) return {};
    auto folderView = Obtain<IShellFolderViewDual>(
        [&](void** out) { return background.get()->QueryInterface(IID_IShellFolderViewDual, out); });
    if (!folderView) return {};
    // This object must come from the desktop's view. A Shell.Application created directly would
    // live in this process, and what it starts would get this process's level.
    auto application = Obtain<IDispatch>(
        [&](void** out) { return folderView.get()->get_Application(reinterpret_cast<IDispatch**>(out)); });
    if (!application) return {};
    return Obtain<IShellDispatch2>(
        [&](void** out) { return application.get()->QueryInterface(IID_IShellDispatch2, out); });
}

}  // namespace

Elevation CurrentElevation() {
    // A token of its own that cannot be read counts as not elevated.
    static const bool elevated = TokenElevated(::GetCurrentProcess()).value_or(false);
    // The shell is asked only when this process is elevated; otherwise shell stays none, even
    // while a shell is running.
    return Elevation{elevated, elevated ? ShellElevated() : std::nullopt};
}

bool StartThroughDesktopShell(const std::wstring& file, const std::wstring& parameters, const std::wstring& directory,
                              int showCode) {
    const auto shell = DesktopShellDispatch();
    if (!shell) return false;
    const Text fileText(file), parametersText(parameters), directoryText(directory), verb(L"open");
    if (!fileText.get() || !parametersText.get() || !directoryText.get() || !verb.get()) return false;
    // A zeroed VARIANT is VT_EMPTY, which the shell takes as an argument left out; empty
    // parameters or an empty directory are passed this way instead of as empty strings.
    VARIANT none{};
    VARIANT show{};
    show.vt = VT_I4;
    show.lVal = showCode;
    return SUCCEEDED(shell.get()->ShellExecute(fileText.get(),
                                               parameters.empty() ? none : parametersText.variant(),
                                               directory.empty() ? none : directoryText.variant(), verb.variant(),
                                               show));
}

}  // namespace tvx
