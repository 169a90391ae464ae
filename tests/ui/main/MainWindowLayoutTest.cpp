// The main window's layout and painting, on the window the tray program loads: where the controls
// sit inside the skinned frame, and the window's own background in a paint.

#include "LoadedProgram.h"

#include "app/Publisher.h"
#include "ui/main/MainWindowLayout.h"

namespace tvx {
namespace {

using MainWindowLayoutTest = test::LoadedProgram;

TEST_F(MainWindowLayoutTest, TheControlsSitAtTheirTwipsInsideTheClientArea) {
    Start();
    struct Place {
        int id;
        RECT rect;  // pixels: the twips of the layout divided by 15
        const wchar_t* text;
    } places[] = {
        {kSetAutoStartButton, {272, 182, 347, 209}, L"设置自启动"},
        {kCancelAutoStartButton, {272, 212, 347, 239}, L"撤消自启动"},
        {kSettingsButton, {160, 182, 235, 209}, L"热键设置"},
        {kClearSettingsButton, {160, 212, 235, 239}, L"清除设置"},
        {kHideButton, {240, 182, 267, 239}, L"隐藏"},
        {kIntroductionBox, {152, 44, 350, 153}, nullptr},
        {kFocusBox, {80, 272, 96, 296}, L"Text2"},
        {kPublisherPicture, {8, 8, 133, 249}, nullptr},
    };
    RECT client;
    ::GetClientRect(hwnd, &client);
    for (const Place& p : places) {
        HWND child = control(p.id);
        ASSERT_NE(nullptr, child) << p.id;
        RECT r = ClientRectOf(child);
        EXPECT_TRUE(::EqualRect(&r, &p.rect)) << p.id << ": " << r.left << "," << r.top << "," << r.right << "," << r.bottom;
        if (p.text) {
            EXPECT_EQ(p.text, test::WindowText(child));
        }
        if (p.id != kFocusBox) {
            EXPECT_LE(r.bottom, client.bottom) << p.id << " is cut off";
        }
    }
    EXPECT_GE(ClientRectOf(control(kFocusBox)).top, client.bottom);  // the focus box lies below the visible area
    std::wstring intro = test::WindowText(control(kIntroductionBox));
    EXPECT_EQ(0u, intro.find(L"　　　　本软件的主要功能：\r\n"));
    EXPECT_NE(std::wstring::npos, intro.find(std::wstring(L"\r\n　") + kPublisherHomeAddress + L"\r\n"));
}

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
        PaintMainWindowClient(dc.get(), client, window().backColor());
        EXPECT_EQ(0xFFC0C0u, ::GetPixel(dc.get(), 200, 20));
        EXPECT_EQ(0xFFC0C0u, ::GetPixel(dc.get(), client.right - 2, client.bottom - 2));
    }
}

}  // namespace
}  // namespace tvx
