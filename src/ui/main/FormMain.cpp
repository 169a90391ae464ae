/*
 * Creates the main window, centred on the primary screen, registers the hotkeys for it and then
 * puts MainWindowProc in front of its own procedure. Load publishes the handle in MainWindowHandle
 * before it registers anything, and clears HotkeysSuspended before the window shows. WM_DESTROY
 * undoes this through Unload while the handle is still valid, then ends the message loop.
 */
#include "ui/main/FormMain.h"

#include "app/Module1.h"
#include "app/ResourceIds.h"
#include "hotkeys/MainWindowProc.h"
#include "runtime/Dialogs.h"

namespace tvx {
namespace {

constexpr wchar_t kClassName[] = L"TolvenixFormMain";
constexpr wchar_t kCaption[] = L"     Solmira－Praxilon";
// Blue FF, green C0, red C0: a light blue.
constexpr COLORREF kBackColor = 0xFFC0C0;  // BGR, as the form stores it

// 15 twips to a pixel at 96 DPI.
int TwipsToPixels(int twips) { return twips / 15; }

}  // namespace

FormMain& FormMain::Instance() {
    static FormMain form;
    return form;
}

bool FormMain::Load() {
    HINSTANCE instance = ::GetModuleHandleW(nullptr);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = &FormMain::WindowProc;
    wc.hInstance = instance;
    wc.hIcon = ::LoadIconW(instance, MAKEINTRESOURCEW(IDI_TVX_MAIN));
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = ::CreateSolidBrush(kBackColor);
    wc.lpszClassName = kClassName;
    ::RegisterClassExW(&wc);

    // 5550 / 15 = 370 pixels wide, 4095 / 15 = 273 high, frame included.
    int width = TwipsToPixels(5550), height = TwipsToPixels(4095);
    int x = (::GetSystemMetrics(SM_CXSCREEN) - width) / 2, y = (::GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    hwnd_ = ::CreateWindowExW(0, kClassName, kCaption, WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN, x, y,
                              width, height, nullptr, nullptr, instance, this);
    if (!hwnd_) return false;

    MainWindowHandle = hwnd_;                                                         // step 2
    // A refused registration is only told: the load goes on and still returns true.
    if (!RegHk()) ShowMessage(L"无法注册快捷键", MB_OK, L"Tolvenix");                  // step 3
    if (!RegPowIe()) ShowMessage(L"无法注册开关机与Internet快捷键", MB_OK, L"Tolvenix");  // step 4
    PreviousWindowProc = reinterpret_cast<WNDPROC>(                                   // step 5
        ::SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&MainWindowProc)));
    HotkeysSuspended = false;  // step 7
    ::ShowWindow(hwnd_, SW_SHOW);  // step 9
    ::UpdateWindow(hwnd_);
    return true;
}

// The tvx:: is needed: without it the member would call itself.
bool FormMain::RegHk() { return tvx::RegHk(); }
bool FormMain::UnRegHk() { return tvx::UnRegHk(); }
bool FormMain::RegPowIe() { return tvx::RegPowIe(); }
bool FormMain::UnRegPowIe() { return tvx::UnRegPowIe(); }

void FormMain::Unload() {
    UnRegHk();
    UnRegPowIe();
    // The null check lets a second call leave the window's procedure alone.
    if (PreviousWindowProc) {
        ::SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(PreviousWindowProc));
        PreviousWindowProc = nullptr;
    }
}

LRESULT CALLBACK FormMain::WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // No exception may leave a window procedure into the system code that called it.
    try {
        if (msg == WM_NCCREATE) {
            auto* form = static_cast<FormMain*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
            // Stored already here because OnMessage hands hwnd_ to the default procedure before
            // CreateWindowExW has returned.
            form->hwnd_ = hwnd;
        }
        return Instance().OnMessage(msg, wParam, lParam);
    } catch (...) {
        return ::DefWindowProcW(hwnd, msg, wParam, lParam);
    }
}

LRESULT FormMain::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_DESTROY:
            Unload();
            MainWindowHandle = nullptr;
            ::PostQuitMessage(0);
            return 0;
        default:
            return ::DefWindowProcW(hwnd_, msg, wParam, lParam);
    }
}

}  // namespace tvx
