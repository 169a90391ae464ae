#pragma once
// The settings dialog opened in this process on a scratch store, with recording message boxes and a
// recording registrar, and what its tests read from it.

#include "app/ProgramState.h"
#include "support/Pump.h"
#include "support/Recorders.h"
#include "support/Scratch.h"
#include "ui/settings/LaunchOptionsDialog.h"
#include "ui/settings/OpenSettings.h"
#include "ui/settings/SettingsDialog.h"
#include "ui/settings/SettingsTestSupport.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace tvx::test {

inline std::wstring Text(HWND hwnd) {
    wchar_t buffer[512] = {};
    ::GetWindowTextW(hwnd, buffer, 512);
    return buffer;
}

inline std::wstring ListText(HWND list) {
    int index = static_cast<int>(::SendMessageW(list, CB_GETCURSEL, 0, 0));
    if (index < 0) return L"<none>";
    wchar_t buffer[64] = {};
    ::SendMessageW(list, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(buffer));
    return buffer;
}

class OpenedSettingsDialog : public ::testing::Test {
protected:
    void SetUp() override { test::ResetProgramValues(); }
    void TearDown() override {
        CloseSettingsDialog();
        test::PumpFor(20);
        test::ResetProgramValues();
    }

    SettingsDialog* Open() {
        OpenSettingsDialog(registrar);
        return SettingsDialog::Current();
    }
    HWND C(int id) { return SettingsDialog::Current()->Control(id); }
    bool Enabled(int id) { return ::IsWindowEnabled(C(id)) != FALSE; }
    bool Checked(int id) { return ::SendMessageW(C(id), BM_GETCHECK, 0, 0) == BST_CHECKED; }
    void Click(int id) { ::SendMessageW(C(id), BM_CLICK, 0, 0); }
    void Choose(int id, int index) {
        ::SendMessageW(C(id), CB_SETCURSEL, index, 0);
        ::SendMessageW(::GetParent(C(id)), WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(C(id)));
    }
    void Key(int id, UINT vk, UINT msg = WM_KEYDOWN) { ::SendMessageW(C(id), msg, vk, 0); }
    void PressApply() { Click(settings_ids::kApply); }
    // The controls of slot n that its enable box enables and disables.
    static std::vector<int> FollowersOfEnableBox(int n) {
        return {settings_ids::SlotModifierId(n), settings_ids::SlotKeyId(n), settings_ids::SlotPathId(n),
                settings_ids::SlotBrowseId(n)};
    }

    test::ScratchStore scratch;
    test::RecordingMessageBoxes boxes;
    test::RecordingRegistrar registrar;
};

// Runs a script inside the options dialog's own modal loop once the dialog is up (a timer of this
// thread fires there), as a user acts in it.
struct OptionsScript {
    static inline std::function<void(HWND)> script;
    static inline bool ran = false;
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
        HWND dialog = SlotOptionsWindow();
        if (!dialog || ran || !::IsWindowVisible(dialog)) return;
        ran = true;
        script(dialog);
    }
};

// Clicks an options button (of an enabled row) and runs script in the options dialog it opens;
// false when the dialog never showed. Returns once the dialog has closed.
inline bool RunInSlotOptions(HWND optionsButton, std::function<void(HWND)> script) {
    OptionsScript::script = std::move(script);
    OptionsScript::ran = false;
    UINT_PTR timer = ::SetTimer(nullptr, 0, 30, &OptionsScript::Tick);
    ::SendMessageW(optionsButton, BM_CLICK, 0, 0);
    ::KillTimer(nullptr, timer);
    return OptionsScript::ran;
}

inline std::wstring TipOf(HWND tips, HWND mark) {
    wchar_t buffer[256] = {};
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    tool.hwnd = ::GetParent(mark);
    tool.uId = reinterpret_cast<UINT_PTR>(mark);
    tool.lpszText = buffer;
    ::SendMessageW(tips, TTM_GETTEXTW, 256, reinterpret_cast<LPARAM>(&tool));
    return buffer;
}

// The lengths a text box keeps when the user goes past length: three characters typed after a text
// one short of it, then a longer text pasted over everything (EM_REPLACESEL, as a paste does).
struct KeptLengths {
    int typed, pasted;
};
inline KeptLengths LengthsPast(HWND box, int length) {
    ::SetWindowTextW(box, std::wstring(length - 1, L'a').c_str());
    ::SendMessageW(box, EM_SETSEL, length - 1, length - 1);
    for (wchar_t c : {L'x', L'y', L'z'}) ::SendMessageW(box, WM_CHAR, c, 0);
    const int typed = ::GetWindowTextLengthW(box);
    ::SendMessageW(box, EM_SETSEL, 0, -1);
    ::SendMessageW(box, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(std::wstring(length + 10, L'b').c_str()));
    return {typed, ::GetWindowTextLengthW(box)};
}

// A visible dialog of the system's (#32770) of this thread, not the options dialog, or null.
inline BOOL CALLBACK FindSystemDialog(HWND hwnd, LPARAM out) {
    wchar_t cls[32] = {};
    ::GetClassNameW(hwnd, cls, 32);
    if (std::wstring(cls) == L"#32770" && ::IsWindowVisible(hwnd) && hwnd != SlotOptionsWindow() &&
        ::GetWindowThreadProcessId(hwnd, nullptr) == ::GetCurrentThreadId()) {
        *reinterpret_cast<HWND*>(out) = hwnd;
        return FALSE;
    }
    return TRUE;
}
inline HWND SystemDialogOfThisThread() {
    HWND found = nullptr;
    ::EnumWindows(&FindSystemDialog, reinterpret_cast<LPARAM>(&found));
    return found;
}

}  // namespace tvx::test
