#include "hotkeys/KeyName.h"

#include <gtest/gtest.h>

#include <map>

namespace tvx {
namespace {

TEST(KeyName, EveryCodeFromZeroTo255) {
    std::map<int, std::wstring> named = {
        {8, L"BackSpace"}, {32, L"空格"}, {33, L"PgUp"}, {34, L"PgDn"}, {35, L"End"}, {36, L"Home"},
        {37, L"L Arr"}, {38, L"U Arr"}, {39, L"R Arr"}, {40, L"D Arr"}, {106, L"N *"}, {107, L"N +"},
        {109, L"N -"}, {111, L"N /"}, {186, L";"}, {187, L"="}, {188, L","}, {189, L"-"}, {190, L"."},
        {191, L"/"}, {192, L"~"}, {219, L"["}, {220, L"\\"}, {221, L"]"}, {222, L"'"}};
    const wchar_t* digits[] = {L"0", L"1", L"2", L"3", L"4", L"5", L"6", L"7", L"8", L"9"};
    for (int d = 0; d < 10; ++d) {
        named[48 + d] = digits[d];
        named[96 + d] = std::wstring(L"N ") + digits[d];
    }
    for (int c = 'A'; c <= 'Z'; ++c) named[c] = std::wstring(1, static_cast<wchar_t>(c));
    const wchar_t* functionKeys[] = {L"F1", L"F2", L"F3", L"F4", L"F5", L"F6", L"F7", L"F8", L"F9", L"F10", L"F11", L"F12"};
    for (int i = 0; i < 12; ++i) named[112 + i] = functionKeys[i];
    ASSERT_EQ(25u + 10 + 10 + 26 + 12, named.size());

    for (int code = 0; code < 256; ++code) {
        auto it = named.find(code);
        EXPECT_EQ(it == named.end() ? std::wstring(L"Unknow") : it->second, KeyName(code)) << "code " << code;
    }
}

TEST(KeyName, CodesOutsideTheKeyRangeAreUnknown) {
    for (int code : {-1, 256, 321, 65 + 256, 100000}) EXPECT_EQ(L"Unknow", KeyName(code)) << code;
}

}  // namespace
}  // namespace tvx
