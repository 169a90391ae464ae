// The font description every skin object makes its GDI fonts from.

#include "runtime/FontObject.h"
#include "runtime/Handles.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace tvx {
namespace {

// The face name is cut by bytes of the ANSI code page, as LOGFONTA would hold it, and never in the
// middle of a double-byte character: 31 bytes, not 31 UTF-16 characters.
TEST(FontObject, FaceNameIsCutToThirtyOneAnsiBytes) {
    FontObject f;
    f.Size = 9;
    const struct {
        std::wstring name, kept;
        bool doubleByte;
    } cases[] = {
        {std::wstring(40, L'A'), std::wstring(31, L'A'), false},
        {L"宋体", L"宋体", false},
        {std::wstring(16, L'宋'), std::wstring(15, L'宋'), true},
        {L"a" + std::wstring(16, L'宋'), L"a" + std::wstring(15, L'宋'), true},
    };
    for (const auto& c : cases) {
        if (c.doubleByte && GetACP() != 936) continue;  // needs a double-byte code page
        f.Name = c.name;
        EXPECT_EQ(c.kept, FontToLogFont(f, nullptr).lfFaceName);
        // A font made from it carries the same cut name.
        UniqueFont font = CreateFontFor(f, nullptr);
        LOGFONTW made{};
        ASSERT_NE(0, GetObjectW(font.get(), sizeof(made), &made));
        EXPECT_EQ(c.kept, made.lfFaceName);
    }
}

// The other fields: the size in points at the DC's DPI, rounded half to even; the style flags as
// the font has them; width and quality left to the system.
TEST(FontObject, TheLogFontTakesTheSizeRoundedHalfToEvenAndTheStyle) {
    FontObject font;
    font.Name = L"宋体";
    font.Size = 8.5;
    font.Bold = true;
    font.Italic = true;
    font.Strikethrough = true;
    font.Charset = GB2312_CHARSET;
    UniqueMemoryDC dc(CreateCompatibleDC(nullptr));
    const int dpi = GetDeviceCaps(dc.get(), LOGPIXELSY);
    LOGFONTW lf = FontToLogFont(font, dc.get());
    EXPECT_EQ(-MulDiv(8, dpi, 72), lf.lfHeight);
    EXPECT_EQ(700, lf.lfWeight);
    EXPECT_EQ(0xFF, lf.lfItalic);
    EXPECT_EQ(0, lf.lfUnderline);
    EXPECT_EQ(0xFF, lf.lfStrikeOut);
    EXPECT_EQ(GB2312_CHARSET, lf.lfCharSet);
    EXPECT_EQ(0, lf.lfWidth);
    EXPECT_EQ(0, lf.lfQuality);

    const struct {
        double points;
        int rounded;
    } sizes[] = {{9.5, 10}, {10.5, 10}, {9.4, 9}, {9.6, 10}};
    for (const auto& size : sizes) {
        font.Size = size.points;
        EXPECT_EQ(-MulDiv(size.rounded, dpi, 72), FontToLogFont(font, dc.get()).lfHeight) << size.points;
    }
}

}  // namespace
}  // namespace tvx
