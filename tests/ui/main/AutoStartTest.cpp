// Auto-start data and the Run keys, and clearing the settings.

#include "support/Recorders.h"
#include "runtime/Handles.h"
#include "support/Scratch.h"
#include "ui/main/AutoStart.h"

#include <gtest/gtest.h>

#include <optional>

namespace tvx {
namespace {

TEST(AutoStartCommand, IsTheFullQuotedPathWithItsExtension) {
    struct Case {
        const wchar_t *directory, *file, *command;
    } cases[] = {
        {L"C:\\Tools", L"hk.exe", L"\"C:\\Tools\\hk.exe\""},
        {L"C:\\Program Files\\Tolvenix", L"Tolvenix.exe", L"\"C:\\Program Files\\Tolvenix\\Tolvenix.exe\""},
        {L"C:\\", L"hk.exe", L"\"C:\\hk.exe\""},  // a drive root already ends in its backslash
        {L"D:\\工具\\快捷键", L"启动器.exe", L"\"D:\\工具\\快捷键\\启动器.exe\""},
        {L"", L"hk.exe", L""},
        {L"C:\\Tools", L"", L""},
    };
    for (const Case& c : cases) EXPECT_EQ(c.command, AutoStartCommand(c.directory, c.file)) << c.directory;
}

// Two Run keys on a scratch key of their own. "Refused" places lie under a volatile key, where the
// registry will not create the non-volatile key the program asks for.
class AutoStart : public ::testing::Test {
protected:
    // Creates only the parents, one lasting and one volatile. The Run keys below them are left to
    // the code under test, so each test starts without them.
    void SetUp() override {
        root = scratch.applicationKey() + L"\\Run";
        HKEY key = nullptr;
        ASSERT_EQ(ERROR_SUCCESS, ::RegCreateKeyExW(HKEY_CURRENT_USER, root.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                                   KEY_ALL_ACCESS, nullptr, &key, nullptr));
        // The temporary owner closes the handle at once; the key stays in the registry, and the
        // variable is used again for the second one.
        UniqueKey(key).reset();
        ASSERT_EQ(ERROR_SUCCESS, ::RegCreateKeyExW(HKEY_CURRENT_USER, (root + L"\\Volatile").c_str(), 0, nullptr,
                                                   REG_OPTION_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, nullptr));
        UniqueKey(key).reset();
    }
    // Writable(L"M") is root\M\Run. Even the places that stand for all users lie under
    // HKEY_CURRENT_USER, so that path can be tested without administrator rights.
    RunKeyPlace Writable(const wchar_t* name) { return {HKEY_CURRENT_USER, root + L"\\" + name + L"\\Run"}; }
    RunKeyPlace Refused(const wchar_t* name) { return {HKEY_CURRENT_USER, root + L"\\Volatile\\" + name + L"\\Run"}; }
    // The auto-start value at that place, or nullopt when the key or value is missing or does not
    // fit the buffer. RRF_RT_ANY accepts every type, so that a value of the wrong type fails the
    // check below instead of passing for a missing one.
    static std::optional<std::wstring> Stored(const RunKeyPlace& place) {
        wchar_t data[512];
        DWORD bytes = sizeof(data), type = 0;
        if (::RegGetValueW(place.root, place.path.c_str(), kAutoStartValueName, RRF_RT_ANY, &type, data, &bytes) !=
            ERROR_SUCCESS)
            return std::nullopt;
        EXPECT_EQ(static_cast<DWORD>(REG_SZ), type);
        return std::wstring(data);
    }

