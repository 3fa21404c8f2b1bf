/*
 * Checks how a list of arguments becomes a CommandLine or an error that names the bad argument,
 * and how instants are read and written. The local parse hands on the result and can copy out the
 * error message, while utc builds the instants to compare with. The last test goes the other way:
 * it turns a parsed agent command back into the arguments its window is started with.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

namespace tamril {
namespace {

using namespace std::chrono;

// Where a string is given it is emptied on success, so a string used for several calls never keeps
// the message of an earlier one.
Result<CommandLine> parse(std::vector<std::string> arguments, std::string* error = nullptr)
{
    auto result = CommandLine::parse(arguments);
    if (error)
        *error = result ? "" : result.error().message;
    return result;
}

// Takes the date and time as UTC, so an expected value is written with the offset already taken
// off: 07:00+03:30 becomes utc(2026, 3, 21, 3, 30).
Instant utc(int year, unsigned month, unsigned day, int hour, int minute, int second = 0)
{
    return time_point_cast<milliseconds>(sys_days(std::chrono::year(year) / month / day) + hours(hour)
        + minutes(minute) + seconds(second));
}

TEST(CommandLineTest, NoArgumentsOpensTheWindowWithDefaults)
{
    auto options = parse({});
    ASSERT_TRUE(options);
    EXPECT_EQ(options->command, CommandLine::Command::Window);
    EXPECT_FALSE(options->now);
    EXPECT_FALSE(options->latin);
    EXPECT_EQ(options->page, 1);
    EXPECT_EQ(options->scale, 2);
    EXPECT_EQ(options->screen, "main");
    EXPECT_TRUE(options->dataDirectory.empty());
    EXPECT_FALSE(options->help);
}

TEST(CommandLineTest, CommandsAndOptionsInAnyOrder)
{
    // An option's value may be the next argument or follow "=", and the command may come after an
    // option. Arguments arrive already split, so the blank in "/tmp/a b" needs no quoting.
    auto today = parse({ "--latin", "today", "--now", "2026-03-21T07:00+03:30", "--data-dir=/tmp/a b" });
    ASSERT_TRUE(today);
    EXPECT_EQ(today->command, CommandLine::Command::Today);
    EXPECT_TRUE(today->latin);
    EXPECT_EQ(today->now, utc(2026, 3, 21, 3, 30));
    EXPECT_EQ(today->dataDirectory, "/tmp/a b");

    auto shot = parse({ "screenshot", "--page", "3", "out.png", "--scale=1.5", "--resources-dir", "res", "--screen",
        "main" });
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->command, CommandLine::Command::Screenshot);
    EXPECT_EQ(shot->file, "out.png");
    EXPECT_EQ(shot->page, 3);
    // 1.5 has an exact binary form, so the plain comparison of floats holds.
    EXPECT_EQ(shot->scale, 1.5f);
    EXPECT_EQ(shot->resourcesDirectory, "res");
    EXPECT_FALSE(shot->colorScheme) << "the screenshot's light and the window's the desktop's";
    EXPECT_EQ(parse({ "screenshot", "a.png", "--color-scheme", "dark" })->colorScheme, ui::ColorScheme::Dark);
    EXPECT_EQ(parse({ "--color-scheme=light" })->colorScheme, ui::ColorScheme::Light);

    auto window = parse({ "window", "--help" });
    ASSERT_TRUE(window);
    EXPECT_EQ(window->command, CommandLine::Command::Window);
    EXPECT_TRUE(window->help);
    EXPECT_TRUE(parse({ "-h" })->help);
    EXPECT_TRUE(parse({ "screenshot", "--help" })) << "help needs no file";
}

// The cities command keeps its words in order and leaves their meaning to the command itself,
// so that a city's name may be any text, negative coordinates and offsets included.
TEST(CommandLineTest, CitiesKeepsItsOperandsAndCreateOptions)
{
    // The coordinates are kept as typed: the comma in "-35,7" and the Persian digits come through
    // unchanged.
    auto create = parse({ "cities", "create", "فردیس", "--province", "البرز", "--lat=-35,7", "--lon", "۵۰٫۹۸",
        "--data-dir", "/tmp/d" });
    ASSERT_TRUE(create);
    EXPECT_EQ(create->command, CommandLine::Command::Cities);
    EXPECT_EQ(create->operands, (std::vector<std::string> { "create", "فردیس" }));
    EXPECT_EQ(create->province, "البرز");
    EXPECT_EQ(create->latitude, "-35,7");
    EXPECT_EQ(create->longitude, "۵۰٫۹۸");
    EXPECT_EQ(create->dataDirectory, "/tmp/d");

    // The value begins with "-" and stands as an argument of its own, yet it is taken as the value
    // of --offsets and not as an unknown option.
    auto offsets = parse({ "cities", "create", "ری", "--offsets", "-1,0,0,0,1,2", "--province", "تهران" });
    ASSERT_TRUE(offsets);
    EXPECT_EQ(offsets->offsets, "-1,0,0,0,1,2");

    auto move = parse({ "cities", "move", "ری", "1" });
    ASSERT_TRUE(move);
    EXPECT_EQ(move->operands, (std::vector<std::string> { "move", "ری", "1" }));

    std::string error;
    EXPECT_FALSE(parse({ "today", "extra" }, &error)) << "other commands still take no words";
    EXPECT_FALSE(parse({ "cities", "create", "x", "--lat" }, &error));
    EXPECT_EQ(error, "--lat needs a value");
}

TEST(CommandLineTest, InstantsNeedAnOffsetOrZ)
{
    struct Case {
        const char* text;
        std::optional<Instant> instant;
    };
    // The offset is subtracted, which may change the day: 23:30 at -04:00 on the 20th is 03:30 UTC
    // on the 21st. The separators may be in lower case and the offset may lack its colon, but its
    // hour needs two digits.
    const Case cases[] = {
        { "2026-03-21T07:00+03:30", utc(2026, 3, 21, 3, 30) },
        { "2026-03-21T07:00:15+0330", utc(2026, 3, 21, 3, 30, 15) },
        { "2026-03-21T03:30Z", utc(2026, 3, 21, 3, 30) },
        { "2026-03-20T23:30-04:00", utc(2026, 3, 21, 3, 30) },
        { "2011-09-22t12:00z", utc(2011, 9, 22, 12, 0) },
        { "2026-03-21T07:00", std::nullopt },
        { "2026-03-21", std::nullopt },
        { "2026-02-30T07:00Z", std::nullopt },
        { "2026-03-21T24:00Z", std::nullopt },
        { "2026-03-21T07:60Z", std::nullopt },
        { "2026-03-21T07:00+3:30", std::nullopt },
        { "2026-03-21T07:00Z junk", std::nullopt },
        { "", std::nullopt },
    };
    for (const auto& c : cases)
        EXPECT_EQ(CommandLine::parseInstant(c.text), c.instant) << c.text;
}

TEST(CommandLineTest, BadInputIsNamedInTheError)
{
    struct Case {
        std::vector<std::string> arguments;
        const char* errorPart;
    };
    // Numbers must be used up to their last character, so "2x" is not read as 2. "nan" has its own
    // row because every ordering comparison with it is false, so a test for scale <= 0 alone would
    // let it through.
    const Case cases[] = {
        { { "tomorrow" }, "unknown command 'tomorrow'" },
        { { "--colour" }, "unknown option '--colour'" },
        { { "-x" }, "unknown option '-x'" },
        { { "today", "--now" }, "--now needs a value" },
        { { "today", "--now", "07:00" }, "--now '07:00' is not an instant" },
        { { "screenshot" }, "screenshot needs the name of the PNG file" },
        { { "screenshot", "a.png", "b.png" }, "unexpected argument 'b.png'" },
        { { "today", "extra" }, "unexpected argument 'extra'" },
        { { "screenshot", "a.png", "--page", "0" }, "--page '0' is not a city number" },
        { { "screenshot", "a.png", "--page", "two" }, "--page 'two'" },
        { { "screenshot", "a.png", "--page", "2x" }, "--page '2x'" },
        { { "screenshot", "a.png", "--scale", "0" }, "--scale '0' is not a scale" },
        { { "screenshot", "a.png", "--scale", "-1" }, "--scale '-1'" },
        { { "screenshot", "a.png", "--scale", "nan" }, "--scale 'nan'" },
        { { "screenshot", "a.png", "--screen", "nowhere" }, "--screen 'nowhere' is not a screen: one of main" },
        { { "screenshot", "a.png", "--color-scheme", "Dark" }, "--color-scheme 'Dark' is not a colour scheme: light or dark" },
        { { "--color-scheme" }, "--color-scheme needs a value" },
        { { "--data-dir=" }, "--data-dir needs a folder" },
        { { "--latin=yes" }, "--latin takes no value" },
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(parse(c.arguments, &error)) << c.errorPart;
        // Only a part of the message is compared, so the words around it may change without
        // breaking a case.
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
    }
}

// "--" ends the options, so that a name may begin with '-'; without it such a word is an option.
TEST(CommandLineTest, DoubleDashEndsTheOptions)
{
    auto create = parse({ "cities", "create", "--province", "تهران", "--offsets", "1,0,0,0,0,0", "--", "-Foo" });
    ASSERT_TRUE(create);
    EXPECT_EQ(create->operands, (std::vector<std::string> { "create", "-Foo" }));
    EXPECT_EQ(create->province, "تهران");

    // After "--" the word "--latin" is an operand like any other, so the flag of that name must
    // stay off.
    auto move = parse({ "cities", "move", "--", "--latin", "-2" });
    ASSERT_TRUE(move);
    EXPECT_EQ(move->operands, (std::vector<std::string> { "move", "--latin", "-2" }));
    EXPECT_FALSE(move->latin);
    auto command = parse({ "--", "today" });
    ASSERT_TRUE(command);
    EXPECT_EQ(command->command, CommandLine::Command::Today);
    // Here "--" is the value of --city and so does not end the options: the --latin behind it is
    // still read as an option.
    auto value = parse({ "month", "--city", "--", "--latin" });
    ASSERT_TRUE(value) << "a value is taken whatever it is";
    EXPECT_EQ(value->city, "--");
    EXPECT_TRUE(value->latin);

    std::string error;
    EXPECT_FALSE(parse({ "cities", "remove", "-Foo" }, &error));
    EXPECT_EQ(error, "unknown option '-Foo'");
    // Ending the options does not let a command take words it otherwise refuses; today still has
    // no operands.
    EXPECT_FALSE(parse({ "today", "--", "--latin" }, &error));
    EXPECT_EQ(error, "unexpected argument '--latin'");
}

// Before 1 Farvardin 1000 a date key has fewer than eight digits and no times could be given:
// --now refuses those days to every command that shows one. The agent shows none.
TEST(CommandLineTest, NowStartsAtTheFirstDayOfTheYear1000)
{
    // The limit is a midnight at the offset +3:25:44, since 20:34:16 plus 3:25:44 is 24:00:00.
    // That is 4 minutes 16 seconds less than +03:30, so 00:00+03:30 on the 21st (20:30 UTC) is
    // still too early while 00:05+03:30 (20:35 UTC) passes.
    const char* refusal = "lies before 1 Farvardin 1000 (1621-03-20T20:34:16Z), the first day whose date and times "
                          "tamril gives";
    // The first of these lies one second before the limit, and the accepted list below starts on
    // the limit itself.
    for (const char* early : { "1621-03-20T20:34:15Z", "1621-03-21T00:00+03:30", "1582-10-14T12:00Z", "0999-03-21T12:00Z",
             "0001-01-01T00:00Z" }) {
        std::string error;
        EXPECT_FALSE(parse({ "today", "--now", early }, &error)) << early;
        EXPECT_NE(error.find(refusal), std::string::npos) << error;
    }
    for (const char* late : { "1621-03-20T20:34:16Z", "1621-03-21T00:05+03:30", "2026-03-21T07:00+03:30", "9999-12-31T23:59Z" })
        EXPECT_TRUE(parse({ "today", "--now", late })) << late;
    const std::vector<std::string> commands[] = { { "window" }, { "screenshot", "x.png" }, { "reminders" }, { "month" },
        { "cities", "list" } };
    // The loop takes a copy of each command because the table is const and the --now option is
    // appended to it.
    for (auto command : commands) {
        command.insert(command.end(), { "--now", "1500-03-21T12:00Z" });
        std::string error;
        EXPECT_FALSE(parse(command, &error)) << command.front();
        EXPECT_NE(error.find(refusal), std::string::npos) << error;
    }
    EXPECT_TRUE(parse({ "agent", "--now", "0001-01-01T00:00Z" }));
}

// The window the agent starts runs on the agent's folders and, with --now, on its clock.
TEST(CommandLineTest, TheWindowIsStartedOnTheSameFoldersAndClock)
{
    // These instants are whole seconds because the written form has no fraction; with one, the
    // round trip would not give back the same instant.
    for (Instant instant : { utc(2026, 3, 21, 3, 30), utc(1, 1, 1, 0, 0), utc(2026, 12, 31, 23, 59, 59) })
        EXPECT_EQ(CommandLine::parseInstant(CommandLine::formatInstant(instant)), instant) << CommandLine::formatInstant(instant);
    // The fraction is cut off and not rounded: 05:06:07.9 is written as 05:06:07.
    EXPECT_EQ(CommandLine::formatInstant(utc(2026, 4, 30, 5, 6, 7) + 900ms), "2026-04-30T05:06:07Z");

    auto plain = parse({ "agent" });
    ASSERT_TRUE(plain);
    // With no options given, nothing but the command is passed on, so no --now appears either.
    EXPECT_EQ(plain->windowArguments(), (std::vector<std::string> { "window" }));
    auto full = parse({ "agent", "--data-dir", "/d", "--resources-dir", "/r", "--now", "2026-03-21T07:00+03:30", "--latin" });
    ASSERT_TRUE(full);
    auto arguments = full->windowArguments();
    // Seven are the command and three options with their values; --latin was given to the agent
    // but is not handed on.
    ASSERT_EQ(arguments.size(), 7u);
    EXPECT_EQ(arguments[0], "window");
    EXPECT_EQ(arguments[1], "--now");
    // The clock moves on between parsing and this call, so the text is only checked to be a
    // readable instant and not compared with 07:00+03:30.
    EXPECT_TRUE(CommandLine::parseInstant(arguments[2])) << "the clock as it runs now: " << arguments[2];
    EXPECT_EQ(std::vector<std::string>(arguments.begin() + 3, arguments.end()),
        (std::vector<std::string> { "--data-dir", "/d", "--resources-dir", "/r" }));
}

}
}
