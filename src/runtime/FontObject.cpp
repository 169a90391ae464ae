/*
 * Turns a font description into a LOGFONTW, and that into a GDI font its caller owns. The
 * functions that take a DC only find its dpi and leave the rest to those that take a dpi.
 */
#include "runtime/FontObject.h"

#include <cmath>
#include <string>
#include <string_view>

namespace tvx {

std::wstring_view FaceNameForLogFont(std::wstring_view face) {
    constexpr size_t kMost = LF_FACESIZE - 1;
    if (face.size() <= kMost) return face;
    size_t keep = kMost;
    // With a high surrogate as the 31st character, 30 are kept.
    if (IS_HIGH_SURROGATE(face[keep - 1])) --keep;  // its low half would be cut off
    return face.substr(0, keep);
}

namespace {

// copy writes no terminator, so lf must come in zeroed.
void SetFaceName(LOGFONTW& lf, std::wstring_view face) { FaceNameForLogFont(face).copy(lf.lfFaceName, LF_FACESIZE - 1); }

}  // namespace

LOGFONTW FontToLogFont(const FontObject& font, HDC hdc) {
    return FontToLogFontForDpi(font, hdc ? GetDeviceCaps(hdc, LOGPIXELSY) : ScreenDpi());
}

LOGFONTW FontToLogFontForDpi(const FontObject& font, int dpi) {
    LOGFONTW lf{};
    SetFaceName(lf, font.Name);
    const int points = static_cast<int>(std::nearbyint(font.Size));  // default rounding: half to even
    // Negative asks for the character height, not the cell height: 9 points at 96 dpi give -12. A
    // size of 8.5 was rounded to 8 before this, 9.5 to 10.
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
    SetFaceName(lf, face);
    return lf;
}

int ScreenDpi() {
    // For a null window GetDC gives the DC of the whole screen.
    WindowDC screen(nullptr, WindowDC::Area::Client);
    return screen ? GetDeviceCaps(screen.get(), LOGPIXELSY) : 96;
}

}  // namespace tvx
