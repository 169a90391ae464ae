// Skinned frame paint benchmark, run on demand (never as a test): what a full frame paint of a
// skinned window costs next to the system's own frame paint of the same window, and how the skinned
// paint grows with the window's width. Under Wine:
//   tvx_caption_benchmark.exe
// Exits with 1 when the figures could not be taken.

#include "skin/AttachSkin.h"
#include "skin/CaptionPainter.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>

namespace {

constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_VISIBLE;
constexpr int kPaints = 200;  // per round
constexpr int kRounds = 7;

// A window class whose procedure is DefWindowProcW alone: the frame is all there is to paint.
const wchar_t* PlainWindowClass() {
    static const wchar_t* name = [] {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof(windowClass);
        windowClass.lpfnWndProc = DefWindowProcW;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        windowClass.lpszClassName = L"TvxBenchPlainWindow";
        RegisterClassExW(&windowClass);
        return windowClass.lpszClassName;
    }();
    return name;
}

HWND MakeWindow(int width) {
    return CreateWindowExW(0, PlainWindowClass(), L"     Solmira－Praxilon", kStyle, 0, 0, width, 400, nullptr, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
}

// Handles this thread's messages for about the given time.
void PumpFor(DWORD milliseconds) {
    const ULONGLONG end = GetTickCount64() + milliseconds;
    MSG msg;
    while (GetTickCount64() < end) {
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        Sleep(5);
    }
}

// Microseconds per full frame paint (WM_NCPAINT for the whole frame), averaged over one round.
double MicrosecondsPerPaint(HWND hwnd) {
    GdiFlush();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kPaints; ++i) SendMessageW(hwnd, WM_NCPAINT, 1, 0);
    GdiFlush();
    const auto elapsed = std::chrono::steady_clock::now() - start;
    return std::chrono::duration<double, std::micro>(elapsed).count() / kPaints;
}

}  // namespace

int main() {
    using tvx::AttachSkin;
    using tvx::CaptionPainter;
    // Three windows side by side, measured in interleaved rounds; the best round of each counts,
    // which keeps other work on the machine out of the figures.
    HWND system = MakeWindow(1920);
    HWND narrow = MakeWindow(400);
    HWND wide = MakeWindow(1920);
    auto narrowSkin = std::make_unique<CaptionPainter>();
    auto wideSkin = std::make_unique<CaptionPainter>();
    AttachSkin(narrow, *narrowSkin);
    AttachSkin(wide, *wideSkin);
    PumpFor(200);
    HWND windows[3] = {system, narrow, wide};
    double best[3] = {1e30, 1e30, 1e30};
    for (HWND window : windows) SendMessageW(window, WM_NCPAINT, 1, 0);  // surfaces and fonts of a first paint
    for (int round = 0; round < kRounds; ++round)
        for (int i = 0; i < 3; ++i) best[i] = std::min(best[i], MicrosecondsPerPaint(windows[i]));

    std::printf("system frame, 1920 wide:  %8.1f us per paint\n", best[0]);
    std::printf("skinned frame, 1920 wide: %8.1f us per paint (%.2f x the system frame)\n", best[2], best[2] / best[0]);
    std::printf("skinned frame, 400 wide:  %8.1f us per paint\n", best[1]);
    std::printf("1920 / 400: cost %.2f x for 4.80 x the width\n", best[2] / best[1]);
    narrowSkin.reset();
    wideSkin.reset();
    for (HWND window : windows) DestroyWindow(window);
    return best[1] > 0.0 ? 0 : 1;
}
