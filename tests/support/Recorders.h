#pragma once
// Recording stand-ins for the program's seams, installed for the lifetime of the object.

#include "hotkeys/Registration.h"
#include "runtime/Dialogs.h"
#include "runtime/SystemActions.h"
#include "ui/main/TrayIcon.h"

#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace tvx::test {

struct ShownBox {
    std::wstring text, title;
    UINT style;
};

// Records every message box; answers from a queue, then with defaultAnswer. duringShow, when set,
// runs while a box is "open" (what the user or the system does under it).
class RecordingMessageBoxes final : public IMessageBoxes {
public:
    RecordingMessageBoxes() { SetMessageBoxes(this); }
    ~RecordingMessageBoxes() override { SetMessageBoxes(nullptr); }
    int Show(HWND, const std::wstring& text, const std::wstring& title, UINT style) override;
    bool BringToFront(const std::wstring& text, const std::wstring& title) override {
        raised.push_back({text, title, 0});
        return true;
    }

    std::vector<ShownBox> shown;
    std::vector<ShownBox> raised;  // boxes brought to the front (style 0)
    std::deque<int> answers;
    int defaultAnswer = IDOK;
    std::function<void()> duringShow;
    std::vector<std::wstring> Texts() const;
};

struct ShellCall {
    HWND owner;
    std::wstring verb, file, parameters, directory;
    bool hasVerb, hasParameters, hasDirectory;
    int showCode;
    bool direct = false;  // StartProgram (CreateProcessW, recorded with the verb "open"), not the shell
    bool atShellLevel = false;  // StartAtShellLevel (the desktop shell's process, recorded with "open")
    DWORD thread = 0;           // the thread that made the call
};

// The launch calls may come from launch threads: each is recorded under a lock, and a test reads
// the records once no launch thread runs (LaunchThreadsRunning).
class RecordingSystemActions final : public ISystemActions {
public:
    RecordingSystemActions() { SetSystemActions(this); }
    ~RecordingSystemActions() override { SetSystemActions(nullptr); }
    INT_PTR Execute(HWND owner, const wchar_t* verb, const std::wstring& file, const wchar_t* parameters,
                         const wchar_t* directory, int showCode) override;
    // Recorded among the shell calls (empty parameters and directory as none); answers launchError.
    DWORD Launch(HWND owner, const std::wstring& verb, const std::wstring& file, const std::wstring& parameters,
                 const std::wstring& directory, int showCode) override;
    // Recorded among the shell calls as direct, without an owner; answers startError.
    DWORD StartProgram(const std::wstring& file, const std::wstring& parameters, const std::wstring& directory,
                       int showCode) override;
    // Answers elevation.
    Elevation ElevationOfProcessAndShell() override { return elevation; }
    // Recorded among the shell calls as at the shell's level, without an owner; answers shellLevelStarts.
    bool StartAtShellLevel(const std::wstring& file, const std::wstring& parameters, const std::wstring& directory,
                           int showCode) override;
    // Recorded with its reason; answers endSessionError (0: taken).
    DWORD EndSession(UINT flags, DWORD reason) override {
        exits.push_back(flags);
        exitReasons.push_back(reason);
        return endSessionError;
    }
    void About(HWND, const std::wstring& app, const std::wstring& otherStuff, HICON icon) override {
        abouts.push_back({app, otherStuff});
        aboutIcon = icon;
    }

    std::vector<ShellCall> shell;
    std::vector<UINT> exits;
    std::vector<DWORD> exitReasons;
    DWORD endSessionError = 0;
    std::vector<std::pair<std::wstring, std::wstring>> abouts;
    HICON aboutIcon = nullptr;
    INT_PTR shellResult = 42;
    DWORD launchError = 0;
    DWORD startError = 0;
    std::deque<DWORD> launchErrors;  // answered by the next launches, before launchError
    Elevation elevation;             // neither this process nor the shell elevated
    bool shellLevelStarts = true;
    // Runs at the start of every launch call (Launch, StartProgram, StartAtShellLevel), on the
    // calling thread, outside the lock: what the system does meanwhile, or a wait.
    std::function<void()> duringLaunch;

private:
    DWORD Record(ShellCall call);
    std::mutex lock_;
};

// Pumps this thread's messages until no launch thread runs (false after ms), then once more, so that
// a refusal a launch left is shown (the main window's kLaunchRefusedMessage).
bool WaitForLaunches(DWORD ms = 10000);

struct HotkeyCall {
    bool reg;  // true: Register, false: Unregister
    int id;
    UINT modifiers, key;
    bool operator==(const HotkeyCall& o) const {
        return reg == o.reg && id == o.id && modifiers == o.modifiers && key == o.key;
    }
};

class RecordingHotkeyApi final : public IHotkeyApi {
public:
    RecordingHotkeyApi() { SetHotkeyApi(this); }
    ~RecordingHotkeyApi() override { SetHotkeyApi(nullptr); }
    // Fails for the combinations in refused, as when another program holds them.
    bool Register(HWND, int id, UINT modifiers, UINT key) override {
        calls.push_back({true, id, modifiers, key});
        for (const auto& r : refused)
            if (r.first == modifiers && r.second == key) return false;
        return true;
    }
    bool Unregister(HWND, int id) override {
        calls.push_back({false, id, 0, 0});
        return true;
    }
    std::vector<HotkeyCall> calls;
    std::vector<std::pair<UINT, UINT>> refused;  // modifiers, key
};

// The group operations as the main window has them, on whatever hotkey seam is installed.
class GroupRegistrar final : public IHotkeyRegistrar {
public:
    bool RegisterSlotHotkeys() override { return tvx::RegisterSlotHotkeys(); }
    bool UnregisterSlotHotkeys() override { return tvx::UnregisterSlotHotkeys(); }
    bool RegisterFixedHotkeys() override { return tvx::RegisterFixedHotkeys(); }
    bool UnregisterFixedHotkeys() override { return tvx::UnregisterFixedHotkeys(); }
};

struct NotifyCall {
    DWORD message;   // NIM_ADD, NIM_MODIFY, NIM_DELETE, NIM_SETVERSION
    UINT flags;      // uFlags
    HICON icon;
    int iconSize;    // the icon's width, 0 without one
    UINT version;    // uVersion (NIM_SETVERSION)
    bool answered;
};

// Records the notification-area calls and passes them on to the shell, so the icon is really
// there; failAdds makes the next adds fail without reaching it. iconRect, when set, is the icon's
// place the shell tells; else it cannot tell (as under Wine).
class RecordingNotifyIcons final : public INotifyIcons {
public:
    RecordingNotifyIcons() { SetNotifyIcons(this); }
    ~RecordingNotifyIcons() override { SetNotifyIcons(nullptr); }
    bool Notify(DWORD message, NOTIFYICONDATAW& data) override;
    bool IconRect(HWND, UINT, RECT& rect) override {
        if (!iconRect) return false;
        rect = *iconRect;
        return true;
    }
    size_t Count(DWORD message) const;

    std::vector<NotifyCall> calls;
    int failAdds = 0;
    std::optional<RECT> iconRect;
};

}  // namespace tvx::test
