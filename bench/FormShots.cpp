// Form shots, run on demand (never as a test): the real main window, the settings dialog on each of
// its three pages, the launch options dialog and the tray menu, each saved as it is drawn to
// FOLDER/NAME.bmp, at the DPI the program runs at. scripts/form-shots.sh runs it at 96
// and 144 DPI and compares two sets pixel by pixel. Under Wine:
//   tvx_form_shots.exe FOLDER
// Exits with 1 when the main window does not load or a shot cannot be saved.

#include "app/BulletinFetch.h"
#include "app/ProgramState.h"
#include "app/SettingsKeys.h"
#include "app/SettingsStore.h"
#include "runtime/Dpi.h"
#include "runtime/Handles.h"
#include "ui/main/MainWindowLayout.h"
#include "ui/main/TrayIcon.h"
#include "ui/main/TrayProgram.h"
#include "ui/settings/LaunchOptionsDialog.h"
#include "ui/settings/OpenSettings.h"
#include "ui/settings/SettingsDialog.h"
#include "ui/settings/SettingsDialogIds.h"

#include <commctrl.h>
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace tvx {
namespace {

std::wstring g_folder;
bool g_failed = false;

// Until the window is the active one (its caption is drawn active), at most three seconds.
void WaitUntilActive(HWND window) {
    ::SetForegroundWindow(window);
    for (int i = 0; i < 300 && ::GetForegroundWindow() != window; ++i) {
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
        ::Sleep(10);
    }
}

// Lets the windows paint: every message that comes for ms milliseconds.
void Settle(DWORD ms = 600) {
    const ULONGLONG end = ::GetTickCount64() + ms;
    MSG msg;
    while (::GetTickCount64() < end) {
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
        ::Sleep(10);
    }
}

// What the window shows, frame and controls, as 24-bit bottom-up rows. Read from the window's own DC:
// Wine keeps a surface for every top-level window, so what lies over it, or was there before it
// moved, does not show.
std::vector<BYTE> Capture(HWND window, int width, int height) {
    const DWORD stride = (static_cast<DWORD>(width) * 3 + 3) & ~3u;
    std::vector<BYTE> pixels(static_cast<size_t>(stride) * static_cast<size_t>(height));
    HDC windowDc = ::GetWindowDC(window);
    UniqueMemoryDC dc(::CreateCompatibleDC(windowDc));
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = width;
    bi.bmiHeader.biHeight = height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 24;
    bi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = ::CreateDIBSection(windowDc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = ::SelectObject(dc.get(), bitmap);
    ::BitBlt(dc.get(), 0, 0, width, height, windowDc, 0, 0, SRCCOPY);
    ::GdiFlush();
    ::SelectObject(dc.get(), old);
    ::ReleaseDC(window, windowDc);
    if (bits) std::memcpy(pixels.data(), bits, pixels.size());
    ::DeleteObject(bitmap);
    return pixels;
}

// The window as a BMP file, once two captures a moment apart agree: a popup menu under load is still
// being painted for a while after it shows.
void Shoot(HWND window, const wchar_t* name) {
    RECT r{};
    if (!window || !::GetWindowRect(window, &r)) {
        std::fwprintf(stderr, L"no window for %ls\n", name);
        g_failed = true;
        return;
    }
    const int width = r.right - r.left, height = r.bottom - r.top;
    ::RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    std::vector<BYTE> pixels = Capture(window, width, height);
    for (int attempt = 0; attempt < 20; ++attempt) {
        Settle(300);
        std::vector<BYTE> again = Capture(window, width, height);
        if (again == pixels) break;
        pixels = std::move(again);
    }

    BITMAPINFOHEADER info{};
    info.biSize = sizeof(info);
    info.biWidth = width;
    info.biHeight = height;
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biCompression = BI_RGB;
    info.biSizeImage = static_cast<DWORD>(pixels.size());
    BITMAPFILEHEADER file{};
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
    file.bfSize = file.bfOffBits + info.biSizeImage;
    const std::wstring path = g_folder + L"\\" + name + L".bmp";
    FILE* out = _wfopen(path.c_str(), L"wb");
    if (!out) {
        std::fwprintf(stderr, L"cannot write %ls\n", path.c_str());
        g_failed = true;
        return;
    }
    std::fwrite(&file, sizeof(file), 1, out);
    std::fwrite(&info, sizeof(info), 1, out);
    std::fwrite(pixels.data(), 1, pixels.size(), out);
    std::fclose(out);
    std::wprintf(L"shot %ls %dx%d\n", name, width, height);
}

void ShowSettingsPage(SettingsDialog& dialog, int index) {
    HWND tab = dialog.Control(settings_ids::kTab);
    TabCtrl_SetCurSel(tab, index);
    NMHDR header{tab, static_cast<UINT_PTR>(settings_ids::kTab), static_cast<UINT>(TCN_SELCHANGE)};
    ::SendMessageW(dialog.hwnd(), WM_NOTIFY, settings_ids::kTab, reinterpret_cast<LPARAM>(&header));
    Settle();
}

// Runs inside the modal loops below: shoots what is open, then ends it.
void CALLBACK ShootOptions(HWND, UINT, UINT_PTR id, DWORD) {
    ::KillTimer(nullptr, id);
    WaitUntilActive(SlotOptionsWindow());
    Settle();
    Shoot(SlotOptionsWindow(), L"options");
    CancelSlotOptions();
}

// The tray menu with the first program of its list highlighted by the keys, then closed.
void CALLBACK ShootHighlightedItem(HWND, UINT, UINT_PTR id, DWORD) {
    ::KillTimer(nullptr, id);
    Settle();
    Shoot(::FindWindowW(L"#32768", nullptr), L"tray-menu-highlight");
    ::EndMenu();
}

void CALLBACK ShootTrayMenu(HWND, UINT, UINT_PTR id, DWORD) {
    ::KillTimer(nullptr, id);
    Settle();
    HWND popup = ::FindWindowW(L"#32768", nullptr);
    Shoot(popup, L"tray-menu");
    // For the menu's own loop, once this returns: Down from no selection, eight times, highlights
    // the first item of the list of hotkeys.
    for (int i = 0; i < 8; ++i) ::PostMessageW(popup, WM_KEYDOWN, VK_DOWN, 0);
    ::SetTimer(nullptr, 0, 800, ShootHighlightedItem);
}

// The same rows every run: the tray menu then lists programs with their icons (one whose file is
// missing), a combination of the fixed hotkeys, and the settings pages show rows filled in.
void SetShownRows() {
    SettingsStore& store = AppSettings();
    struct Row {
        int slot;
        const wchar_t* path;
        const wchar_t* modifier;
        const wchar_t* key;
    };
    for (const Row& row : {Row{0, L"C:\\windows\\notepad.exe", L"5", L"78"},
                           Row{1, L"C:\\windows\\regedit.exe", L"0", L"49"},
                           Row{2, L"C:\\windows\\system32\\taskmgr.exe", L"7", L"84"},
                           Row{4, L"C:\\工具\\不在了.exe", L"0", L"52"}}) {
        store.SaveValue(keys::SlotEnable(row.slot), L"1");
        store.SaveValue(keys::SlotPath(row.slot), row.path);
        store.SaveValue(keys::SlotModifier(row.slot), row.modifier);
        store.SaveValue(keys::SlotKey(row.slot), row.key);
    }
    store.SaveValue(keys::FixedEnable(0), L"1");
    LoadEnableFlags();
}

int Run(const wchar_t* folder) {
    g_folder = folder;
    SetShownRows();
    ::SetCursorPos(5, 5);
    TrayProgram& program = TrayProgram::Instance();
    if (!program.Start() || !program.window().hwnd()) return 1;
    HWND main = program.window().hwnd();
    ::SetWindowPos(main, HWND_TOP, 40, 40, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    WaitUntilActive(main);
    Settle(1500);
    Shoot(main, L"main");
    // The focus rectangle on the dark faces, where it must stand out in white.
    for (auto [button, name] : {std::pair{kSettingsButton, L"main-focus-settings"}, std::pair{kHideButton, L"main-focus-hide"}}) {
        ::SetFocus(::GetDlgItem(main, button));
        Settle(300);
        Shoot(main, name);
    }
    ::SetFocus(::GetDlgItem(main, kSetAutoStartButton));

    OpenSettingsDialog(program);
    SettingsDialog* dialog = SettingsDialog::Current();
    if (!dialog) return 1;
    ::SetWindowPos(dialog->hwnd(), HWND_TOP, 60, 30, 0, 0, SWP_NOSIZE);
    WaitUntilActive(dialog->hwnd());
    Settle(1000);
    const wchar_t* pages[] = {L"settings-general", L"settings-slots-1", L"settings-slots-2"};
    for (int i = 0; i < 3; ++i) {
        ShowSettingsPage(*dialog, i);
        Shoot(dialog->hwnd(), pages[i]);
    }

    ::SetTimer(nullptr, 0, 1200, ShootOptions);
    SlotOptions options{};
    EditSlotOptions(dialog->hwnd(), 0, L"C:\\windows\\notepad.exe", options);
    CloseSettingsDialog();
    Settle();

    ::SetCursorPos(300, 300);
    ::SetTimer(nullptr, 0, 1500, ShootTrayMenu);
    ::SendMessageW(main, kTrayCallbackMessage, kTrayIconId, WM_RBUTTONDOWN);
    Settle();

    ::DestroyWindow(main);
    Settle(300);
    return g_failed ? 1 : 0;
}

}  // namespace
}  // namespace tvx

int wmain(int argc, wchar_t** argv) {
    // The program's start begins the bulletin's fetch by starting its own exe again with the fetch
    // switch: this exe then fetches nothing, rather than opening a second set of windows that would
    // take the foreground from the forms being shot.
    if (argc >= 2 && std::wcscmp(argv[1], tvx::kFetchBulletinSwitch) == 0) return 1;
    if (argc < 2) {
        std::fputs("tvx_form_shots.exe FOLDER\n", stderr);
        return 2;
    }
    return tvx::Run(argv[1]);
}
