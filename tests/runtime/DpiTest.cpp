// The DPI helpers: the one scale of lengths, icons at the size asked for, and the program's
// declaration of per-monitor awareness as the system reads it from the manifest.

#include "app/ResourceIds.h"
#include "runtime/Dpi.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace tvx {
namespace {

TEST(Dpi, ScaleRoundsToTheNearestPixel) {
    const struct {
        int value, dpi, scaled;
    } cases[] = {
        {48, 96, 48}, {48, 120, 60}, {48, 144, 72}, {48, 192, 96},
        {19, 120, 24},   // 23.75
        {10, 120, 13},   // 12.5: halves away from zero
        {-3, 144, -5},   // -4.5
        {0, 192, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(c.scaled, Scale(c.value, c.dpi)) << c.value << " at " << c.dpi;
    const RECT r = Scale(RECT{8, 8, 133, 249}, 144);
    EXPECT_EQ(12, r.left);
    EXPECT_EQ(200, r.right);  // 199.5
    EXPECT_EQ(374, r.bottom);  // 373.5
}

// Every size the scales ask for comes out at exactly that size, also one the icon has no image of.
TEST(Dpi, IconsLoadAtTheSizeAskedFor) {
    for (int id : {IDI_TVX_MAIN, IDI_TVX_SUSPENDED}) {
        for (int size : {16, 20, 24, 28, 32, 40, 48, 64}) {
            UniqueIcon icon = LoadIconAtSize(id, size);
            ASSERT_TRUE(icon) << id << " at " << size;
            ICONINFO info{};
            ASSERT_TRUE(::GetIconInfo(icon.get(), &info));
            BITMAP bm{};
            ::GetObjectW(info.hbmColor, sizeof(bm), &bm);
            ::DeleteObject(info.hbmColor);
            ::DeleteObject(info.hbmMask);
            EXPECT_EQ(size, bm.bmWidth) << id;
            EXPECT_EQ(size, bm.bmHeight) << id;
        }
    }
}

// The program declares per-monitor (v2) awareness, with the older per-monitor form for systems
// that do not know it.
TEST(Dpi, TheManifestDeclaresPerMonitorAwareness) {
    auto setting = [](const wchar_t* space, const wchar_t* name) {
        wchar_t value[128] = L"";
        SIZE_T written = 0;
        if (!::QueryActCtxSettingsW(0, nullptr, space, name, value, sizeof(value) / sizeof(value[0]), &written))
            return std::wstring(L"(none)");
        return std::wstring(value);
    };
    EXPECT_EQ(L"PerMonitorV2, PerMonitor",
              setting(L"http://schemas.microsoft.com/SMI/2016/WindowsSettings", L"dpiAwareness"));
    EXPECT_EQ(L"true/pm", setting(L"http://schemas.microsoft.com/SMI/2005/WindowsSettings", L"dpiAware"));
}

}  // namespace
}  // namespace tvx
