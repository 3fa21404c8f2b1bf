#pragma once

#include "base/Result.h"
#include "calendar/Clock.h"
#include "calendar/IranTime.h"
#include "ui/graphics/Style.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tamril {

// The program's command line: `tamril [COMMAND] [OPTIONS]`.
struct CommandLine {
    // The names of the program's own commands (Commands.cpp holds them all, one file each).
    struct Command {
        static constexpr std::string_view Window = "window";
        static constexpr std::string_view Today = "today";
        static constexpr std::string_view Screenshot = "screenshot";
        static constexpr std::string_view Reminders = "reminders";
        static constexpr std::string_view Agent = "agent";
        static constexpr std::string_view Month = "month";
        static constexpr std::string_view Cities = "cities";
        static constexpr std::string_view Settings = "settings";
    };

    std::string_view command { Command::Window }; // a name of Commands::all()
    std::optional<Instant> now;               // --now
    bool latin { false };                     // --latin (today, reminders)
    int page { 1 };                           // --page: 1-based, in the user's list order
    float scale { 2 };                        // --scale
    std::string screen { "main" };            // --screen
    std::optional<ui::ColorScheme> colorScheme; // --color-scheme: the screenshot's (default light), the window's (default the desktop's)
    std::filesystem::path dataDirectory;      // --data-dir
    std::filesystem::path resourcesDirectory; // --resources-dir
    std::filesystem::path file;               // screenshot FILE
    std::string city;                         // --city (month)
    std::optional<CivilDate> month;           // --month 1405-10: Solar Hijri year and month, day 1
    std::optional<CivilDate> date;            // --date 1405-12-01 (today): a Solar Hijri day
    std::string format { "text" };            // --format (month): text, csv, ics, pdf
    std::filesystem::path output;             // -o, --output (month)
    std::vector<std::string> operands;        // cities ACTION [NAME [POSITION]], settings [set KEY VALUE]
    std::string province;                     // --province (cities create, cities add)
    std::string country;                      // --country (cities add)
    std::string zone;                         // --zone (cities create)
    std::string offsets;                      // --offsets (cities create)
    std::string latitude;                     // --lat (cities create)
    std::string longitude;                    // --lon (cities create)
    bool help { false };                      // --help
    bool version { false };                   // --version
    bool verbose { false };                   // --verbose: the diagnostic lines of the text commands
    bool atLogin { false };                   // --at-login (agent): nothing for a user with no city

    static constexpr int badUsageExitCode = 2;
    static constexpr float minimumScale = 0.5f;
    static constexpr float maximumScale = 8;

    // Why not, with badUsageExitCode, when the arguments (without the program name) are not good.
    static Result<CommandLine> parse(const std::vector<std::string>& arguments);
    static Result<CommandLine> parse(int argc, char** argv);
    // ISO 8601 with an offset or Z: 2026-03-21T07:00+03:30, 2026-03-21T03:30:00Z.
    static std::optional<Instant> parseInstant(std::string_view text);
    // A Solar Hijri day, YYYY-MM-DD in Latin, Persian or Arabic-Indic digits, that exists.
    static std::optional<CivilDate> parseDate(std::string_view text);
    // The instant on `persianDay` at the time of day Iran's clock shows at `now`.
    static Instant sameTimeOn(const CivilDate& persianDay, Instant now);
    static const std::vector<std::string>& screens();
    static const std::vector<std::string>& formats();
    static std::string usage();
    // The command line that opens the window on the same folders and, with --now, on the same
    // clock as this run now (the agent starts it so).
    std::vector<std::string> windowArguments() const;
    static std::string versionText();
    // A setting of the environment outside its bounds, said as an error; nothing when all are good.
    static std::optional<std::string> environmentProblem();
    // The instant as --now takes it, in UTC to the second.
    static std::string formatInstant(Instant instant);
};

}
