// The program's environment: %NAME% expanded as the system does, and the user's variables taken
// again when Windows announces a change, as the desktop shell takes them.

#include "runtime/Environment.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

namespace tvx {
namespace {

std::wstring Variable(const wchar_t* name) {
    wchar_t value[512] = L"";
    const DWORD n = ::GetEnvironmentVariableW(name, value, 512);
    return n == 0 ? L"(unset)" : std::wstring(value, n < 512 ? n : 0);
}

TEST(Environment, ExpandsKnownNamesAndLeavesTheOthersAsWritten) {
    const std::wstring longValue(5000, L'v');  // longer than the first buffer tried
    ::SetEnvironmentVariableW(L"TVX_TEST_A", L"C:\\工作 目录");
    ::SetEnvironmentVariableW(L"TVX_TEST_LONG", longValue.c_str());
    ::SetEnvironmentVariableW(L"TVX_TEST_NONE", nullptr);
    const struct {
        std::wstring text, expanded;
    } cases[] = {
        {L"%TVX_TEST_A%\\x.exe", L"C:\\工作 目录\\x.exe"},
        {L"%tvx_test_a%", L"C:\\工作 目录"},  // names in any case
        {L"%TVX_TEST_NONE%\\x.exe", L"%TVX_TEST_NONE%\\x.exe"},
        {L"100%", L"100%"},
        {L"%%", L"%%"},
        {L"", L""},
        {L"a %TVX_TEST_LONG% b", L"a " + longValue + L" b"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.expanded, ExpandVariables(c.text)) << c.text;
    ::SetEnvironmentVariableW(L"TVX_TEST_A", nullptr);
    ::SetEnvironmentVariableW(L"TVX_TEST_LONG", nullptr);
}

TEST(Environment, OnlyTheEnvironmentAreaAnnouncesAChange) {
    EXPECT_TRUE(AnnouncesEnvironmentChange(L"Environment"));
    EXPECT_TRUE(AnnouncesEnvironmentChange(L"ENVIRONMENT"));
    EXPECT_FALSE(AnnouncesEnvironmentChange(nullptr));
    EXPECT_FALSE(AnnouncesEnvironmentChange(L""));
    EXPECT_FALSE(AnnouncesEnvironmentChange(L"intl"));
    EXPECT_FALSE(AnnouncesEnvironmentChange(L"Environment2"));
}

// A variable the user adds under HKCU\Environment, or changes, is this process's after a rebuild,
// and gone after the next once the user removed it; what the process had from elsewhere and the
// per-drive folders stay. (Windows also puts the user's PATH after the system's in PATH; Wine's
// block has the system's alone, so PATH is not compared here.)
TEST(Environment, ARebuildTakesTheUsersVariablesAsTheyAreNow) {
    HKEY opened = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, ::RegCreateKeyExW(HKEY_CURRENT_USER, L"Environment", 0, nullptr, 0, KEY_SET_VALUE,
                                               nullptr, &opened, nullptr));
    auto put = [&](const wchar_t* name, const std::wstring& value) {
        ::RegSetValueExW(opened, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                         static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    };
    ::SetEnvironmentVariableW(L"TVX_TEST_INHERITED", L"from the parent");
    wchar_t drive[MAX_PATH] = L"";
    ::GetEnvironmentVariableW(L"=C:", drive, MAX_PATH);
    const std::wstring driveFolder = drive;

    put(L"TVX_TEST_ADDED", L"新的值");
    put(L"TVX_TEST_KEPT", L"one");
    ASSERT_TRUE(RefreshEnvironmentFromUser());
    EXPECT_EQ(L"新的值", Variable(L"TVX_TEST_ADDED"));
    EXPECT_EQ(L"one", Variable(L"TVX_TEST_KEPT"));
    EXPECT_NE(L"(unset)", Variable(L"SystemRoot"));

    ::RegDeleteValueW(opened, L"TVX_TEST_ADDED");
    put(L"TVX_TEST_KEPT", L"two");
    ASSERT_TRUE(RefreshEnvironmentFromUser());
    EXPECT_EQ(L"(unset)", Variable(L"TVX_TEST_ADDED"));
    EXPECT_EQ(L"two", Variable(L"TVX_TEST_KEPT"));
    EXPECT_EQ(L"from the parent", Variable(L"TVX_TEST_INHERITED"));
    EXPECT_EQ(driveFolder.empty() ? L"(unset)" : driveFolder, Variable(L"=C:"));

    ::RegDeleteValueW(opened, L"TVX_TEST_KEPT");
    ::RegCloseKey(opened);
    RefreshEnvironmentFromUser();
    ::SetEnvironmentVariableW(L"TVX_TEST_INHERITED", nullptr);
}

}  // namespace
}  // namespace tvx
