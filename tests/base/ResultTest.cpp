#include "base/Result.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace tamril {
namespace {

Result<std::vector<int>> rowsOrError(bool fail)
{
    if (fail)
        return Error { 5, "the file is locked" };
    return std::vector<int> {};
}

// An empty answer is a success, told apart from a failure that carries its code and message.
TEST(ResultTest, AnEmptyValueAndAFailureAreToldApart)
{
    const auto empty = rowsOrError(false);
    ASSERT_TRUE(empty.ok());
    EXPECT_TRUE(empty->empty());

    const auto failed = rowsOrError(true);
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error(), (Error { 5, "the file is locked" }));
    EXPECT_EQ(failed.valueOr({ 7 }), std::vector<int> { 7 });
}

TEST(ResultTest, AValueThatOnlyMovesIsMovedOut)
{
    Result<std::unique_ptr<int>> made = std::make_unique<int>(3);
    ASSERT_TRUE(made.ok());
    const std::unique_ptr<int> taken = std::move(made).value();
    EXPECT_EQ(*taken, 3);

    const Result<void> done;
    const Result<void> refused = Error { 0, "no room" };
    EXPECT_TRUE(done.ok());
    EXPECT_EQ(refused.error().message, "no room");
}

// Reading the value of a failure is the caller's fault, and stops a test build.
TEST(ResultDeathTest, TheValueOfAFailureIsNotThere)
{
    const auto failed = rowsOrError(true);
    EXPECT_DEATH((void)failed.value(), "assertion failed: ok\\(\\)");
}

}
}
