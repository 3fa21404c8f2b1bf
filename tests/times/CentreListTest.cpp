#include "times/CentreList.h"

#include <gtest/gtest.h>

#include <set>

namespace tamril {
namespace {

const std::filesystem::path shippedTable = std::filesystem::path(TAMRIL_TEST_SOURCE_DIR) / "data" / "centres.tsv";

TEST(CentreList, TheShippedTableHoldsTheThirtyOneProvincesOfIran)
{
    std::string error;
    auto centres = CentreList::read(shippedTable, error);
    ASSERT_TRUE(centres) << error;
    ASSERT_EQ(centres->size(), 31u);
    std::set<std::string> provinces;
    for (std::size_t i = 0; i < centres->size(); ++i) {
        const Centre& centre = (*centres)[i];
        EXPECT_EQ(centre.provinceId, static_cast<int>(i) + 1);
        EXPECT_EQ(centre.centreId, static_cast<int>(i) + 32);
        provinces.insert(centre.province);
        // Iran lies between about 25 and 40 degrees north, 44 and 64 degrees east.
        EXPECT_GT(centre.latitude, 25);
        EXPECT_LT(centre.latitude, 40);
        EXPECT_GT(centre.longitude, 44);
        EXPECT_LT(centre.longitude, 64);
    }
    EXPECT_EQ(provinces.size(), 31u);
    EXPECT_EQ((*centres)[7].province, "تهران");
    EXPECT_NEAR((*centres)[7].latitude, 35.69, 1e-9);
    EXPECT_NEAR((*centres)[7].longitude, 51.39, 1e-9);
}

TEST(CentreList, ParsesCommentsBlankLinesAndCarriageReturns)
{
    std::string error;
    auto centres = CentreList::parse("# a comment\n\n8\t39\tتهران\tتهران\t35.69\t51.39\r\n", error);
    ASSERT_TRUE(centres) << error;
    ASSERT_EQ(centres->size(), 1u);
    EXPECT_EQ(centres->front().name, "تهران");
    EXPECT_EQ(centres->front().centreId, 39);
}

TEST(CentreList, RejectsBadLines)
{
    struct Case {
        const char* why;
        std::string text;
    };
    const Case cases[] = {
        { "too few fields", "8\t39\tتهران\t35.69\t51.39\n" },
        { "not a number", "8\tx\tتهران\tتهران\t35.69\t51.39\n" },
        { "trailing garbage in a coordinate", "8\t39\tتهران\tتهران\t35.69N\t51.39\n" },
        { "latitude out of range", "8\t39\tتهران\tتهران\t95\t51.39\n" },
        { "centre key not after the province's", "8\t8\tتهران\tتهران\t35.69\t51.39\n" },
        { "a shipped key above 62", "8\t63\tتهران\tتهران\t35.69\t51.39\n" },
        { "a key used twice", "8\t39\tتهران\tتهران\t35.69\t51.39\n9\t39\tقم\tقم\t34.64\t50.87\n" },
        { "Arabic yeh", "8\t39\tتهران\tري\t35.69\t51.39\n" },
        { "Arabic kaf", "20\t51\tكردستان\tسنندج\t35.32\t46.99\n" },
        { "alef maksura", "8\t39\tتهران\tتهرانى\t35.69\t51.39\n" },
        { "empty name", "8\t39\t\tتهران\t35.69\t51.39\n" },
        { "no centres at all", "# nothing\n" },
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(CentreList::parse(c.text, error)) << c.why;
        EXPECT_FALSE(error.empty()) << c.why;
    }
}

TEST(CentreList, AMissingFileIsAnError)
{
    std::string error;
    EXPECT_FALSE(CentreList::read("/nonexistent/centres.tsv", error));
    EXPECT_NE(error.find("/nonexistent/centres.tsv"), std::string::npos);
}

}
}
