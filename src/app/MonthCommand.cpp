/*
 * Turns a month of a city's times into aligned text, CSV, iCalendar or PDF, and delivers it to the
 * standard output or to a file. Control enters at runMonth, which prepares a host when the format
 * is PDF and passes it to run as a callback; run settles the month, obtains the table and picks
 * the writer. What run returns is the text still to be printed, so an empty string means that the
 * month went to a file. Failures travel back as a Result whose code is the exit status, and
 * runMonth alone prints them.
 */
#include "app/MonthCommand.h"

#include "app/MonthCalendar.h"
#include "app/MonthPage.h"
#include "app/ProgramOutput.h"
#include "store/Paths.h"
#include "ui/platform/Host.h"
#include "app/TodayReport.h"
#include "calendar/DateTimePersian.h"
#include "calendar/Utility.h"
#include "calendar/ZoneClock.h"

#include <algorithm>
#include <cstdio>

namespace tamril {

namespace {

// Columns line up in a terminal when every code point takes one cell; the zero-width joiner
// and non-joiner take none.
size_t cells(const std::string& text)
{
    // Bytes of the form 10xxxxxx continue a UTF-8 sequence, so counting the others counts each
    // code point once, at its first byte.
    size_t count = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        auto byte = static_cast<unsigned char>(text[i]);
        if ((byte & 0xC0) == 0x80)
            continue;
        // Both joiners take three bytes. Skipping the first byte is enough, since the other two
        // fall to the continuation test above.
        if (text.compare(i, 3, "\u200c") == 0 || text.compare(i, 3, "\u200d") == 0)
            continue;
        ++count;
    }
    return count;
}

std::string padded(const std::string& text, size_t width)
{
    // The comparison comes before the subtraction because both sizes are unsigned: 3 - 5 would
    // wrap to an enormous count of spaces.
    return text + std::string(width > cells(text) ? width - cells(text) : 0, ' ');
}

std::string isoDate(const CivilDate& date)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", date.year, date.month, date.day);
    return buffer;
}

}

std::string MonthCommand::text(const MonthTable& table, bool latinDigits)
{
    auto digits = [latinDigits](const std::string& text) { return latinDigits ? text : Utility::ConvertToPersian(text); };
    std::vector<std::vector<std::string>> lines;
    std::vector<std::string> headings { "روز" };
    for (int k = 1; k <= MonthTable::timeCount; ++k)
        headings.emplace_back(MonthTable::heading(k));
    lines.push_back(headings);
    for (const auto& day : table.days) {
        // Two digits for every day keep the numbers below each other, 03 above 12.
        char number[8];
        std::snprintf(number, sizeof number, "%02d", day.persian.day);
        std::vector<std::string> line { std::string(DateTimePersian::weekdayName(day.weekday)) + " " + digits(number) };
        for (const auto& time : day.times)
            line.push_back(time.empty() ? "-" : digits(time));
        lines.push_back(line);
    }
    // A column is as wide as its widest cell, heading included. Every day's line has one cell for
    // the day and one for each time, just as the headings have, so the index stays within widths.
    std::vector<size_t> widths(headings.size(), 0);
    for (const auto& line : lines)
        for (size_t i = 0; i < line.size(); ++i)
            widths[i] = std::max(widths[i], cells(line[i]));

    std::string out = Utility::oneLine(table.city) + " — " + digits(table.title()) + "\n";
    for (const auto& line : lines) {
        std::string joined;
        // The last column is left unpadded, so no line ends in blanks.
        for (size_t i = 0; i < line.size(); ++i)
            joined += i + 1 < line.size() ? padded(line[i], widths[i]) + "  " : line[i];
        out += joined + "\n";
    }
    return out;
}

std::string MonthCommand::csv(const MonthTable& table)
{
    std::string out = "date,solar_hijri_date,dawn_call,sunrise,noon_call,sunset,evening_call,midnight\n";
    for (const auto& day : table.days) {
        out += isoDate(day.gregorian) + "," + isoDate(day.persian);
        // A missing time leaves its field empty but keeps the comma, so each row has the eight
        // fields of the header line. Digits stay Latin here, unlike in the text.
        for (const auto& time : day.times)
            out += "," + time;
        out += "\n";
    }
    return out;
}

