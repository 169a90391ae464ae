#include "runtime/FontObject.h"

#include <cmath>

namespace tvx {

LOGFONTW FontToLogFont(const FontObject& font, HDC hdc) {
    LOGFONTW lf{};
    const size_t n = font.Name.size() < 31 ? font.Name.size() : 31;
    font.Name.copy(lf.lfFaceName, n);
    const int points = static_cast<int>(std::lrint(font.Size));  // default rounding: half to even
    int dpi = 96;
    if (hdc) {
        dpi = GetDeviceCaps(hdc, LOGPIXELSY);
    } else if (HDC screen = GetDC(nullptr)) {
        dpi = GetDeviceCaps(screen, LOGPIXELSY);
        ReleaseDC(nullptr, screen);
    }
    lf.lfHeight = -MulDiv(points, dpi, 72);
    lf.lfWeight = font.Bold ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = font.Italic ? 0xFF : 0;
    lf.lfUnderline = font.Underline ? 0xFF : 0;
    lf.lfStrikeOut = font.Strikethrough ? 0xFF : 0;
    lf.lfCharSet = font.Charset;
    return lf;
}

UniqueFont CreateFontFor(const FontObject& font, HDC hdc) {
    const LOGFONTW lf = FontToLogFont(font, hdc);
    return UniqueFont(CreateFontIndirectW(&lf));
}

}  // namespace tvx
