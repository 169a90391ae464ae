// The main window's painting, on the window the tray program loads: the window's own background in
// a paint. Where the controls sit, at every DPI: MainWindowDpiTest.cpp.

#include "LoadedProgram.h"

#include "ui/main/MainWindowLayout.h"

namespace tvx {
namespace {

using MainWindowLayoutTest = test::LoadedProgram;

TEST_F(MainWindowLayoutTest, PaintingPutsTheWindowsBackgroundBack) {
    Start();
    window().SetBackColor(RGB(207, 203, 207));  // what the skin leaves
    ::RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_EQ(0xFFC0C0u, window().backColor());

    RECT client;
    ::GetClientRect(hwnd, &client);
    UniqueMemoryDC dc;
    UniqueBitmap bitmap;
    {
        WindowDC screen(nullptr, WindowDC::Area::Client);
        dc.reset(::CreateCompatibleDC(screen.get()));
        bitmap.reset(::CreateCompatibleBitmap(screen.get(), client.right, client.bottom));
    }
    {
        SelectGuard select(dc.get(), bitmap.get());
        PaintMainWindowClient(dc.get(), client, window().backColor(), 96);
        EXPECT_EQ(0xFFC0C0u, ::GetPixel(dc.get(), 200, 20));
        EXPECT_EQ(0xFFC0C0u, ::GetPixel(dc.get(), client.right - 2, client.bottom - 2));
    }
}

}  // namespace
}  // namespace tvx