Result<void> MonthCommand::save(const MonthTable& table, const std::string& format, const std::filesystem::path& file,
    const PdfWriter& writePdf)
{
    std::string content;
    if (format == "pdf") {
        MonthPage page(table);
        // Calling an empty std::function throws, so a missing writer is tested first and ends in
        // the same error as a writer that gives back nothing.
        auto document = writePdf ? writePdf(page, table.city + " — " + table.title()) : std::nullopt;
        if (!document)
            return Error { 0, "can't print the PDF page for " + file.string() };
        content = std::move(*document);
    } else {
        // Whatever is neither pdf nor csv becomes iCalendar. A caller must therefore keep "text"
        // away from here, as run does.
        content = format == "csv" ? csv(table) : MonthCalendar::ics(table);
    }
    return ProgramOutput::writeFile(file, content);
}

Result<std::string> MonthCommand::run(const CommandLine& options, const PdfWriter& writePdf)
{
    constexpr int failed = 1;
    // Written to a file, the month leaves nothing for the standard output.
    auto written = [](const Result<void>& saved) -> Result<std::string> {
        // The message is passed on, but the code becomes the exit status.
        if (!saved)
            return Error { failed, saved.error().message };
        return std::string();
    };
    CivilDate month = options.month.value_or(CivilDate {});
    if (!options.month) {
        DateTimePersian today;
        month = { today.year(), today.month(), 1 };
    }
    auto table = MonthTable::read(options.city, month.year, month.month);
    // This month is the city's own: abroad it may begin a day before or after Iran's.
    if (table && !options.month && !table->zone.empty()) {
        // The city's zone is known only once its table is read, so Iran's month is built first and
        // replaced if the city's today lies in another. When Iran is at 1 Dey and the city still
        // in the last day of Azar, month 10 is built and then month 9.
        DateTimePersian today = DateTimePersian::on(ZoneClock::named(table->zone).value_or(ZoneClock()), Clock::now());
        if (today.year() != month.year || today.month() != month.month)
            table = MonthTable::build(table->stateID, today.year(), today.month());
    }
    // Tested after the possible rebuild, so that a failure of either attempt ends here.
    if (!table)
        return Error { failed, table.error().message };

    // PDF goes through save even without a file name, because it can't become printable text. Text
    // with a file name goes on to the end of the function, as save has no such format.
    if (options.format == "pdf" || (!options.output.empty() && options.format != "text"))
        return written(save(*table, options.format, options.output, writePdf));
    std::string content = options.format == "csv" ? csv(*table)
        : options.format == "ics"                 ? MonthCalendar::ics(*table)
                                                  : text(*table, options.latin);
    if (options.output.empty())
        return content;
    return written(ProgramOutput::writeFile(options.output, content));
}

namespace {

// Only the PDF needs the desktop (its fonts and its writer); the other formats are plain text.
int runMonth(Invocation& invocation)
{
    const CommandLine& options = invocation.options;
    std::unique_ptr<ui::Host> host;
    if (options.format == "pdf")
        host = invocation.desktop.makeHost({ 1, true, Paths::resourcesDirectory(), {} });
    // The callback refers to the local host and is called before run returns, so the host outlives
    // its use.
    auto out = MonthCommand::run(options,
        [&](const ui::View& page, const std::string& title) { return host ? host->pdf(page, title) : std::nullopt; });
    // An empty message means that the reason has been said already. Nothing more is printed then,
    // but the exit status still tells of the failure.
    if (out)
        ProgramOutput::print(*out);
    else if (!out.error().message.empty())
        commandOutput::sayError(out.error());
    return commandOutput::finished(out ? 0 : out.error().code);
}

std::optional<std::string> checkMonth(const CommandLine& options)
{
    if (options.format == "pdf" && options.output.empty())
        return "month --format pdf needs the file to write: -o FILE";
    return std::nullopt;
}

}

const ProgramCommand MonthCommand::command {
    .name = CommandLine::Command::Month,
    .help = "  month                the times of a month for a city, one day a line\n",
    .run = runMonth,
    .check = checkMonth,
};

}
