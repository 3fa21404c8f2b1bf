/*
 * Turns the words after the program name into one CommandLine value, or into an error with exit
 * code 2 that names the trouble. Small readers share a cursor that moves on only when a piece
 * matched; parse() walks the words once, stores options as they come, and leaves the checks that
 * need the whole line until the loop is done. The command's own row in Commands decides which
 * operands fit and what else must hold. Other functions go the opposite way and write an instant,
 * a command line or the help as text, or judge two environment variables.
 */
#include "app/CommandLine.h"

#include "app/Commands.h"
#include "app/OptionsScreens.h"
#include "calendar/DateTimePersian.h"
#include "calendar/PersianCalendar.h"
#include "calendar/Utility.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace tamril {

namespace {

// Reads exactly `count` decimal digits at `at`, moving past them.
std::optional<int> digits(std::string_view text, size_t& at, size_t count)
{
    // `at` changes only on success, so after a failure it still stands at the start of the field.
    // Callers ask for two or four digits, which keeps the value at 9999 or less, far from
    // overflow.
    if (at + count > text.size())
        return std::nullopt;
    int value = 0;
    for (size_t i = 0; i < count; ++i) {
        char c = text[at + i];
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    at += count;
    return value;
}

// Steps past `c` if it comes next and otherwise leaves `at` alone, so a caller can try one
// character after another, as parseInstant does with 'T' and 't', or probe for an optional part.
bool expect(std::string_view text, size_t& at, char c)
{
    if (at >= text.size() || text[at] != c)
        return false;
    ++at;
    return true;
}

std::optional<int> wholeNumber(std::string_view text)
{
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Both tests are needed: `ec` catches empty text and a number too large for int, `end` catches
    // a tail as in "12x". A minus sign is read, so "-3" comes back as -3 and the range is the
    // caller's to check.
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// The month command's options; what is wrong with the value, if anything.
std::optional<std::string> monthOption(CommandLine& result, const std::string& name, const std::string& value)
{
    if (name == "--city") {
        // An empty name is refused because an empty `city` is also what the field holds when the
        // option was not given.
        if (value.empty())
            return "--city needs the name of a city";
        result.city = value;
    } else if (name == "--month") {
        size_t at = 0;
        auto year = digits(value, at, 4);
        // Each step runs only if the one before it succeeded, so an empty `month` stands for a
        // failure anywhere. "1405-10" moves `at` to 4, 5 and 7, its full length; "1405-101" also
        // stops at 7, but with a character left over, and is refused.
        bool dash = year && expect(value, at, '-');
        auto month = dash ? digits(value, at, 2) : std::nullopt;
        if (!month || at != value.size() || *month < 1 || *month > 12)
            return "--month '" + value + "' is not a Solar Hijri month: give the year and the month, e.g. 1405-10";
        result.month = CivilDate { *year, *month, 1 };
    } else if (name == "--format") {
        const auto& known = CommandLine::formats();
        if (std::find(known.begin(), known.end(), value) == known.end())
            return "--format '" + value + "' is not a format: one of text, csv, ics, pdf";
        result.format = value;
    } else {
        // Reached for --output and also for -o, which parse() passes on under the long name.
        if (value.empty())
            return name + " needs a file name";
        result.output = value;
    }
    return std::nullopt;
}

// Solar Hijri years of four digits: a date key of eight digits sorts, and is stored, as every
// other; the days before have no times to show.
constexpr CivilDate earliestPersianDay { 1000, 1, 1 };

// Midnight on Iran's clock at the start of earliestPersianDay; parse() refuses a --now before it
// for commands that show days.
Instant earliestNow()
{
    return IranTime::instant(PersianCalendar::toGregorian(earliestPersianDay), 0, 0);
}

// Its start on Iran's clock, which was then the local mean time of Tehran.
std::string earliestNowText()
{
    return "1 Farvardin " + std::to_string(earliestPersianDay.year) + " (" + CommandLine::formatInstant(earliestNow())
        + ")";
}

std::optional<float> decimalNumber(std::string_view text)
{
    float value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars also reads "inf" and "nan" as floats, hence the isfinite test. It ignores the
    // locale, so the decimal sign is a point on every desktop.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

}

// Reads the fields from left to right with one cursor and gives up at the first that does not fit.
// The digits alone decide at first; whether the hour, the minute and the date exist is tested once
// the whole text has been read.
std::optional<Instant> CommandLine::parseInstant(std::string_view text)
{
    size_t at = 0;
    auto year = digits(text, at, 4);
    if (!year || !expect(text, at, '-'))
        return std::nullopt;
    auto month = digits(text, at, 2);
    if (!month || !expect(text, at, '-'))
        return std::nullopt;
    auto day = digits(text, at, 2);
    if (!day || !(expect(text, at, 'T') || expect(text, at, 't')))
        return std::nullopt;
    auto hour = digits(text, at, 2);
    if (!hour || !expect(text, at, ':'))
        return std::nullopt;
    auto minute = digits(text, at, 2);
    if (!minute)
        return std::nullopt;
    int second = 0;
    // Seconds may be left out: "07:00" counts as 07:00:00. Once the second colon is there, two
    // digits must follow.
    if (expect(text, at, ':')) {
        auto s = digits(text, at, 2);
        if (!s)
            return std::nullopt;
        second = *s;
    }

    int offsetMinutes = 0;
    // Nothing to do for Z: the offset stays at zero, and the step past the letter has already
    // happened in the condition.
    if (expect(text, at, 'Z') || expect(text, at, 'z')) {
    } else if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        int sign = text[at++] == '-' ? -1 : 1;
        auto offsetHours = digits(text, at, 2);
        if (!offsetHours)
            return std::nullopt;
        // The result is ignored on purpose, since the colon is optional: "+03:30" and "+0330" both
        // give 210 minutes. The minutes themselves are required, so "+03" is refused.
        expect(text, at, ':');
        auto extra = digits(text, at, 2);
        if (!extra || *offsetHours > 23 || *extra > 59)
            return std::nullopt;
        // The sign covers hours and minutes together: "-03:30" is -(3 * 60 + 30) = -210, not -180
        // + 30.
        offsetMinutes = sign * (*offsetHours * 60 + *extra);
    } else {
        // Without an offset the instant would depend on the computer's zone.
        return std::nullopt;
    }
    // Text left over after the offset makes the whole value bad. Hour 24 and second 60 are refused
    // too, so a leap second cannot be given.
    if (at != text.size() || *hour > 23 || *minute > 59 || second > 59)
        return std::nullopt;

    std::chrono::year_month_day date { std::chrono::year(*year), std::chrono::month(static_cast<unsigned>(*month)),
        std::chrono::day(static_cast<unsigned>(*day)) };
    // digits() lets through month 13 or day 00; ok() refuses these and also days a month lacks,
    // such as 2026-02-30.
    if (!date.ok())
        return std::nullopt;
    auto local = std::chrono::sys_days(date) + std::chrono::hours(*hour) + std::chrono::minutes(*minute)
        + std::chrono::seconds(second);
    // A clock ahead of UTC shows a later time, so its offset is taken away: 07:00 at +03:30 is 420
    // - 210 = 210 minutes, that is 03:30 UTC.
    return std::chrono::time_point_cast<std::chrono::milliseconds>(local - std::chrono::minutes(offsetMinutes));
}

std::optional<CivilDate> CommandLine::parseDate(std::string_view text)
{
    // The conversion has to come first: digits() compares single bytes with '0' to '9', while a
    // Persian digit takes two bytes in UTF-8.
    const std::string latin = Utility::latinDigits(text);
    size_t at = 0;
    auto year = digits(latin, at, 4);
    auto month = year && expect(latin, at, '-') ? digits(latin, at, 2) : std::nullopt;
    auto day = month && expect(latin, at, '-') ? digits(latin, at, 2) : std::nullopt;
    // The order matters: the month is known to lie in 1 to 12 before monthLength() is asked about
    // it. The length depends on the year as well, so day 30 of month 12 passes in leap years only.
    if (!day || at != latin.size() || *month < 1 || *month > 12 || *day < 1
        || *day > PersianCalendar::monthLength(*year, *month))
        return std::nullopt;
    return CivilDate { *year, *month, *day };
}

Instant CommandLine::sameTimeOn(const CivilDate& persianDay, Instant now)
{
    auto clock = IranTime::civil(now);
    // Only hour, minute and second are carried over; a fraction of a second in `now` is dropped.
    // If Iran's clock shows 14:05:30 at `now`, the result is 14:05:30 there on `persianDay`.
    return IranTime::instant(PersianCalendar::toGregorian(persianDay), clock.hour, clock.minute, clock.second);
}

const std::vector<std::string>& CommandLine::screens()
{
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference. The options screens bring their own names, and a new one there is accepted by
    // --screen without a change here.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all { "main", "month" };
        for (const auto& name : OptionsScreens::names())
            all.push_back(name);
        return all;
    }();
    return names;
}

const std::vector<std::string>& CommandLine::formats()
{
    // The list --format is checked against. The message in monthOption and the help text spell the
    // names out again, so a new format has to be added in those places too.
    static const std::vector<std::string> names { "text", "csv", "ics", "pdf" };
    return names;
}

Result<CommandLine> CommandLine::parse(int argc, char** argv)
{
    std::vector<std::string> arguments;
    // Starts at 1 because argv[0] is the program's name, which the other parse() does not expect.
    for (int i = 1; i < argc; ++i)
        arguments.emplace_back(argv[i]);
    return parse(arguments);
}

Result<CommandLine> CommandLine::parse(const std::vector<std::string>& arguments)
{
    CommandLine result;
    // Starts as the default command, so that a line of options alone, such as "tamril --now ...",
    // is still judged by a command's rules after the loop.
    const ProgramCommand* command = Commands::find(result.command);
    bool haveCommand = false;
    int operandsTaken = 0;
    auto fail = [](std::string message) { return Error { badUsageExitCode, std::move(message) }; };

    // After "--" every word is an operand, so that a city's name may begin with '-'.
    bool optionsEnded = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        std::string argument = arguments[i];
        // A lone "-" is too short to be an option and is treated as a command or an operand. After
        // "--" this is false for every word, so a second "--" is an ordinary word as well.
        bool option = !optionsEnded && argument.size() > 1 && argument[0] == '-';
        if (option && argument == "--") {
            optionsEnded = true;
            continue;
        }
        if (option && argument.starts_with("--")) {
            std::string name = argument;
            std::optional<std::string> inlineValue;
            // Splits at the first '=' only, so a value may contain more of them. "--city=" yields
            // an empty value, which is not the same as no value: the next word is then left alone.
            if (auto equals = argument.find('='); equals != std::string::npos) {
                name = argument.substr(0, equals);
                inlineValue = argument.substr(equals + 1);
            }
            // This list and the chain of branches below must agree. A name missing here is refused
            // as unknown; a name listed here without a branch of its own would fall through to the
            // last one and be stored as the resources folder.
            auto takesValue = [&name] {
                return name == "--now" || name == "--page" || name == "--scale" || name == "--screen" || name == "--color-scheme"
                    || name == "--data-dir" || name == "--resources-dir" || name == "--city" || name == "--month"
                    || name == "--format" || name == "--output" || name == "--province" || name == "--offsets"
                    || name == "--lat" || name == "--lon" || name == "--date" || name == "--country" || name == "--zone";
            };
            if (!takesValue()) {
                if (inlineValue)
                    return fail(name + " takes no value");
                if (name == "--latin")
                    result.latin = true;
                else if (name == "--help")
                    result.help = true;
                else if (name == "--version")
                    result.version = true;
                else if (name == "--verbose")
                    result.verbose = true;
                else if (name == "--at-login")
                    result.atLogin = true;
                else
                    return fail("unknown option '" + name + "'");
                continue;
            }
            std::string value;
            if (inlineValue)
                value = *inlineValue;
            else if (i + 1 < arguments.size())
                value = arguments[++i];
            else
                return fail(name + " needs a value");

            if (name == "--now") {
                result.now = parseInstant(value);
                if (!result.now)
                    return fail("--now '" + value
                        + "' is not an instant: give a date, a time and an offset, e.g. 2026-03-21T07:00+03:30 or "
                          "2026-03-21T03:30Z");
            } else if (name == "--date") {
                result.date = parseDate(value);
                if (!result.date)
                    return fail("--date '" + value
                        + "' is not a day of the Solar Hijri calendar: give the year, the month and the day, e.g. "
                          "1405-12-01");
            } else if (name == "--page") {
                auto page = wholeNumber(value);
                // Only the lower end is checked: how many cities the user's list has is not known
                // while the line is being read.
                if (!page || *page < 1)
                    return fail("--page '" + value + "' is not a city number: 1 is the first city of your list");
                result.page = *page;
            } else if (name == "--scale") {
                auto scale = decimalNumber(value);
                // Below half a pixel a point the picture holds nothing one could read.
                if (!scale || *scale < minimumScale || *scale > maximumScale)
                    return fail("--scale '" + value + "' is not a scale: give pixels per point from 0.5 to 8");
                result.scale = *scale;
            } else if (name == "--screen") {
                // One pass both looks for the name and gathers the list for the error message.
                bool known = false;
                std::string list;
                for (const auto& screen : screens()) {
                    known = known || screen == value;
                    list += (list.empty() ? "" : ", ") + screen;
                }
                if (!known)
                    return fail("--screen '" + value + "' is not a screen: one of " + list);
                result.screen = value;
            } else if (name == "--color-scheme") {
                if (value != "light" && value != "dark")
                    return fail("--color-scheme '" + value + "' is not a colour scheme: light or dark");
                result.colorScheme = value == "dark" ? ui::ColorScheme::Dark : ui::ColorScheme::Light;
            } else if (name == "--city" || name == "--month" || name == "--format" || name == "--output") {
                if (auto problem = monthOption(result, name, value))
                    return fail(*problem);
            } else if (name == "--province") {
                // This and the next five options are stored as written, even when empty; parse()
                // does not look into them itself, but the command's check() sees them after the
                // loop.
                result.province = value;
            } else if (name == "--country") {
                result.country = value;
            } else if (name == "--zone") {
                result.zone = value;
            } else if (name == "--offsets") {
                result.offsets = value;
            } else if (name == "--lat") {
                result.latitude = value;
            } else if (name == "--lon") {
                result.longitude = value;
            } else if (value.empty()) {
                return fail(name + " needs a folder");
            } else if (name == "--data-dir") {
                result.dataDirectory = value;
            } else {
                result.resourcesDirectory = value;
            }
            continue;
        }

        if (option && argument == "-h") {
            result.help = true;
            continue;
        }
        // The short form takes its file from the next word only; "-oFILE" in one piece ends up as
        // an unknown option.
        if (option && argument == "-o") {
            if (i + 1 >= arguments.size())
                return fail("-o needs a file name");
            if (auto problem = monthOption(result, "--output", arguments[++i]))
                return fail(*problem);
            continue;
        }
        if (option)
            return fail("unknown option '" + argument + "'");
        // The first word that is no option names the command, wherever it stands: "tamril --latin
        // today" works. Later words are offered to the command's operand function, which may
        // refuse them; a command without that function takes none.
        if (!haveCommand) {
            command = Commands::find(argument);
            if (!command)
                return fail("unknown command '" + argument + "'");
            // `result.command` is a string_view, so it must point at the name in the command's
            // row. A view of `argument` would dangle as soon as this turn of the loop ends.
            result.command = command->name;
            haveCommand = true;
        } else if (command->operand && command->operand(result, argument)) {
            ++operandsTaken;
        } else {
            return fail("unexpected argument '" + argument + "'");
        }
    }
    // Help skips the checks below, so it can be had for a command whose operand is still missing.
    // Mistakes found in the loop have been reported before this.
    if (result.help)
        return result;
    // The agent shows no day itself: before the first day it has simply nothing to remind of.
    if (result.now && command->showsDays && *result.now < earliestNow())
        return fail("--now '" + formatInstant(*result.now) + "' lies before " + earliestNowText()
            + ", the first day whose date and times tamril gives");
    if (!command->missingOperand.empty() && operandsTaken == 0)
        return fail(std::string(command->missingOperand));
    if (result.date && !command->takesDate)
        return fail("--date is an option of today: tamril today --date 1405-12-01");
    // Runs after the loop because options may come in any order and a repeated one replaces the
    // earlier value; only now is the result final.
    if (command->check)
        if (auto problem = command->check(result))
            return fail(*problem);
    if (result.atLogin && command->name != Command::Agent)
        return fail("--at-login is an option of agent: tamril agent --at-login");
    return result;
}

