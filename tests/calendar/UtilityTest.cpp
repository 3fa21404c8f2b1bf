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

// What a user types and what a name is stored as read alike, however each was written.
TEST(UtilityTest, FoldForSearchReadsVariantsAlike)
{
    struct Case {
        const char* typed;
        const char* stored;
    };
    const Case cases[] = {
        { "\u0643\u0627\u0634\u0627\u0646", "\u06A9\u0627\u0634\u0627\u0646" }, // Arabic kaf
        { "\u0645\u064A\u0627\u0646\u0647", "\u0645\u06CC\u0627\u0646\u0647" }, // Arabic yeh
        { "\u0645\u0648\u0633\u06CC", "\u0645\u0648\u0633\u0649" }, // alef maksura
        { "\u0628\u0646\u062F\u0631\u200C\u0639\u0628\u0627\u0633", "\u0628\u0646\u062F\u0631 \u0639\u0628\u0627\u0633" }, // ZWNJ, space
        { "\u0628\u0646\u062F\u0631\u0639\u0628\u0627\u0633", "\u0628\u0646\u062F\u0631\u200C\u0639\u0628\u0627\u0633" },
        { "\u062A\u0647\u0631\u0627\u0646", "\u062A\u0647\u0652\u0631\u064E\u0627\u0646" }, // diacritics
        { "\u0622\u0628\u0627\u062F\u0627\u0646", "\u0627\u0628\u0627\u062F\u0627\u0646" }, // alef with madda
        { "\u062E\u0627\u0646\u0647", "\u062E\u0627\u0646\u0640\u0647" }, // tatweel
        { "Goteborg", "G\u00F6teborg" },
        { "goteborg", "Go\u0308teborg" }, // decomposed
        { "GOTE-BORG", "G\u00F6teborg" },
        { "malmo", "MALM\u00D6" },
        { "sao paulo", "S\u00E3o Paulo" },
        { "lodz", "\u0141\u00F3d\u017A" },
        { "strasse", "Stra\u00DFe" },
        { "tromso", "Troms\u00F8" },
        { "reykjavik", "Reykjav\u00EDk" },
        { "12", "\u06F1\u06F2" }, // Persian digits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_FALSE(Utility::foldForSearch(c.typed).empty());
        EXPECT_EQ(Utility::foldForSearch(c.typed), Utility::foldForSearch(c.stored));
    }
    // Different letters stay different.
    EXPECT_NE(Utility::foldForSearch("\u06A9\u0627\u0634\u0627\u0646"), Utility::foldForSearch("\u06AF\u0627\u0634\u0627\u0646"));
    EXPECT_NE(Utility::foldForSearch("Hamburg"), Utility::foldForSearch("Homburg"));
    EXPECT_EQ(Utility::foldForSearch("Hamburg"), "hamburg");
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
