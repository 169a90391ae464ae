#include "support/Programs.h"

#include "runtime/Path.h"
#include "support/Input.h"

#include <gtest/gtest.h>

#include <shellapi.h>

#include <cwchar>
#include <fstream>
#include <sstream>
#include <vector>

namespace tvx::test {
namespace {

std::wstring ClassOf(HWND hwnd) {
    wchar_t name[256] = {};
    ::GetClassNameW(hwnd, name, 255);
    return name;
}

DWORD ProcessOf(HWND hwnd) {
    DWORD pid = 0;
    ::GetWindowThreadProcessId(hwnd, &pid);
    return pid;
}

struct WindowQuery {
    DWORD pid;
    std::wstring className;
    bool visibleOnly;
    std::vector<HWND> found;
};

BOOL CALLBACK CollectWindow(HWND hwnd, LPARAM lParam) {
    auto* query = reinterpret_cast<WindowQuery*>(lParam);
    if (ProcessOf(hwnd) == query->pid && ClassOf(hwnd) == query->className &&
        (!query->visibleOnly || ::IsWindowVisible(hwnd)))
        query->found.push_back(hwnd);
    return TRUE;
}

std::vector<HWND> TopWindows(DWORD pid, const wchar_t* className, bool visibleOnly) {
    WindowQuery query{pid, className, visibleOnly, {}};
    ::EnumWindows(&CollectWindow, reinterpret_cast<LPARAM>(&query));
    return query.found;
}

}  // namespace

std::wstring BinDir() {
    wchar_t path[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring dir = path;
    return dir.substr(0, dir.find_last_of(L"\\/"));
}

RunningProgram::RunningProgram(const std::wstring& exePath, const std::wstring& arguments,
                               const std::vector<std::wstring>& environment, HANDLE standardOutput) {
    std::wstring commandLine = L"\"" + exePath + L"\"";
    if (!arguments.empty()) commandLine += L" " + arguments;
    std::wstring directory = exePath.substr(0, exePath.find_last_of(L"\\/"));
    // This process's block, less the variables given, with those after it: each "NAME=value"
    // and a NUL, then one more NUL.
    std::wstring block;
    if (!environment.empty()) {
        auto given = [&](const wchar_t* v) {
            for (const std::wstring& e : environment) {
                size_t name = e.find(L'=') + 1;
                if (wcslen(v) >= name && ::CompareStringOrdinal(v, static_cast<int>(name), e.c_str(), static_cast<int>(name), TRUE) ==
                    CSTR_EQUAL)
                    return true;
            }
            return false;
        };
        if (wchar_t* own = ::GetEnvironmentStringsW()) {
            for (const wchar_t* v = own; *v; v += wcslen(v) + 1)
                if (!given(v)) block.append(v, wcslen(v) + 1);
            ::FreeEnvironmentStringsW(own);
        }
        for (const std::wstring& v : environment) block.append(v.c_str(), v.size() + 1);
        block.push_back(L'\0');
    }
    STARTUPINFOW si{};
    si.cb = sizeof(si);
    if (standardOutput) {
        si.dwFlags = STARTF_USESTDHANDLES;
        si.hStdOutput = si.hStdError = standardOutput;
    }
    PROCESS_INFORMATION pi{};
    if (::CreateProcessW(exePath.c_str(), commandLine.data(), nullptr, nullptr, standardOutput != nullptr,
                         CREATE_UNICODE_ENVIRONMENT,
                         block.empty() ? nullptr : block.data(), directory.c_str(), &si, &pi)) {
        UniqueKernelHandle(pi.hThread).reset();
        process_.reset(pi.hProcess);
        pid_ = pi.dwProcessId;
    }
}

RunningProgram::~RunningProgram() {
    if (!process_) return;
    Kill();
}

HWND RunningProgram::WaitForWindow(const wchar_t* className, DWORD ms) const {
    DWORD start = ::GetTickCount();
    do {
        auto found = TopWindows(pid_, className, false);
        if (!found.empty()) return found.front();
        ::Sleep(20);
    } while (::GetTickCount() - start < ms);
    return nullptr;
}

HWND RunningProgram::WaitForShownWindow(const wchar_t* className, DWORD ms) const {
    DWORD start = ::GetTickCount();
    HWND hwnd = WaitForWindow(className, ms);
    if (!hwnd) return nullptr;
    DWORD spent = ::GetTickCount() - start;
    bool shown = Eventually([&] { return ::IsWindowVisible(hwnd) != FALSE; }, spent < ms ? ms - spent : 0);
    return shown ? hwnd : nullptr;
}

std::vector<HWND> RunningProgram::Windows(const wchar_t* className) const { return TopWindows(pid_, className, false); }

bool RunningProgram::WaitForExit(DWORD ms) const {
    return process_ && ::WaitForSingleObject(process_.get(), ms) == WAIT_OBJECT_0;
}

bool RunningProgram::Running() const { return process_ && ::WaitForSingleObject(process_.get(), 0) == WAIT_TIMEOUT; }

std::optional<DWORD> RunningProgram::ExitCode() const {
    DWORD code = 0;
    if (!process_ || Running() || !::GetExitCodeProcess(process_.get(), &code)) return std::nullopt;
    return code;
}

void RunningProgram::Kill() {
    if (Running()) {
        ::TerminateProcess(process_.get(), 99);
        ::WaitForSingleObject(process_.get(), 5000);
    }
}

std::vector<ForeignBox> MessageBoxesOf(DWORD pid) {
    std::vector<ForeignBox> boxes;
    for (HWND box : TopWindows(pid, L"#32770", true)) {
        HWND textControl = ::GetDlgItem(box, 0xFFFF);
        if (textControl) boxes.push_back(ForeignBox{box, WindowText(box), WindowText(textControl)});
    }
    return boxes;
}

std::optional<ForeignBox> WaitForMessageBox(DWORD pid, DWORD ms, const wchar_t* title) {
    DWORD start = ::GetTickCount();
    do {
        for (ForeignBox& box : MessageBoxesOf(pid))
            if (!title || box.title == title) return box;
        ::Sleep(20);
    } while (::GetTickCount() - start < ms);
    return std::nullopt;
}

void AnswerMessageBox(const ForeignBox& box, int buttonId) {
    HWND button = ::GetDlgItem(box.hwnd, buttonId);
    ::PostMessageW(box.hwnd, WM_COMMAND, MAKEWPARAM(buttonId, BN_CLICKED), reinterpret_cast<LPARAM>(button));
    // Wait until the box is gone, so the next WaitForMessageBox finds the next box.
    EXPECT_TRUE(Eventually([&] { return !::IsWindow(box.hwnd); }, 5000)) << "the box stayed after its answer " << buttonId;
}

bool NoMessageBoxFor(DWORD pid, DWORD ms) { return !WaitForMessageBox(pid, ms).has_value(); }

namespace {

std::vector<WORD> ModifierKeys(UINT modifiers) {
    std::vector<WORD> mods;
    if (modifiers & MOD_CONTROL) mods.push_back(VK_CONTROL);
    if (modifiers & MOD_ALT) mods.push_back(VK_MENU);
    if (modifiers & MOD_SHIFT) mods.push_back(VK_SHIFT);
    if (modifiers & MOD_WIN) mods.push_back(VK_LWIN);
    return mods;
}

}  // namespace

HeldCombination::HeldCombination(UINT modifiers, UINT vk)
    : window_(::CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr)) {
    held_ = ::RegisterHotKey(window_, 1, modifiers, vk) != FALSE;
}

HeldCombination::~HeldCombination() {
    ::UnregisterHotKey(window_, 1);
    ::DestroyWindow(window_);
}

// Wine's X11 driver makes its key state agree with the X server's each time a window gains the focus,
// and releases what the X server does not hold: every key that SendInput pressed. A modifier sent
// while a window is being activated (a box that just opened or closed) can so be let go before its
// key follows, and the press arrives without it. So a press waits until the foreground window has
// stayed the same for a while and its process has handled its input (the activation with it).
void SettleForeground() {
    const DWORD deadline = ::GetTickCount() + 3000;
    HWND last = ::GetForegroundWindow();
    int steady = 0;
    while (steady < 3 && static_cast<int>(deadline - ::GetTickCount()) > 0) {
        ::Sleep(50);
        HWND now = ::GetForegroundWindow();
        steady = now == last ? steady + 1 : 0;
        last = now;
    }
    // The test's own windows handle their activation when the test pumps its messages.
    if (!last || ProcessOf(last) == ::GetCurrentProcessId()) return;
    HANDLE process = ::OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION, FALSE, ProcessOf(last));
    if (!process) return;
    ::WaitForInputIdle(process, 2000);
    ::CloseHandle(process);
}

