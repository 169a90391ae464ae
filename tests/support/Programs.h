#pragma once
// End-to-end helpers: start a real program of the build (Tolvenix.exe, tvx_marker.exe) in this
// Wine desktop, find its windows, read and answer its message boxes, and press keys.

#include "runtime/Handles.h"

#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tvx::test {

// The folder of this test program, where every executable of the build lies.
std::wstring BinDir();

class RunningProgram {
public:
    // Starts exePath (full path) with the given command-line arguments and, besides this
    // process's environment, the variables of environment ("NAME=value"); the program's working
    // directory is its own folder; standardOutput, when given, is inherited as its standard output
    // and error. Check started() afterwards.
    explicit RunningProgram(const std::wstring& exePath, const std::wstring& arguments = L"",
                            const std::vector<std::wstring>& environment = {}, HANDLE standardOutput = nullptr);
    ~RunningProgram();  // ends the program if it still runs (TerminateProcess), waits for it
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    bool started() const { return static_cast<bool>(process_); }
    DWORD pid() const { return pid_; }
    HANDLE process() const { return process_.get(); }
    // A top-level window of this program with that class name (visible or not), within ms.
    HWND WaitForWindow(const wchar_t* className, DWORD ms) const;
    // As WaitForWindow, and then until that window is visible (null when it never shows).
    HWND WaitForShownWindow(const wchar_t* className, DWORD ms) const;
    // Every top-level window of this program with that class name, now.
    std::vector<HWND> Windows(const wchar_t* className) const;
    bool WaitForExit(DWORD ms) const;
    bool Running() const;
    // The exit code once the process has ended.
    std::optional<DWORD> ExitCode() const;
    void Kill();

private:
    UniqueKernelHandle process_;
    DWORD pid_ = 0;
};

// A message box of another process: window "#32770" whose static control 0xFFFF holds the text.
struct ForeignBox {
    HWND hwnd = nullptr;
    std::wstring title;
    std::wstring text;
};
// The message boxes process pid shows now.
std::vector<ForeignBox> MessageBoxesOf(DWORD pid);
// The first message box that process pid shows within ms, with that title when one is given
// (nullopt when none appears).
std::optional<ForeignBox> WaitForMessageBox(DWORD pid, DWORD ms, const wchar_t* title = nullptr);
// Presses a button of the box (IDOK, IDYES, IDNO) by sending it WM_COMMAND, and waits until the box
// is gone (a test failure when it stays).
void AnswerMessageBox(const ForeignBox& box, int buttonId);
// True when no message box of pid appears within ms.
bool NoMessageBoxFor(DWORD pid, DWORD ms);

// Sends a key combination with SendInput: modifier keys down (MOD_ALT/MOD_CONTROL/MOD_SHIFT/MOD_WIN),
// the key down and up, modifiers up.
void PressKeys(UINT modifiers, UINT vk);
// Holds a combination down as a hand does: the modifiers and the key go down, the key's down event
// comes keyDowns times in all (the keyboard's repeats, 30 ms apart), then everything is released.
void HoldKeys(UINT modifiers, UINT vk, int keyDowns);

// Types text as characters with SendInput (the keyboard layout does not matter).
void TypeText(const std::wstring& text);

// A left click at a screen point through SendInput, with pauses that let Wine's desktop see the
// pointer arrive and the button go down before it goes up.
void ClickAt(int x, int y);

// Whether another process holds this hotkey combination: tries RegisterHotKey itself and releases
// it again when that succeeds. The probe holds the combination for that moment, and a program that
// registers it then fails: probe a program only once it is done registering. A probe that fails for
// another reason than ERROR_HOTKEY_ALREADY_REGISTERED is a test failure and counts as not taken.
bool CombinationTaken(UINT modifiers, UINT vk);

// Another program of the desktop (this test process) holding a combination while the object lives.
class HeldCombination {
public:
    HeldCombination(UINT modifiers, UINT vk);
    ~HeldCombination();
    HeldCombination(const HeldCombination&) = delete;
    HeldCombination& operator=(const HeldCombination&) = delete;
    bool held() const { return held_; }

private:
    HWND window_;
    bool held_ = false;
};

// A named mutex that no process may open (a security descriptor that grants nothing), as an object of
// a program run as administrator is for one at the normal level. Null when it could not be made or
// existed already.
UniqueKernelHandle CreateUnopenableMutex(const wchar_t* name);

// Whether the taskbar holds the notification icon id of window (of this process or another).
bool TrayIconPresent(HWND window, UINT id);

// Full-window text of a window (WM_GETTEXT).
std::wstring WindowText(HWND hwnd);

// Polls done() every 25 ms until it is true or ms milliseconds have passed; returns done().
bool Eventually(const std::function<bool()>& done, DWORD ms);

bool FileExists(const std::wstring& path);
std::string ReadFileBytes(const std::wstring& path);
// Writes the file whole; a test failure when it cannot.
void WriteFileBytes(const std::wstring& path, const std::string& bytes);

// A fresh copy of tvx_marker.exe at BinDir() \ name, with no log yet; the copy appends a line to
// log() each time it is started. A name with a folder ("own\\marker.exe") gets that folder made
// when it is missing. When the object goes, the copy and its log are deleted, and the folder too
// once it is empty. A copy that fails, or an old log that cannot be deleted, is a test failure.
class MarkerCopy {
public:
    explicit MarkerCopy(const std::wstring& name);
    ~MarkerCopy();
    MarkerCopy(const MarkerCopy&) = delete;
    MarkerCopy& operator=(const MarkerCopy&) = delete;

    const std::wstring& path() const { return path_; }
    const std::wstring& log() const { return log_; }  // path() + ".log"

private:
    std::wstring path_;
    std::wstring log_;
};

}  // namespace tvx::test
