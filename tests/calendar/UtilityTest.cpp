#include "calendar/Utility.h"

#include <gtest/gtest.h>

#include <climits>

namespace tamril {
namespace {

TEST(UtilityTest, ConvertToPersianReplacesLatinDigitsOnly)
{
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        { "12:05", "\u0661\u0662:\u0660\u0665" },
        { "0123456789", "\u0660\u0661\u0662\u0663\u0664\u0665\u0666\u0667\u0668\u0669" },
        { "-5", "-\u0665" },
        { "", "" },
        // Digits already Persian or Arabic-Indic pass through; so do letters around digits.
        { "\u06F0\u06F9\u0661", "\u06F0\u06F9\u0661" },
        { "01 فروردین 1390", "\u0660\u0661 فروردین \u0661\u0663\u0669\u0660" },
        { "a1b", "a\u0661b" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utility::ConvertToPersian(c.text), c.expected) << c.text;
}

TEST(UtilityTest, GetProperStringFoldsThreeArabicLetters)
{
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        { "\u0643\u064A\u0643", "\u06A9\u06CC\u06A9" },
        { "\u0649", "\u06CC" },
        { "\u06A9\u06CC", "\u06A9\u06CC" },
        { "علي", "علی" },
        { "كرمان", "کرمان" },
        // Hamza forms, teh marbuta and heh are not folded.
        { "\u0626\u0629\u0647\u0623", "\u0626\u0629\u0647\u0623" },
        { "", "" },
        { "abc 123", "abc 123" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utility::GetProperString(c.text), c.expected) << c.text;
}

TEST(UtilityTest, ReadIntIsForgiving)
{
    struct Case {
        const char* text;
        int expected;
    };
    const Case cases[] = {
        { "42", 42 },
        { "  \t-5", -5 },
        { "+7", 7 },
        { "04", 4 },
        { "12abc", 12 },
        { "12:30", 12 },
        { "", 0 },
        { "abc", 0 },
        { "-", 0 },
        { " - 5", 0 },
        { "14000101", 14000101 },
        { "99999999999", INT_MAX },
        { "-99999999999", INT_MIN },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utility::readInt(c.text), c.expected) << '"' << c.text << '"';
}

}
}
