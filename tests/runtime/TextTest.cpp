// Text the program shows or checks: the system's error texts with their inserts filled, values
// shortened for a line of a box, and what counts as a web address.

#include "runtime/SystemError.h"
#include "runtime/Text.h"

#include <gtest/gtest.h>

namespace tvx {
namespace {

TEST(SystemErrorText, FillsTheMessagesInsertWithTheGivenTextAndLeavesNoneRaw) {
    const std::wstring path = L"C:\\工具\\坏 程序.exe";
    const std::wstring text = SystemErrorText(ERROR_BAD_EXE_FORMAT, path);
    EXPECT_NE(std::wstring::npos, text.find(path)) << text;
    EXPECT_EQ(std::wstring::npos, text.find(L"%1")) << text;
    EXPECT_NE(std::wstring::npos, text.find(L"（错误代码 193）")) << text;
    // A message without inserts reads the same either way.
    EXPECT_EQ(SystemErrorText(ERROR_ACCESS_DENIED), SystemErrorText(ERROR_ACCESS_DENIED, path));
}

TEST(Shortened, KeepsTextThatFitsAndCutsLongerTextWithAnEllipsis) {
    EXPECT_EQ(L"abc", Shortened(L"abc", 3));
    EXPECT_EQ(L"ab…", Shortened(L"abcd", 2));
    EXPECT_EQ(L"", Shortened(L"", 80));
    EXPECT_EQ(std::wstring(80, L'x') + L"…", Shortened(std::wstring(32767, L'x'), 80));
    // A character outside the basic plane (two UTF-16 units) is not cut in two.
    EXPECT_EQ(L"a…", Shortened(L"a\U00020BB7b", 2));
    EXPECT_EQ(L"a\U00020BB7…", Shortened(L"a\U00020BB7b", 3));
}

TEST(IsWebAddress, TakesHttpAndHttpsAddressesWithAHostOnly) {
    struct Case {
        const wchar_t* text;
        bool web;
    } cases[] = {
        {L"http://example.org", true},
        {L"https://example.org/a b?q=1#x", true},
        {L"HTTPS://Example.ORG", true},
        {L"http://127.0.0.1:8850/MsgboxText.txt", true},
        {L"http://例子.测试/", true},
        {L"file:///C:/windows/system32/notepad.exe", false},
        {L"file://server/share/a.exe", false},
        {L"Z:\\tools\\m3.exe", false},
        {L"notaurl", false},
        {L"javascript:alert(1)", false},
        {L"", false},
        {L"http://", false},
        {L"http:///etc/passwd", false},
        {L"http:/example.org", false},
        {L"https//example.org", false},
        {L"ftp://example.org", false},
        {L" http://example.org", false},
        {L"http://exa mple.org/", false},
        {L"http://example.org\r\n/", false},
        {L"www.example.org", false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.web, IsWebAddress(c.text)) << c.text;
}

}  // namespace
}  // namespace tvx