std::string CommandLine::formatInstant(Instant instant)
{
    // Rounds down, also before 1970: one millisecond before the epoch becomes
    // 1969-12-31T23:59:59Z. A plain cast would round toward zero and give 1970-01-01T00:00:00Z.
    const auto seconds = std::chrono::floor<std::chrono::seconds>(instant);
    const auto day = std::chrono::floor<std::chrono::days>(seconds);
    const std::chrono::year_month_day date { day };
    // Since `day` was rounded down as well, the difference lies between 0 and 86399 seconds and no
    // field can come out negative.
    const std::chrono::hh_mm_ss time { seconds - day };
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02dZ", static_cast<int>(date.year()),
        static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()), static_cast<int>(time.hours().count()),
        static_cast<int>(time.minutes().count()), static_cast<int>(time.seconds().count()));
    return text;
}

std::vector<std::string> CommandLine::windowArguments() const
{
    std::vector<std::string> arguments { std::string(Command::Window) };
    if (now)
        arguments.insert(arguments.end(), { "--now", formatInstant(Clock::now()) });
    if (!dataDirectory.empty())
        arguments.insert(arguments.end(), { "--data-dir", dataDirectory.string() });
    if (!resourcesDirectory.empty())
        arguments.insert(arguments.end(), { "--resources-dir", resourcesDirectory.string() });
    return arguments;
}

