#pragma once

#include "app/CommandLine.h"
#include "app/ProgramCommand.h"
#include "app/MonthTable.h"
#include "base/Result.h"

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

    // What goes to the standard output, or why not with the program's exit status as its code.
    static Result<std::string> run(const CommandLine& options, const PdfWriter& writePdf);

    // Writes the month to the file in the format ("pdf", "csv", "ics"), as the command does, or
    // says why it can't.
    static Result<void> save(const MonthTable& table, const std::string& format, const std::filesystem::path& file,
        const PdfWriter& writePdf);

    static std::string text(const MonthTable& table, bool latinDigits);
    static std::string csv(const MonthTable& table);
};

}
