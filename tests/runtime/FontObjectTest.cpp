// The font description every skin object makes its GDI fonts from.

#include "runtime/FontObject.h"
#include "runtime/Handles.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace tvx {
namespace {

// The face name goes into the LOGFONTW as the UTF-16 it is written in, whatever the ANSI code page
// (through code page 1252 "宋体" was "??"), cut to 31 characters and never inside a surrogate pair.
TEST(FontObject, TheFaceNameIsKeptAsWrittenAndCutToThirtyOneCharacters) {
    const std::wstring pair = L"\U00020BB7";  // one character outside the BMP: two UTF-16 units
    const struct {
        std::wstring name, kept;
    } cases[] = {
        {L"宋体", L"宋体"},
        {L"楷体_GB2312", L"楷体_GB2312"},
        {std::wstring(40, L'A'), std::wstring(31, L'A')},
        {std::wstring(40, L'宋'), std::wstring(31, L'宋')},
        {std::wstring(30, L'A') + pair + L"B", std::wstring(30, L'A')},         // the pair at 31 and 32
        {std::wstring(29, L'A') + pair + L"BC", std::wstring(29, L'A') + pair},  // the pair ends at 31
        {L"", L""},
    };
    FontObject f;
    f.Size = 9;
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.name.size()));
        EXPECT_EQ(c.kept, FaceNameForLogFont(c.name));
        f.Name = c.name;
        EXPECT_EQ(c.kept, FontToLogFont(f, nullptr).lfFaceName);
        EXPECT_EQ(c.kept, LogFontOf(c.name.c_str(), 12, 96, FW_NORMAL, GB2312_CHARSET).lfFaceName);
        // A font made from it carries the same name.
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
