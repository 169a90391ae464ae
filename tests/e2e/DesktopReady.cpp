// Before the first end-to-end test: the test desktop and its notification area exist.
//
// The program shows "无法向任务栏加入图标" when it starts before the taskbar does, as it would at a
// logon where it starts ahead of the shell. Under Wine the desktop, taskbar included, is made when
// the first program of the run opens a window, so this program opens one and waits for the taskbar
// before any test starts the real program. Staying alive for the whole run, it keeps the desktop.

#include <gtest/gtest.h>

#include <windows.h>
#include <shellapi.h>

namespace {

class DesktopReady : public ::testing::Environment {
public:
    void SetUp() override {
        window_ = ::CreateWindowExW(0, L"STATIC", L"tvx e2e", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                    ::GetModuleHandleW(nullptr), nullptr);
        // Ready when an icon can be added: try it, and take the icon away again.
        NOTIFYICONDATAW icon{};
        icon.cbSize = sizeof(icon);
        icon.hWnd = window_;
        icon.uID = 1;
        icon.uFlags = NIF_ICON;
        icon.hIcon = ::LoadIconW(nullptr, IDI_APPLICATION);
        bool added = false;
        DWORD start = ::GetTickCount();
        while (!(added = ::Shell_NotifyIconW(NIM_ADD, &icon) != FALSE) && ::GetTickCount() - start < 20000) {
            MSG msg;
            while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&msg);
            ::Sleep(100);
        }
        if (added) ::Shell_NotifyIconW(NIM_DELETE, &icon);
        ASSERT_TRUE(added) << "the test desktop has no notification area";
    }
    void TearDown() override {
        if (window_) ::DestroyWindow(window_);
    }

private:
    HWND window_ = nullptr;
};

::testing::Environment* const g_desktop = ::testing::AddGlobalTestEnvironment(new DesktopReady);

}  // namespace
