#include "ui/main/TrayIcon.h"

#include "app/ProgramState.h"
#include "runtime/ScopeExit.h"


#include <cwchar>

namespace tvx {
namespace {

NOTIFYICONDATAW Record(HWND window) {
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof(data);
    data.hWnd = window;
    data.uID = kTrayIconId;
    return data;
}

NOTIFYICONDATAW FullRecord(HWND window, HICON icon, const std::wstring& tip) {
    NOTIFYICONDATAW data = Record(window);
    data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    data.uCallbackMessage = kTrayCallbackMessage;
    data.hIcon = icon;
    wcsncpy(data.szTip, tip.c_str(), sizeof(data.szTip) / sizeof(data.szTip[0]) - 1);
    return data;
}

class SystemNotifyIcons final : public INotifyIcons {
public:
    bool Notify(DWORD message, NOTIFYICONDATAW& data) override { return ::Shell_NotifyIconW(message, &data) != FALSE; }
    bool IconRect(HWND window, UINT id, RECT& rect) override {
        NOTIFYICONIDENTIFIER icon{};
        icon.cbSize = sizeof(icon);
        icon.hWnd = window;
        icon.uID = id;
        return SUCCEEDED(::Shell_NotifyIconGetRect(&icon, &rect));
    }
};

INotifyIcons* g_notifyIcons = nullptr;

int SystemSmallIconSize() { return ::GetSystemMetrics(SM_CXSMICON); }
TrayIconSizeQuery g_trayIconSize = &SystemSmallIconSize;

}  // namespace

INotifyIcons& NotifyIcons() {
    static SystemNotifyIcons system;
    return g_notifyIcons ? *g_notifyIcons : system;
}

void SetNotifyIcons(INotifyIcons* icons) { g_notifyIcons = icons; }

int TrayIconSize() { return g_trayIconSize(); }

void SetTrayIconSizeQuery(TrayIconSizeQuery query) { g_trayIconSize = query ? query : &SystemSmallIconSize; }

bool AddTrayIcon(HWND window, HICON icon, const std::wstring& tip) {
    NOTIFYICONDATAW data = FullRecord(window, icon, tip);
    // An icon the shell still has (a new taskbar that kept it, an earlier add that took effect
    // late) refuses the add: it is changed instead.
    if (!NotifyIcons().Notify(NIM_ADD, data) && !NotifyIcons().Notify(NIM_MODIFY, data)) return false;
    // Where the shell refuses the protocol, the icon keeps the old one: its mouse works all the same.
    NOTIFYICONDATAW version = Record(window);
    version.uVersion = NOTIFYICON_VERSION;
    NotifyIcons().Notify(NIM_SETVERSION, version);
    return true;
}

bool UpdateTrayIcon(HWND window, HICON icon, const std::wstring& tip) {
    NOTIFYICONDATAW data = FullRecord(window, icon, tip);
    return NotifyIcons().Notify(NIM_MODIFY, data);
}

bool RemoveTrayIcon(HWND window) {
    NOTIFYICONDATAW data = Record(window);
    return NotifyIcons().Notify(NIM_DELETE, data);
}

std::wstring TrayTipText(const std::vector<RefusedHotkey>& heldElsewhere) {
    std::wstring tip = kTrayTip;
    if (heldElsewhere.empty()) return tip;
    tip += L"\n已被其他程序占用：";
    for (size_t i = 0; i < heldElsewhere.size(); ++i) {
        const RefusedHotkey& r = heldElsewhere[i];
        if (i > 0) tip += L"、";
        tip += CombinationOf(r);
    }
    constexpr size_t kTipRoom = sizeof(NOTIFYICONDATAW::szTip) / sizeof(wchar_t) - 1;
    if (tip.size() > kTipRoom) tip = tip.substr(0, kTipRoom - 1) + L"…";
    return tip;
}

UINT TrayCallbackEvent(WPARAM, LPARAM lParam) {
    if (HIWORD(lParam) == kTrayIconId) return LOWORD(lParam);
    return static_cast<UINT>(lParam);
}

TrayRequest TrayClicks::Take(UINT event) {
    switch (event) {
        case WM_RBUTTONDOWN:
            menuFromPress_ = true;
            return TrayRequest::MenuAtPointer;
        case WM_RBUTTONUP:
        case WM_MOUSEMOVE:
            return TrayRequest::None;  // between a press and its WM_CONTEXTMENU
        case WM_CONTEXTMENU:
            if (menuFromPress_) {
                menuFromPress_ = false;
                return TrayRequest::None;
            }
            return TrayRequest::MenuAtIcon;
        default: break;
    }
    menuFromPress_ = false;
    switch (event) {
        case WM_LBUTTONDBLCLK:
        case NIN_KEYSELECT: return TrayRequest::OpenWindow;
        default: return TrayRequest::None;  // NIN_SELECT, the other buttons
    }
}

UINT TaskbarCreatedMessage() {
    static const UINT message = ::RegisterWindowMessageW(L"TaskbarCreated");
    return message;
}

bool ReleaseHotkeys(IHotkeyRegistrar& registrar) {
    return registrar.UnregisterSlotHotkeys() && registrar.UnregisterFixedHotkeys();
}

bool RetakeHotkeys(IHotkeyRegistrar& registrar) { return registrar.RegisterSlotHotkeys() && registrar.RegisterFixedHotkeys(); }

void ToggleHotkeys(IHotkeyRegistrar& registrar, ITrayToggleView& view) {
    // A registration can show a box, and the tray menu works under it: a second toggle then would
    // leave the flag, the caption, the icon and the registrations out of step. It is ignored.
    static bool toggling = false;
    if (toggling) return;
    toggling = true;
    const auto done = ScopeExit([] { toggling = false; });
    HotkeysSuspended = !HotkeysSuspended;
    if (HotkeysSuspended) {
        if (!ReleaseHotkeys(registrar)) return;
        view.SetToggleCaption(kResumeCaption);
        view.UpdateTrayIcon(false);
    } else {
        bool registered = RetakeHotkeys(registrar);
        // What could not be taken is told as at start, whether or not the toggle went through.
        ReportRefusedHotkeys();
        if (!registered) return;
        view.SetToggleCaption(kSuspendCaption);
        view.UpdateTrayIcon(true);
    }
}

}  // namespace tvx