void HoldKeys(UINT modifiers, UINT vk, int keyDowns) {
    SettleForeground();
    std::vector<WORD> mods = ModifierKeys(modifiers);
    for (WORD m : mods) SendKey(m, false);
    for (int i = 0; i < keyDowns; ++i) {
        SendKey(static_cast<WORD>(vk), false);
        ::Sleep(30);
    }
    SendKey(static_cast<WORD>(vk), true);
    for (auto it = mods.rbegin(); it != mods.rend(); ++it) SendKey(*it, true);
}

void PressKeys(UINT modifiers, UINT vk) {
    SettleForeground();
    std::vector<WORD> mods = ModifierKeys(modifiers);
    std::vector<INPUT> inputs(mods.size() * 2 + 2);
    size_t i = 0;
    for (WORD m : mods) inputs[i++] = KeyInput(m, false);
    inputs[i++] = KeyInput(static_cast<WORD>(vk), false);
    inputs[i++] = KeyInput(static_cast<WORD>(vk), true);
    for (auto it = mods.rbegin(); it != mods.rend(); ++it) inputs[i++] = KeyInput(*it, true);
    ::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

void TypeText(const std::wstring& text) {
    std::vector<INPUT> inputs;
    for (wchar_t c : text) {
        for (DWORD up : {DWORD(0), DWORD(KEYEVENTF_KEYUP)}) {
            INPUT in{};
            in.type = INPUT_KEYBOARD;
            in.ki.wScan = c;
            in.ki.dwFlags = KEYEVENTF_UNICODE | up;
            inputs.push_back(in);
        }
    }
    ::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

void ClickAt(int x, int y) {
    // The pointer must rest on the spot before the press: a press that follows a jump is often
    // taken at the old spot, and the X server now and then echoes an earlier position late. So
    // move until the pointer reads the spot twice in a row, a pause apart.
    for (int attempt = 0; attempt < 5; ++attempt) {
        ::SetCursorPos(x, y);
        ::Sleep(100);
        POINT first{}, second{};
        ::GetCursorPos(&first);
        ::Sleep(60);
        ::GetCursorPos(&second);
        if (first.x == x && first.y == y && second.x == x && second.y == y) break;
    }
    INPUT in[2] = {};
    in[0].type = in[1].type = INPUT_MOUSE;
    in[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    in[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    ::SendInput(1, &in[0], sizeof(INPUT));
    ::Sleep(100);
    ::SendInput(1, &in[1], sizeof(INPUT));
    ::Sleep(150);
}

bool CombinationTaken(UINT modifiers, UINT vk) {
    constexpr int kProbeId = 0x3A5C;
    if (::RegisterHotKey(nullptr, kProbeId, modifiers, vk)) {
        ::UnregisterHotKey(nullptr, kProbeId);
        return false;
    }
    // Only this error says that someone holds the combination; any other is a failed probe.
    const DWORD error = ::GetLastError();
    EXPECT_EQ(static_cast<DWORD>(ERROR_HOTKEY_ALREADY_REGISTERED), error) << "the probe of " << vk << " failed";
    return error == ERROR_HOTKEY_ALREADY_REGISTERED;
}

bool TrayIconPresent(HWND window, UINT id) {
    // Changing the tip succeeds only for an icon that exists; the tip set is the program's own.
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof(data);
    data.hWnd = window;
    data.uID = id;
    data.uFlags = NIF_TIP;
    wcscpy(data.szTip, L"Dorvalin");
    return window && ::Shell_NotifyIconW(NIM_MODIFY, &data) != FALSE;
}

std::wstring WindowText(HWND hwnd) {
    wchar_t text[4096] = {};
    DWORD_PTR copied = 0;
    ::SendMessageTimeoutW(hwnd, WM_GETTEXT, 4095, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 2000, &copied);
    return text;
}

bool Eventually(const std::function<bool()>& done, DWORD ms) {
    DWORD start = ::GetTickCount();
    while (!done()) {
        if (::GetTickCount() - start > ms) return false;
        ::Sleep(25);
    }
    return true;
}

bool FileExists(const std::wstring& path) { return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

std::string ReadFileBytes(const std::wstring& path) {
    std::ifstream in(path.c_str(), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void WriteFileBytes(const std::wstring& path, const std::string& bytes) {
    std::ofstream out(path.c_str(), std::ios::binary | std::ios::trunc);
    out << bytes;
    out.close();
    EXPECT_TRUE(out) << "the file was not written";
}

MarkerCopy::MarkerCopy(const std::wstring& name) : path_(BinDir() + L"\\" + name), log_(path_ + L".log") {
    const std::wstring folder = FolderOf(path_);
    if (folder != BinDir()) ::CreateDirectoryW(folder.c_str(), nullptr);
    EXPECT_TRUE(::CopyFileW((BinDir() + L"\\tvx_marker.exe").c_str(), path_.c_str(), FALSE)) << "no marker copy";
    // A log left from an earlier run would count as a launch.
    ::DeleteFileW(log_.c_str());
    EXPECT_FALSE(FileExists(log_)) << "an old marker log stays";
}

MarkerCopy::~MarkerCopy() {
    ::DeleteFileW(log_.c_str());
    ::DeleteFileW(path_.c_str());
    const std::wstring folder = FolderOf(path_);
    if (folder != BinDir()) ::RemoveDirectoryW(folder.c_str());
}

UniqueKernelHandle CreateUnopenableMutex(const wchar_t* name) {
    SECURITY_DESCRIPTOR grantsNothing;
    ACL empty;
    if (!::InitializeSecurityDescriptor(&grantsNothing, SECURITY_DESCRIPTOR_REVISION) ||
        !::InitializeAcl(&empty, sizeof(empty), ACL_REVISION) ||
        !::SetSecurityDescriptorDacl(&grantsNothing, TRUE, &empty, FALSE))
        return UniqueKernelHandle();
    SECURITY_ATTRIBUTES attributes{sizeof(attributes), &grantsNothing, FALSE};
    UniqueKernelHandle mutex(::CreateMutexW(&attributes, FALSE, name));
    if (::GetLastError() == ERROR_ALREADY_EXISTS) mutex.reset();
    return mutex;
}

}  // namespace tvx::test
