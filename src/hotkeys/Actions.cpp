#include "hotkeys/Actions.h"

#include "app/ProgramState.h"
#include "app/Publisher.h"
#include "app/SettingsStore.h"
#include "hotkeys/LaunchChecks.h"
#include "hotkeys/LaunchThread.h"
#include "hotkeys/RunningWindow.h"
#include "runtime/ComApartment.h"
#include "runtime/Dialogs.h"
#include "runtime/Environment.h"
#include "runtime/Handles.h"
#include "runtime/Path.h"
#include "runtime/SystemActions.h"
#include "runtime/SystemError.h"
#include "runtime/Text.h"

#include <windows.h>

#include <array>

namespace tvx {

std::optional<ShowModeChoice> ShowModeFromStored(const std::wstring& stored) {
    auto mode = ParseInt(stored);
    if (!mode) return std::nullopt;
    switch (*mode) {
        case 0: return ShowModeChoice{SW_SHOWMAXIMIZED, kShowModeNames[0]};
        case 2: return ShowModeChoice{SW_SHOWMINIMIZED, kShowModeNames[2]};
        default: return ShowModeChoice{SW_SHOWDEFAULT, kShowModeNames[1]};
    }
}

std::wstring LaunchQuestion(const wchar_t* word, const std::wstring& path, const std::wstring& args) {
    return std::wstring(L"真的要以") + word + L"方式启动\r\n" + path + (args.empty() ? L"" : L" " + args) + L"吗？";
}

namespace {

// The question each hotkey has open, so that a second press brings it to the front instead of
// asking again: slots 0 to 19, then the fixed hotkeys.
struct OpenQuestion {
    bool open = false;
    std::wstring text, title;
};
std::array<OpenQuestion, kSlotCount + kFixedCount> g_questions;

// Asks the hotkey's Yes/No question, owned by the main window; true only on an explicit Yes with
// the program still running. A press while the hotkey's question is open raises that question and
// answers no.
bool Confirmed(size_t hotkey, const std::wstring& text, const wchar_t* title, UINT style = MB_YESNO) {
    OpenQuestion& question = g_questions[hotkey];
    if (question.open) {
        MessageBoxes().BringToFront(question.text, question.title);
        return false;
    }
    question = OpenQuestion{true, text, title};
    struct Closed {
        OpenQuestion& q;
        ~Closed() { q.open = false; }
    } closed{question};
    int answer = ShowMessage(text, style, title, MainWindowAlive() ? MainWindowHandle : nullptr);
    // No, or a box torn down by the program's end or the session's, does nothing.
    return answer == IDYES && MainWindowAlive();
}

// The shutdown and restart questions: No is the default button, so an Enter typed into the box by
// mistake ends nothing.
constexpr UINT kEndSessionQuestionStyle = MB_YESNO | MB_DEFBUTTON2;
constexpr wchar_t kEndSessionTitle[] = L"快捷键关机";

// Ends the session as asked; a refusal is told with the system's reason.
void EndSessionOrTell(UINT flags, const wchar_t* refusedText) {
    const DWORD error = SystemActions().EndSession(flags, kPlannedEndSessionReason);
    if (error != 0 && MainWindowAlive())
        ShowMessage(std::wstring(refusedText) + L"\r\n" + SystemErrorText(error), MB_OK | MB_ICONERROR, kEndSessionTitle,
                    MainWindowHandle);
}

}  // namespace

void LaunchSlot(int n) {
    SettingsStore& store = AppSettings();
    auto mode = ShowModeFromStored(store.GetValue(keys::kShowMode, defaults::kShowMode));
    if (!mode) return;
    // %NAME% stands for the variable's value, as in a shortcut; the stored values keep the names.
    const std::wstring path = ExpandVariables(SlotPath(n));
    SlotOptions options = ReadSlotOptions(store, n);
    options.args = ExpandVariables(options.args);
    options.startIn = ExpandVariables(options.startIn);
    if (!LaunchFitsLimits(path, options)) return;
    // A copy already running is brought to the front, without a question: nothing is started. With
    // "minimize", a copy already in front is minimised instead, so one hotkey shows and hides it.
    if (options.activate) {
        if (HWND running = FindProgramWindow(path)) {
            if (options.minimize && ProgramWindowInFront(running))
                MinimizeProgramWindow(running);
            else
                BringProgramWindowToFront(running);
            return;
        }
    }
    if (AsksBeforeLaunch(store.GetValue(keys::kAskBeforeLaunch, defaults::kAskBeforeLaunch))) {
        ::SetForegroundWindow(MainWindowHandle);
        if (!Confirmed(static_cast<size_t>(n), LaunchQuestion(mode->word, path, options.args), L"快捷键启动")) return;
    }
    LaunchProgram(path, mode->showCode, options);
}

bool StartsAtShellLevel(const Elevation& elevation, bool runAs) {
    return !runAs && elevation.process && elevation.shell == false;
}

namespace {

// Whether the slot's start-in folder applies: it holds more than blanks, and the path is no shortcut.
bool UsesStartIn(const std::wstring& path, const std::wstring& startIn) {
    return !IsShortcutPath(path) && !TrimSpaces(startIn).empty();
}

}  // namespace

std::wstring WorkingFolderOf(const std::wstring& path, const std::wstring& startIn) {
    if (IsShortcutPath(path)) return {};
    return UsesStartIn(path, startIn) ? TrimSpaces(startIn) : FolderOf(path);
}

namespace {

// A full path that names its file as it stands: a drive ("C:\\") or a share ("\\\\server\\...")
// first, backslashes only, nothing the shell expands or splits ("%", a quote).
bool IsLiteralFullPath(const std::wstring& path) {
    if (path.size() < 4 || path.find_first_of(L"/%\"") != std::wstring::npos) return false;
    const wchar_t letter = static_cast<wchar_t>(path[0] | 0x20);
    const bool drive = letter >= L'a' && letter <= L'z' && path[1] == L':' && path[2] == L'\\';
    const bool share = path[0] == L'\\' && path[1] == L'\\' && path[2] != L'\\' && path[2] != L'?' && path[2] != L'.';
    return drive || share;
}

bool IsExistingFile(const std::wstring& path) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Whether the program's file name has an App Paths entry (for this user or the machine), which the
// shell applies when it starts the program.
bool HasAppPathsEntry(const std::wstring& path) {
    const std::wstring key = L"Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\" + FileNameOf(path);
    for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
        HKEY opened = nullptr;
        if (::RegOpenKeyExW(root, key.c_str(), 0, KEY_QUERY_VALUE, &opened) == ERROR_SUCCESS) {
            UniqueKey owned(opened);
            return true;
        }
    }
    return false;
}

// How a slot's program starts. Directly (CreateProcessW, as the shell itself starts a program): an
// existing ".exe" named by its literal full path, run as the user. Everything else through the
// shell, which does more there than start a file: documents, folders, shortcuts (their own
// settings), web addresses, bare or relative names (found as the shell finds them, App Paths
// included), "run as administrator", and a program the shell treats apart: one marked as
// downloaded (its Zone.Identifier stream, whose zone the shell checks and warns about) or one with
// an App Paths entry of its own.
bool StartsDirectly(const std::wstring& path, bool runAs) {
    return !runAs && HasExtension(path, L".exe") && IsLiteralFullPath(path) && IsExistingFile(path) &&
           ::GetFileAttributesW((path + L":Zone.Identifier").c_str()) == INVALID_FILE_ATTRIBUTES &&
           !HasAppPathsEntry(path);
}

}  // namespace

