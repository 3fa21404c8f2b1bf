/*
 * Builds the main screen's pages with a controller of its own and reads their labels back as plain
 * text. text() fills the controller and walks the subviews of its scroll view; pageText() turns
 * one page into lines. The choice of digits is passed down to the shown values, while headings and
 * the city's name stay as they are.
 */
#include "app/TodayReport.h"

#include "app/CustomUIImageView.h"
#include "app/MainViewController.h"
#include "calendar/Utility.h"

namespace tamril {

namespace {

constexpr const char* headings[] = {
    "اذان صبح", "طلوع آفتاب", "اذان ظهر", "غروب آفتاب",
    "اذان مغرب", "نیمه شب شرعی", "اذان صبح فردا", "طلوع آفتاب فردا",
};

}

const char* TodayReport::heading(int k)
{
    return k >= 1 && k <= 8 ? headings[k - 1] : "";
}

std::string TodayReport::toLatinDigits(std::string_view text)
{
    return Utility::latinDigits(text, false);
}

std::string TodayReport::text(bool latinDigits)
{
    MainViewController controller;
    controller.view();
    controller.updateDataSource();
    // Answered before Bind(), so that an empty list gives a sentence rather than an empty report.
    if (controller.datasource().empty())
        return std::string(noCitySelected) + "\n";
    controller.Bind();

    std::string out;
    for (const auto& subview : controller.scrollView()->subviews()) {
        // The scroll view may hold other subviews; the cast passes over those that are not pages.
        auto* page = dynamic_cast<const CustomUIImageView*>(subview.get());
        if (!page)
            continue;
        // A blank line goes between pages, never before the first.
        if (!out.empty())
            out += "\n";
        out += pageText(*page, latinDigits);
    }
    return out;
}

std::string TodayReport::pageText(const CustomUIImageView& page, bool latinDigits)
{
    auto shown = [latinDigits](const std::string& text) { return latinDigits ? toLatinDigits(text) : text; };
    // A name from an older file may hold a line break; the report keeps one line a field.
    std::string out = Utility::oneLine(page.nameLabel().text()) + "\n";
    if (!page.ramadanLabel().text().empty())
        out += shown(page.ramadanLabel().text()) + "\n";
    out += shown(page.dateLabel().text()) + "\n";
    if (page.clockLabel())
        out += shown(page.clockLabel()->text()) + "\n";
    // Before the times, which stay a page's last eight lines.
    if (const auto* qibla = page.qiblaLabel())
        out += shown(qibla->accessibilityLabel()) + "\n";
    if (const auto* note = page.noteLabel())
        out += shown(note->text()) + "\n";
    for (int k = 1; k <= CustomUIImageView::timeCount; ++k) {
        // An empty time still gets its line, the heading and a colon without a trailing space, so
        // the count stays at eight.
        const std::string& time = page.timeLabel(k).text();
        out += std::string(heading(k)) + ":" + (time.empty() ? "" : " " + shown(time)) + "\n";
    }
    return out;
}

}
