// The one-copy check: a copy runs when its mutex exists, also when this process may not open it (a
// copy started as administrator, seen from the user's normal level).

#include "app/SingleInstance.h"
#include "support/Programs.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace tvx {
namespace {

TEST(SingleInstance, AMutexThatExistsOrMayNotBeOpenedMeansACopyRuns) {
    HANDLE some = reinterpret_cast<HANDLE>(static_cast<INT_PTR>(0x40));
    const struct {
        HANDLE created;
        DWORD error;
        bool anotherCopy;
    } cases[] = {
        {some, ERROR_SUCCESS, false},
        {some, ERROR_ALREADY_EXISTS, true},
        {nullptr, ERROR_ACCESS_DENIED, true},
        {nullptr, ERROR_INVALID_HANDLE, false},  // a name taken by another kind of object: better two copies than none
        {nullptr, ERROR_NOT_ENOUGH_MEMORY, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.anotherCopy, AnotherCopyHoldsMutex(c.created, c.error)) << c.created << " " << c.error;
}

// The mutex made as an elevated copy's is for a process at the normal level: one this process may not
// open (a security descriptor that grants nothing).
TEST(SingleInstance, ACopyWhoseMutexThisProcessMayNotOpenCounts) {
    UniqueKernelHandle held = test::CreateUnopenableMutex(kOneCopyMutexName);
    ASSERT_TRUE(held) << "no mutex, or a copy of the program runs";
    {
        SingleInstance second;
        EXPECT_FALSE(second.First());
    }
    held.reset();
    SingleInstance alone;
    EXPECT_TRUE(alone.First());
}

}  // namespace
}  // namespace tvx
