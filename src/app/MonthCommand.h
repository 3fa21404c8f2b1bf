#pragma once

#include "app/CommandLine.h"
#include "app/ProgramCommand.h"
#include "app/MonthTable.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace tamril {

namespace ui {
class View;
}

// `tamril month`: a month of a city's times as aligned text, CSV, an iCalendar file or an A4
// page. The page is handed to `writePdf`, which the Qt host provides (this layer can't reach it)
// and which gives back the PDF file's bytes, written here like every other format.
class MonthCommand {
public:
    static const ProgramCommand command;

    using PdfWriter = std::function<std::optional<std::string>(const ui::View& page, const std::string& title)>;

    // The program's exit status; `out` gets what goes to the standard output, `error` why it
    // failed when the status is not 0.
    static int run(const CommandLine& options, const PdfWriter& writePdf, std::string& out, std::string& error);

    // Writes the month to the file in the format ("pdf", "csv", "ics"), as the command does;
    // false, with `error` saying why, when it can't.
    static bool save(const MonthTable& table, const std::string& format, const std::filesystem::path& file,
        const PdfWriter& writePdf, std::string& error);

    static std::string text(const MonthTable& table, bool latinDigits);
    static std::string csv(const MonthTable& table);
};

}