std::optional<std::wstring> StartSlotProgram(const std::wstring& path, int showCode, const SlotOptions& options,
                                             HWND owner) {
    if (TrimSpaces(path).empty()) return std::nullopt;
    auto refusal = [&path](const std::wstring& reason) {
        return std::optional<std::wstring>(L"无法启动：\r\n" + path + L"\r\n\r\n" + reason);
    };
    WaitAsATestAsks(path);
    std::wstring folder = WorkingFolderOf(path, options.startIn);
    DWORD attributes = folder.empty() ? INVALID_FILE_ATTRIBUTES : ::GetFileAttributesW(folder.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        // The program's own folder may be gone (the system then chooses); a start-in folder the
        // user chose is not replaced by another.
        if (UsesStartIn(path, options.startIn)) return refusal(L"起始位置不存在：" + folder);
        folder.clear();
    }
    // COM is made ready on this thread before the first call to the shell, as the shell asks.
    std::optional<ComApartment> com;
    // Run elevated by a user whose shell is not: the program starts at the user's own level, through
    // the shell's process, unless the slot asks for the administrator; where that fails, as below.
    if (StartsAtShellLevel(SystemActions().ElevationOfProcessAndShell(), options.runAs)) {
        com.emplace();
        if (SystemActions().StartAtShellLevel(path, options.args, folder, showCode)) return std::nullopt;
    }
    const bool direct = StartsDirectly(path, options.runAs);
    DWORD error = direct ? SystemActions().StartProgram(path, options.args, folder, showCode) : 0;
    // The shell starts everything else, and a program that asks to run as administrator (the shell
    // asks the user for that).
    if (!direct || error == kErrorElevationRequired) {
        if (!com) com.emplace();
        error = SystemActions().Launch(owner, options.runAs ? L"runas" : L"open", path, options.args, folder, showCode);
    }
    if (error == 0 || error == ERROR_CANCELLED) return std::nullopt;
    return refusal(SystemErrorText(error, path));
}

void LaunchProgram(const std::wstring& path, int showCode, const SlotOptions& options) {
    // The press gave this process the right to set the foreground window; it passes it on now,
    // while it holds it, to whichever program starts.
    ::AllowSetForegroundWindow(ASFW_ANY);
    HWND owner = MainWindowHandle;
    RunLaunchThread([path, showCode, options, owner] { return StartSlotProgram(path, showCode, options, owner); });
}

void RunFixedHotkey(int f) {
    const size_t question = static_cast<size_t>(kSlotCount) + static_cast<size_t>(f);
    switch (f) {
        case 0:
            if (Confirmed(question, L"真的要关机吗？请确保你已经保存了所有应保存的数据！", kEndSessionTitle,
                          kEndSessionQuestionStyle))
                EndSessionOrTell(kShutdownFlags, L"无法关机");
            break;
        case 1:
            if (Confirmed(question, L"真的要重启吗？请确保你已经保存了所有应保存的数据！", kEndSessionTitle,
                          kEndSessionQuestionStyle))
                EndSessionOrTell(kRestartFlags, L"无法重启");
            break;
        case 2:
            if (auto address = WebAddressToOpen(AppSettings().GetValue(keys::kWebAddress, kDefaultWebAddress)))
                SystemActions().Execute(MainWindowHandle, L"open", *address, nullptr, nullptr, SW_SHOWMAXIMIZED);
            break;
        default: break;
    }
}

}  // namespace tvx
