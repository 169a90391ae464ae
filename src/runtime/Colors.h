#pragma once
// Colour values as the form runtime stores them: RGB 0x00BBGGRR, or 0x800000nn for system colour nn.

#include <windows.h>

#include <cstdint>

namespace tvx {

// The RGB value of a colour value, as OleTranslateColor gives it without a palette; 0xFFFFFFFF
// when the value is rejected.
COLORREF TranslateColor(uint32_t oColor);

}  // namespace tvx
