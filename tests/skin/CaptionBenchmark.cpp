// On demand only (disabled in the normal run): what a full frame paint of a skinned window costs
// next to the system's own frame paint of the same window, and how the skinned paint grows with
// the window's width.
//   tvx_test_skin.exe --gtest_also_run_disabled_tests --gtest_filter=CaptionBenchmark.*

#include "SkinFixture.h"
#include "skin/AttachSkin.h"
#include "skin/CaptionPainter.h"
#include "support/Pump.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>

namespace tvx {
namespace {

constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_VISIBLE;
constexpr int kPaints = 200;  // per round
constexpr int kRounds = 7;

HWND MakeWindow(int width) {
    return CreateWindowExW(0, test::PlainWindowClass(), L"     Solmira－Praxilon", kStyle, 0, 0, width, 400, nullptr, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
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

TEST(CaptionBenchmark, DISABLED_FramePaintAgainstTheSystemFrameAndByWidth) {
    // Three windows side by side, measured in interleaved rounds; the best round of each counts,
    // which keeps other work on the machine out of the figures.
    HWND system = MakeWindow(1920);
    HWND narrow = MakeWindow(400);
    HWND wide = MakeWindow(1920);
    auto narrowSkin = std::make_unique<CaptionPainter>();
    auto wideSkin = std::make_unique<CaptionPainter>();
    AttachSkin(narrow, *narrowSkin);
    AttachSkin(wide, *wideSkin);
    test::PumpFor(200);
    HWND windows[3] = {system, narrow, wide};
    double best[3] = {1e30, 1e30, 1e30};
    for (HWND w : windows) SendMessageW(w, WM_NCPAINT, 1, 0);  // surfaces and fonts of a first paint
    for (int r = 0; r < kRounds; ++r)
        for (int i = 0; i < 3; ++i) best[i] = std::min(best[i], MicrosecondsPerPaint(windows[i]));

    std::printf("system frame, 1920 wide:  %8.1f us per paint\n", best[0]);
    std::printf("skinned frame, 1920 wide: %8.1f us per paint (%.2f x the system frame)\n", best[2], best[2] / best[0]);
    std::printf("skinned frame, 400 wide:  %8.1f us per paint\n", best[1]);
    std::printf("1920 / 400: cost %.2f x for 4.80 x the width\n", best[2] / best[1]);
    EXPECT_GT(best[1], 0.0);
    narrowSkin.reset();
    wideSkin.reset();
    for (HWND w : windows) DestroyWindow(w);
}

}  // namespace
}  // namespace tvx
