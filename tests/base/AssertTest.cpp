#include "base/Assert.h"

#include <gtest/gtest.h>

namespace tamril {
namespace {

// The test build stops at a failed check and says which, where.
TEST(AssertDeathTest, AFailedCheckStopsWithItsConditionFileAndLine)
{
    const int rows = 3;
    EXPECT_DEATH(TAMRIL_ASSERT(rows < 2), "assertion failed: rows < 2 \\(.*tests/base/AssertTest\\.cpp:[0-9]+\\)");
}

TEST(AssertTest, AHeldCheckDoesNothing)
{
    int evaluated = 0;
    TAMRIL_ASSERT(++evaluated == 1);
    EXPECT_EQ(evaluated, 1);
}

}
}
