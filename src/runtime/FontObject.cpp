#include "runtime/FontObject.h"

#include "runtime/Utf16.h"

#include <cmath>
#include <string>
#include <string_view>

namespace tvx {

LOGFONTW FontToLogFont(const FontObject& font, HDC hdc) {
    return FontToLogFontForDpi(font, hdc ? GetDeviceCaps(hdc, LOGPIXELSY) : ScreenDpi());
}

LOGFONTW FontToLogFontForDpi(const FontObject& font, int dpi) {
    LOGFONTW lf{};
    // The face name as the ANSI code page spells it, cut to 31 bytes on a character boundary
    // (never half a double-byte character).
    if (!font.Name.empty()) {
        const std::string ansi = FromUtf16(font.Name, CP_ACP);
        size_t keep = 0;
        while (keep < ansi.size()) {
            const size_t step = IsDBCSLeadByte(static_cast<BYTE>(ansi[keep])) ? 2 : 1;
            if (keep + step > 31 || keep + step > ansi.size()) break;
            keep += step;
        }
        const std::wstring face = ToUtf16(std::string_view(ansi).substr(0, keep), CP_ACP);
        face.copy(lf.lfFaceName, LF_FACESIZE - 1);
    }
    const int points = static_cast<int>(std::nearbyint(font.Size));  // default rounding: half to even
    lf.lfHeight = -MulDiv(points, dpi, 72);
    lf.lfWeight = font.Bold ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = font.Italic ? 0xFF : 0;
    lf.lfUnderline = font.Underline ? 0xFF : 0;
    lf.lfStrikeOut = font.Strikethrough ? 0xFF : 0;
    lf.lfCharSet = font.Charset;
    return lf;
}

UniqueFont CreateFontFor(const FontObject& font, HDC hdc) { return CreateFontFrom(FontToLogFont(font, hdc)); }

UniqueFont CreateFontForDpi(const FontObject& font, int dpi) { return CreateFontFrom(FontToLogFontForDpi(font, dpi)); }

UniqueFont CreateFontFrom(const LOGFONTW& lf) { return UniqueFont(CreateFontIndirectW(&lf)); }

LOGFONTW LogFontOf(const wchar_t* face, int points, int dpi, int weight, BYTE charset) {
    LOGFONTW lf{};
    lf.lfHeight = -MulDiv(points, dpi, 72);
    lf.lfWeight = weight;
    lf.lfCharSet = charset;
    std::wstring_view(face).copy(lf.lfFaceName, LF_FACESIZE - 1);
    return lf;
}

int ScreenDpi() {
    WindowDC screen(nullptr, WindowDC::Area::Client);
    return screen ? GetDeviceCaps(screen.get(), LOGPIXELSY) : 96;
}

}  // namespace tvx
