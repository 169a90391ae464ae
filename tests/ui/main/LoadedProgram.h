#pragma once
// The tray program and its main window loaded in this process, with recording seams, for the tests
// of ui/main; and what they read of menus and of the tray icon.

#include "app/ProgramState.h"
#include "runtime/Handles.h"
#include "support/Programs.h"
#include "support/Pump.h"
#include "support/Recorders.h"
#include "support/Scratch.h"
#include "ui/main/BulletinDecision.h"
#include "ui/main/MainWindow.h"
#include "ui/main/TrayProgram.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tvx::test {

inline std::wstring MenuText(HMENU menu, UINT position) {
    wchar_t text[64] = L"";
    MENUITEMINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_STRING | MIIM_FTYPE;
    info.dwTypeData = text;
    info.cch = 64;
    ::GetMenuItemInfoW(menu, position, TRUE, &info);
    return (info.fType & MFT_SEPARATOR) ? L"-" : text;
}

inline std::vector<std::wstring> MenuTexts(HMENU menu) {
    std::vector<std::wstring> texts;
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i) texts.push_back(MenuText(menu, static_cast<UINT>(i)));
    return texts;
}

inline bool TrayIconExists(HWND window) { return TrayIconPresent(window, 11); }

// Looks at the window's tray icon right after the window has handled WM_DESTROY (its unload), while
// the window still exists. Wine's taskbar drops the icons of a destroyed window by itself, some time
// later: a look once the window is gone may find the icon gone even when the unload left it.
class IconAtUnload {
public:
    explicit IconAtUnload(HWND window) {
        watched_ = window;
        seen_ = Seen::Nothing;
        hook_ = ::SetWindowsHookExW(WH_CALLWNDPROCRET, &AfterMessage, nullptr, ::GetCurrentThreadId());
    }
    ~IconAtUnload() {
        ::UnhookWindowsHookEx(hook_);
        watched_ = nullptr;
    }
    IconAtUnload(const IconAtUnload&) = delete;
    IconAtUnload& operator=(const IconAtUnload&) = delete;

    // True when the window was destroyed and its icon was gone by then.
    ::testing::AssertionResult Removed() const {
        if (!hook_) return ::testing::AssertionFailure() << "no hook";
        switch (seen_) {
            case Seen::Nothing: return ::testing::AssertionFailure() << "the window was not destroyed";
            case Seen::IconStayed: return ::testing::AssertionFailure() << "the tray icon outlived the unload";
            case Seen::IconGone: break;
        }
        return ::testing::AssertionSuccess();
    }

private:
    enum class Seen { Nothing, IconStayed, IconGone };
    static LRESULT CALLBACK AfterMessage(int code, WPARAM wParam, LPARAM lParam) {
        const auto* m = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
        if (code == HC_ACTION && m->hwnd == watched_ && m->message == WM_DESTROY)
            seen_ = TrayIconExists(m->hwnd) ? Seen::IconStayed : Seen::IconGone;
        return ::CallNextHookEx(nullptr, code, wParam, lParam);
    }
    static inline HWND watched_ = nullptr;
    static inline Seen seen_ = Seen::Nothing;
    HHOOK hook_ = nullptr;
};

class LoadedProgram : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProgramValues();
        places.address = L"http://127.0.0.1:1/MsgboxText.txt";  // nothing listens there
        places.fetcher = BinDir() + L"\\Tolvenix.exe";         // the test program knows no fetch switch
        SetNewsPlaces(&places);
        gdiBefore = handle_count::Live(HandleKind::GdiObject);
        iconsBefore = handle_count::Live(HandleKind::Icon);
        menusBefore = handle_count::Live(HandleKind::Menu);
    }
    void TearDown() override {
        if (::IsWindow(window().hwnd())) ::DestroyWindow(window().hwnd());
        PumpFor(20);
        SetNewsPlaces(nullptr);
        ResetProgramValues();
    }
    static TrayProgram& program() { return TrayProgram::Instance(); }
    static MainWindow& window() { return program().window(); }
    void Start() {
        ASSERT_TRUE(program().Start());
        hwnd = window().hwnd();
        ASSERT_NE(nullptr, hwnd);
    }
    HWND control(int id) { return window().control(id); }
    RECT ClientRectOf(HWND child) {
        RECT r;
        ::GetWindowRect(child, &r);
        ::MapWindowPoints(nullptr, hwnd, reinterpret_cast<POINT*>(&r), 2);
        return r;
    }
    // Closing from the close box: what the system menu, the box and Alt+F4 send.
    void CloseBox() { ::SendMessageW(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0); }

    ScratchStore scratch;
    RecordingMessageBoxes boxes;
    RecordingSystemActions actions;
    RecordingHotkeyApi api;
    NewsPlaces places;
    HWND hwnd = nullptr;
    long gdiBefore = 0, iconsBefore = 0, menusBefore = 0;
};

}  // namespace tvx::test
