#include "runtime/FontObject.h"

#include <cmath>
#include <string>

namespace tvx {

LOGFONTW FontToLogFont(const FontObject& font, HDC hdc) {
    LOGFONTW lf{};
    // The face name as the ANSI code page spells it, cut to 31 bytes on a character boundary
    // (never half a double-byte character).
    if (!font.Name.empty()) {
        const int wideLen = static_cast<int>(font.Name.size());
        const int bytes = WideCharToMultiByte(CP_ACP, 0, font.Name.data(), wideLen, nullptr, 0, nullptr, nullptr);
        std::string ansi(static_cast<size_t>(bytes > 0 ? bytes : 0), '\0');
        if (bytes > 0) WideCharToMultiByte(CP_ACP, 0, font.Name.data(), wideLen, ansi.data(), bytes, nullptr, nullptr);
        size_t keep = 0;
        while (keep < ansi.size()) {
            const size_t step = IsDBCSLeadByte(static_cast<BYTE>(ansi[keep])) ? 2 : 1;
            if (keep + step > 31 || keep + step > ansi.size()) break;
            keep += step;
        }
        if (keep > 0) MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(keep), lf.lfFaceName, LF_FACESIZE - 1);
    }
    const int points = static_cast<int>(std::nearbyint(font.Size));  // default rounding: half to even
    int dpi = 96;
    if (hdc) {
        dpi = GetDeviceCaps(hdc, LOGPIXELSY);
    } else if (WindowDC screen(nullptr, WindowDC::Area::Client); screen) {
        dpi = GetDeviceCaps(screen.get(), LOGPIXELSY);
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
