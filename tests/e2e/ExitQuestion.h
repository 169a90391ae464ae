#pragma once
// The close of the main window from its control menu, answered No: the exit question, then the
// hint about hiding. Shared by the end-to-end tests that close it by message and by a real click.

#include "support/Programs.h"

#include <gtest/gtest.h>

namespace tvx::test {

// Waits for the exit question of process pid, answers No, and answers the hint that follows.
inline void DeclineExitQuestion(DWORD pid) {
    auto question = WaitForMessageBox(pid, 10000);
    ASSERT_TRUE(question) << "the close asked nothing";
    EXPECT_EQ(L"退出程序", question->title);
    EXPECT_EQ(L"退出后将无法使用快捷键，真的要退出吗？", question->text);
    AnswerMessageBox(*question, IDNO);
    auto hint = WaitForMessageBox(pid, 10000);
    ASSERT_TRUE(hint);
    EXPECT_EQ(L"你只要单击窗体的空白处即可隐藏窗体", hint->text);
    AnswerMessageBox(*hint, IDOK);
}

}  // namespace tvx::test
