// The guard at the program's boundaries: a throwing handler gives the fallback's answer and
// leaves a record; a handler that returns is passed through untouched.

#include "runtime/Boundary.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace tvx {
namespace {

TEST(Guarded, AThrowingHandlerGivesTheFallbackAndIsRecordedAReturningOneIsNot) {
    const long before = LastBoundaryFailure().count;
    int fallbacks = 0;
    auto fallback = [&] {
        ++fallbacks;
        return 5;
    };

    EXPECT_EQ(3, Guarded(L"test: returns", [] { return 3; }, fallback));
    EXPECT_EQ(0, fallbacks);
    EXPECT_EQ(before, LastBoundaryFailure().count);

    EXPECT_EQ(5, Guarded(L"test: throws", []() -> int { throw std::runtime_error("broken handler"); }, fallback));
    EXPECT_EQ(1, fallbacks);
    BoundaryFailure failure = LastBoundaryFailure();
    EXPECT_EQ(before + 1, failure.count);
    EXPECT_EQ(L"test: throws", failure.where);
    EXPECT_EQ(L"broken handler", failure.what);

    // Not every failure is a std::exception; a void boundary simply returns.
    bool fellBack = false;
    Guarded(L"test: throws an int", []() { throw 7; }, [&] { fellBack = true; });
    EXPECT_TRUE(fellBack);
    failure = LastBoundaryFailure();
    EXPECT_EQ(before + 2, failure.count);
    EXPECT_EQ(L"test: throws an int", failure.where);
    EXPECT_EQ(L"", failure.what);
}

}  // namespace
}  // namespace tvx
