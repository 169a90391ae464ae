// Colour values of the form runtime turned into RGB.

#include "runtime/Colors.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>

namespace tvx {
namespace {

TEST(TranslateColor, RgbStandsForItselfSystemColoursAreLookedUpAndTheRestIsRejected) {
    constexpr COLORREF kRejected = 0xFFFFFFFFu;
    const struct {
        uint32_t value;
        COLORREF rgb;
    } cases[] = {
        {0x00000000u, 0x00000000u},
        {0x00FFC0C0u, 0x00FFC0C0u},
        {0x00FFFFFFu, 0x00FFFFFFu},
        {0x01000005u, 0x01000005u},  // palette index: no palette to check it against
        {0x02123456u, 0x02123456u},
        {0x80000000u, ::GetSysColor(COLOR_SCROLLBAR)},
        {0x80000005u, ::GetSysColor(COLOR_WINDOW)},
        {0x80000010u, ::GetSysColor(COLOR_BTNSHADOW)},
        {0x80000014u, ::GetSysColor(COLOR_BTNHIGHLIGHT)},
        {0x8000001Eu, ::GetSysColor(COLOR_MENUBAR)},
        {0x8000001Fu, kRejected},  // past the last system colour
        {0x800000FFu, kRejected},
        {0x80000114u, kRejected},  // not of the form 0x800000nn
        {0x80FF0005u, kRejected},
        {0x03000000u, kRejected},
        {0x7F000000u, kRejected},
        {0x81000005u, kRejected},
        {0xFFFFFFFFu, kRejected},
    };
    for (const auto& c : cases) EXPECT_EQ(c.rgb, TranslateColor(c.value)) << std::hex << c.value;
}

}  // namespace
}  // namespace tvx