std::string CommandLine::usage()
{
    std::string commands;
    // The help texts are joined in the table's order with nothing between them, so each must bring
    // its own line breaks.
    for (const ProgramCommand* command : Commands::all())
        commands += command->help;
    return R"(Usage: tamril [COMMAND] [OPTIONS]

The daily religious times of the cities you chose, with the Solar Hijri date.

Commands:
)" + commands + R"(
Options:
  --now INSTANT        let the clock run from INSTANT, ISO 8601 with an offset or Z,
                       e.g. 2026-03-21T07:00+03:30; from 1 Farvardin 1000 (1621-03-21) on
  --date YYYY-MM-DD    today: show that Solar Hijri day's pages instead of today's, e.g.
                       1405-12-01 (Latin or Persian digits)
  --latin              today, reminders, month: Latin digits instead of Arabic-Indic ones
  --page N             screenshot: show the page of the N-th city of your list; 1, the
                       default, is the first city, whose page is the rightmost one
  --scale S            screenshot: pixels per point, 0.5 to 8 (default 2)
  --screen NAME        screenshot: the screen to render: main (default), month (the
                       month of the --page city), or one of the options screens: list,
                       search, newcity, settings, about
  --color-scheme light|dark
                       screenshot: the colours to render in (default light); the window:
                       these instead of the desktop's, which it follows otherwise
  --data-dir DIR       keep the working copy of the database in DIR/Documents (default
                       $TAMRIL_DATA_DIR, else $XDG_DATA_HOME/tamril, else ~/.local/share/tamril)
  --city NAME          month: the city (default the first city of your list)
  --month YYYY-MM      month: the Solar Hijri month, e.g. 1405-10 (default this month)
  --format FORMAT      month: text (default), csv, ics (a calendar to import) or pdf (an
                       A4 page to print; needs -o)
  -o, --output FILE    month: write to FILE instead of the standard output
  --resources-dir DIR  read the shipped database, the pictures and the sounds from DIR
  --province P         cities create: the province, by name; cities add: the province
                       of the place meant
  --country C          cities add: the country of the place meant, by its code (DE),
                       its English or its Persian name
  --zone Z             cities create: the IANA time zone of the city's clock
  --offsets LIST       cities create: six whole minutes, comma-separated
  --lat X, --lon Y     cities create: latitude north and longitude east in degrees
  --                   end the options: every later word is a command or an operand, so
                       that a name may begin with '-' (tamril cities remove -- -Foo)
  --at-login           agent: end at once, copying nothing, for a user who has chosen no
                       city (the autostart entries start the agent so)
  --verbose            today, reminders, screenshot, month: also write the diagnostic lines
                       (each scheduled reminder, each statement that failed) to stderr
  --version            print the version
  --help               show this text

Environment: TAMRIL_TIME_ZONE (Iran's time zone, default Asia/Tehran),
TAMRIL_LAST_SUMMER_TIME_YEAR (the last Solar Hijri year with summer time, 1300 to 1500,
default 1401), TAMRIL_DATA_DIR, TAMRIL_RESOURCES_DIR, TAMRIL_DEBUG (set: the window and the
agent also write each scheduled reminder to stderr, as --verbose does for a command).

Exit status: 0 on success, 1 when the work failed (no database, data that could not be
read, output that could not be written), 2 for a bad command line.
)";
}

std::string CommandLine::versionText()
{
    return std::string("tamril ") + TAMRIL_VERSION + "\n";
}

std::optional<std::string> CommandLine::environmentProblem()
{
    const char* year = std::getenv("TAMRIL_LAST_SUMMER_TIME_YEAR");
    // An unset variable and an empty one both mean the default and are no problem. The null test
    // must stand first, as getenv returns null for an unset name.
    if (year && *year && !DateTimePersian::parseLastSummerTimeYear(year))
        return "TAMRIL_LAST_SUMMER_TIME_YEAR='" + std::string(year) + "' is not a year: give a Solar Hijri year from "
            + std::to_string(DateTimePersian::earliestSummerTimeYear) + " to "
            + std::to_string(DateTimePersian::latestSummerTimeYear) + " (1401 by default)";
    const char* zone = std::getenv("TAMRIL_TIME_ZONE");
    if (zone && *zone && !IranTime::isKnownZone(zone))
        return "TAMRIL_TIME_ZONE='" + std::string(zone)
            + "' is not a time zone of the system's zone data: give a zone id such as Asia/Tehran (the default)";
    return std::nullopt;
}

}
