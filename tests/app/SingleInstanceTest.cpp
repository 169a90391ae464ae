// The one-copy check: a copy runs when its mutex exists, also when this process may not open it (a
// copy started as administrator, seen from the user's normal level).

#include "app/SingleInstance.h"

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
    SECURITY_DESCRIPTOR grantsNothing;
    ASSERT_TRUE(::InitializeSecurityDescriptor(&grantsNothing, SECURITY_DESCRIPTOR_REVISION));
    ACL empty;
    ASSERT_TRUE(::InitializeAcl(&empty, sizeof(empty), ACL_REVISION));
    ASSERT_TRUE(::SetSecurityDescriptorDacl(&grantsNothing, TRUE, &empty, FALSE));
    SECURITY_ATTRIBUTES attributes{sizeof(attributes), &grantsNothing, FALSE};
    HANDLE held = ::CreateMutexW(&attributes, FALSE, L"Local\\Solmira-Tolvenix-TrayProgram");
    ASSERT_NE(nullptr, held);
    ASSERT_NE(static_cast<DWORD>(ERROR_ALREADY_EXISTS), ::GetLastError()) << "a copy of the program runs";
    {
        SingleInstance second;
        EXPECT_FALSE(second.First());
    }
    ::CloseHandle(held);
    SingleInstance alone;
    EXPECT_TRUE(alone.First());
}

}  // namespace
}  // namespace tvx
