// Run elevated, the main window takes from programs at the normal level exactly the messages it
// needs from them, for itself alone.

#include "app/SettingsTransfer.h"
#include "app/SingleInstance.h"
#include "ui/main/LowerLevelMessages.h"
#include "ui/main/TrayIcon.h"

#include <gtest/gtest.h>

#include <vector>

namespace tvx {
namespace {

struct FilterCall {
    HWND window;
    UINT message;
    DWORD action;
    bool operator==(const FilterCall& o) const {
        return window == o.window && message == o.message && action == o.action;
    }
};
std::vector<FilterCall> g_calls;
BOOL g_answer = TRUE;

BOOL WINAPI RecordingFilter(HWND window, UINT message, DWORD action, PCHANGEFILTERSTRUCT result) {
    g_calls.push_back({window, message, action});
    EXPECT_TRUE(result && result->cbSize == sizeof(CHANGEFILTERSTRUCT));
    return g_answer;
}

TEST(LowerLevelMessages, TheWindowAllowsTheShellsRestartASecondStartAndAnImportAndNothingElse) {
    HWND window = reinterpret_cast<HWND>(static_cast<INT_PTR>(0x1234));
    g_calls.clear();
    g_answer = TRUE;
    EXPECT_TRUE(AllowMessagesFromLowerLevels(window, &RecordingFilter));
    const std::vector<FilterCall> expected = {{window, TaskbarCreatedMessage(), MSGFLT_ALLOW},
                                              {window, ShowRunningCopyMessage(), MSGFLT_ALLOW},
                                              {window, SettingsReplacedMessage(), MSGFLT_ALLOW}};
    EXPECT_EQ(expected, g_calls);
    for (UINT message : MessagesFromLowerLevels()) EXPECT_GE(message, 0xC000u);  // registered, all three

    g_calls.clear();
    g_answer = FALSE;  // refused: the others are still asked for
    EXPECT_FALSE(AllowMessagesFromLowerLevels(window, &RecordingFilter));
    EXPECT_EQ(3u, g_calls.size());
}

}  // namespace
}  // namespace tvx