    test::ScratchStore scratch;
    test::RecordingMessageBoxes boxes;
    std::wstring root;
};

TEST_F(AutoStart, WritesForAllUsersAndFallsBackToTheCurrentUserWhereRefused) {
    const std::wstring command = L"\"C:\\Program Files\\工具\\Tolvenix.exe\"";
    AutoStartPlaces open{Writable(L"M"), Writable(L"U")};
    // An entry of the current user's from before goes: one entry, or Windows starts it twice.
    WriteAutoStart(AutoStartPlaces{open.user, Refused(L"X")}, command);
    // The call above named the user's place as the machine's, which planted an entry there.
    // Without this check the EXPECT_FALSE below could pass with nothing having been removed.
    ASSERT_TRUE(Stored(open.user));
    EXPECT_EQ(AutoStartOutcome::ForAllUsers, WriteAutoStart(open, command));
    EXPECT_EQ(command, Stored(open.machine));
    EXPECT_FALSE(Stored(open.user));

    // U2 has not been written so far, so a value found there can only come from the fallback.
    AutoStartPlaces refused{Refused(L"M"), Writable(L"U2")};
    EXPECT_EQ(AutoStartOutcome::ForCurrentUser, WriteAutoStart(refused, command));
    EXPECT_EQ(command, Stored(refused.user));

    AutoStartPlaces neither{Refused(L"M"), Refused(L"U")};
    EXPECT_EQ(AutoStartOutcome::Failed, WriteAutoStart(neither, command));
}

TEST_F(AutoStart, RemovingClearsBothPlacesAndSucceedsWhenNothingWasSet) {
    AutoStartPlaces places{Writable(L"M"), Writable(L"U")};
    EXPECT_TRUE(RemoveAutoStart(places));  // keys do not even exist
    WriteAutoStart(places, L"\"x.exe\"");
    WriteAutoStart(AutoStartPlaces{places.user, Refused(L"X")}, L"\"x.exe\"");  // as an older version left it
    // Both places must hold a value before the removal, or the checks after it would prove
    // nothing.
    ASSERT_TRUE(Stored(places.machine));
    ASSERT_TRUE(Stored(places.user));
    EXPECT_TRUE(RemoveAutoStart(places));
    EXPECT_FALSE(Stored(places.machine));
    EXPECT_FALSE(Stored(places.user));
    // The values are gone by now, and removing them again still reports success.
    EXPECT_TRUE(RemoveAutoStart(places));
}

TEST_F(AutoStart, CommandsTellWhatActuallyHappened) {
    // The boxes collect in call order: 0 for all users, 1 the fallback, 2 both places refused, 3
    // the cancelling. The size is asserted before any of them is indexed.
    SetAutoStartCommand(AutoStartPlaces{Writable(L"M"), Writable(L"U")});
    SetAutoStartCommand(AutoStartPlaces{Refused(L"M"), Writable(L"U")});
    SetAutoStartCommand(AutoStartPlaces{Refused(L"M"), Refused(L"U")});
    CancelAutoStartCommand(AutoStartPlaces{Writable(L"M"), Writable(L"U")});
    ASSERT_EQ(4u, boxes.shown.size());
    EXPECT_EQ(L"成功的设置了自启动", boxes.shown[0].text);
    EXPECT_EQ(static_cast<UINT>(MB_OK | MB_ICONINFORMATION), boxes.shown[0].style);
    EXPECT_EQ(L"", boxes.shown[0].title);
    // A position of 0 means the text begins with the sentence of box 0; the mention of the current
    // user must then tell the two apart.
    EXPECT_EQ(0u, boxes.shown[1].text.find(L"成功的设置了自启动"));
    EXPECT_NE(std::wstring::npos, boxes.shown[1].text.find(L"当前用户"));
    // The word for success may not occur anywhere in the failure text.
    EXPECT_EQ(std::wstring::npos, boxes.shown[2].text.find(L"成功"));
    EXPECT_EQ(static_cast<UINT>(MB_OK | MB_ICONEXCLAMATION), boxes.shown[2].style);
    EXPECT_EQ(L"成功的撤消了自启动", boxes.shown[3].text);
    // The first call left its value in M and the second in U; the one cancelling call has to take
    // both.
    EXPECT_FALSE(Stored(Writable(L"M")));
    EXPECT_FALSE(Stored(Writable(L"U")));

    // The command written is this program, quoted.
    SetAutoStartCommand(AutoStartPlaces{Writable(L"M"), Writable(L"U")});
    wchar_t self[MAX_PATH];
    ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    // The running program is the test executable here, so its own module path is what must be
    // stored.
    EXPECT_EQ(L"\"" + std::wstring(self) + L"\"", Stored(Writable(L"M")));
}

TEST(ClearSettings, AsksThenRemovesTheSectionAndTreatsAnEmptyStoreAsCleared) {
    test::ScratchStore scratch;
    test::RecordingMessageBoxes boxes;
    scratch.store().SaveValue(L"100", L"C:\\a.exe");

    // Answered No, the command stops after its question: one box, and the value is still there.
    boxes.answers = {IDNO};
    ClearSettingsCommand();
    ASSERT_EQ(1u, boxes.shown.size());
    EXPECT_EQ(L"这将清除所有设置，要继续吗?", boxes.shown[0].text);
    EXPECT_EQ(static_cast<UINT>(MB_YESNO | MB_ICONQUESTION), boxes.shown[0].style);
    EXPECT_EQ(L"C:\\a.exe", scratch.store().GetValue(L"100", L""));

    // The recorded boxes are cleared and the answer is given anew in each round, so both rounds
    // count two boxes: the question and the confirmation. The second must read the same although
    // the store is already empty.
    for (int round = 0; round < 2; ++round) {  // the second time there is nothing left to clear
        boxes.shown.clear();
        boxes.answers = {IDYES};
        ClearSettingsCommand();
        ASSERT_EQ(2u, boxes.shown.size());
        EXPECT_EQ(L"已将注册表中的相关内容清除", boxes.shown[1].text);
        EXPECT_EQ(static_cast<UINT>(MB_OK | MB_ICONINFORMATION), boxes.shown[1].style);
        EXPECT_EQ(L"", scratch.store().GetValue(L"100", L""));
    }
}

}  // namespace
}  // namespace tvx
