#include "calendar/Utility.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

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

// Text that came from outside (an argument, an older file) as it may be written out: broken
// sequences and control characters each become one U+FFFD, well-formed text stays as it is.
TEST(UtilityTest, TextIsMadeValidAndKeptOnOneLine)
{
    struct Case {
        std::string text;
        std::string valid;
        std::string oneLine;
    };
    const std::string r = "\uFFFD";
    const Case cases[] = {
        { "تهران", "تهران", "تهران" },
        { "a\tb\nc\r", "a\tb\nc\r", "a" + r + "b" + r + "c" + r },
        { "x\x7F" "\u0085\u2028\u2029\u200c", "x\x7F" "\u0085\u2028\u2029\u200c", "x" + r + r + r + r + "\u200c" },
        { "\xFF" "a\x80", r + "a" + r, r + "a" + r },
        { "\xC0\xAF", r + r, r + r },                 // an overlong '/'
        { "\xED\xA0\x80", r + r + r, r + r + r },     // a surrogate
        { "\xF4\x90\x80\x80", r + r + r + r, r + r + r + r }, // beyond U+10FFFF
        { "\xD8", r, r },                             // cut short
        { "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80" },
        { std::string("a\0b", 3), std::string("a\0b", 3), "a" + r + "b" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utility::validUtf8(c.text), c.valid) << c.text;
        EXPECT_EQ(Utility::oneLine(c.text), c.oneLine) << c.text;
    }
}

TEST(UtilityTest, BlankTextShowsNothing)
{
    for (const char* blank : { "", "   ", "\t \u00A0", "\u200c\u200f\u3000\uFEFF" })
        EXPECT_TRUE(Utility::isBlank(blank)) << blank;
    for (const char* shown : { " ری ", ".", "\xFF", "a\u200c" })
        EXPECT_FALSE(Utility::isBlank(shown)) << shown;
}

}
}
