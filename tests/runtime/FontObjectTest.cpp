// The font description every skin object makes its GDI fonts from.

#include "runtime/FontObject.h"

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

}  // namespace
}  // namespace tvx
