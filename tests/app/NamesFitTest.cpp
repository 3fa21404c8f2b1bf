// Every shipped centre's name reads whole, with the real fonts at the screen's scales: on its
// page, drawn smaller where it must be, and in the city list and the search.
#include "CityDayText.h"
#include "OptionsTestSupport.h"

#include "app/CustomUIImageView.h"
#include "app/MonthPage.h"
#include "app/MonthTable.h"
#include "app/SearchController.h"
#include "ui/qt/QtFontMetrics.h"
#include "ui/qt/QtHost.h"
#include "ui/views/Label.h"

#include <gtest/gtest.h>

#include <fstream>

namespace tamril::test {
namespace {

ui::qt::QtHost& qtHost()
{
    static int argc = 1;
    static char name[] = "tamril-test";
    static char* argv[] = { name, nullptr };
    // Left to the end of the process: Qt's own statics go away before ours would.
    static auto* host = new ui::qt::QtHost(argc, argv,
        { .scale = 1, .offscreen = true, .resourcesDirectory = TAMRIL_TEST_RESOURCES_DIR, .statusBarText = {} });
    return *host;
}

struct Place {
    int provinceID;
    int centreID;
    std::string province;
    std::string centre;
};

// The provinces and centres the build ships, from the data they are made from.
std::vector<Place> shippedPlaces()
{
    std::ifstream in(std::string(TAMRIL_TEST_SOURCE_DIR) + "/data/centres.tsv");
    std::vector<Place> places;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        std::vector<std::string> fields;
        for (size_t start = 0, tab;; start = tab + 1) {
            tab = line.find('\t', start);
            fields.push_back(line.substr(start, tab == std::string::npos ? tab : tab - start));
            if (tab == std::string::npos)
                break;
        }
        places.push_back({ std::stoi(fields.at(0)), std::stoi(fields.at(1)), fields.at(2), fields.at(3) });
    }
    return places;
}

class NamesFitTest : public ::testing::TestWithParam<float> {
protected:
    NamesFitTest()
    {
        qtHost();
        for (const Place& place : places)
            db.addProvinceWithCentre(place.provinceID, place.province, place.centreID, place.centre, {});
    }
    ~NamesFitTest() override { ui::FontMetrics::install(nullptr); }

    // The metrics go in after the host has put the fixed ones back, before any screen is laid out.
    void measureAtTheScale() { ui::FontMetrics::install(&metrics); }

    // Every row of the table made and checked, the table scrolled to it first.
    static void expectEveryRowWhole(ui::TableView& table)
    {
        int rows = 0;
        for (int row = 0; row < table.numberOfRowsInSection(0); ++row, ++rows) {
            table.scrollRectToVisible(table.rectForRowAtIndexPath({ 0, row }), false);
            auto* cell = table.cellForRowAtIndexPath({ 0, row });
            ASSERT_NE(cell, nullptr) << row;
            const ui::Label& label = cell->textLabel();
            EXPECT_EQ(label.displayedText(), label.text()) << label.frame().x << "," << label.frame().width;
            EXPECT_GE(label.displayedFont().size, 14.f) << label.text();
        }
        EXPECT_EQ(rows, 31);
    }

    const std::vector<Place> places = shippedPlaces();
    FixtureDatabase db;
    OptionsHost host;
    ui::qt::QtFontMetrics metrics { GetParam() };
};

TEST_P(NamesFitTest, OnItsPageWhole)
{
    measureAtTheScale();
    ASSERT_EQ(places.size(), 31u);
    for (const Place& place : places) {
        CustomUIImageView page(test::cityDay({ { "Name", place.centre } }), 0);
        EXPECT_EQ(page.nameLabel().displayedText(), place.centre);
        EXPECT_GE(page.nameLabel().displayedFont().size, 18.f) << place.centre;
        EXPECT_LE(metrics.width(place.centre, page.nameLabel().displayedFont()), page.nameLabel().frame().width);
    }
    // The two that were cut into other names or words before.
    for (const char* name : { "کرمانشاه", "بندرعباس" }) {
        CustomUIImageView page(test::cityDay({ { "Name", name } }), 0);
        EXPECT_EQ(page.nameLabel().displayedText(), name);
        EXPECT_LT(page.nameLabel().displayedFont().size, 30.f) << name << " does not fit at the full size";
    }
}

TEST_P(NamesFitTest, InTheCityListWhole)
{
    for (const Place& place : places)
        db.select(place.centreID, place.centreID);
    measureAtTheScale();
    host.open();
    expectEveryRowWhole(*host.list().tbl());
}

TEST_P(NamesFitTest, InTheSearchWhole)
{
    measureAtTheScale();
    host.open();
    auto* search = host.top<SearchController>();
    ASSERT_NE(search, nullptr);
    expectEveryRowWhole(*search->tblResult());
}

// The printed month's column headings: «نیمه شب شرعی» was cut to «نیمه شب شر…».
TEST_P(NamesFitTest, TheMonthsHeadingsWhole)
{
    measureAtTheScale();
    MonthTable table;
    table.city = "تهران";
    MonthPage page(table);
    int headings = 0;
    for (const auto& subview : page.subviews()) {
        const auto* label = dynamic_cast<const ui::Label*>(subview.get());
        for (int k = 1; label && k <= MonthTable::timeCount; ++k) {
            if (label->text() != MonthTable::heading(k))
                continue;
            ++headings;
            EXPECT_EQ(label->displayedText(), label->text());
        }
    }
    EXPECT_EQ(headings, MonthTable::timeCount);
}

INSTANTIATE_TEST_SUITE_P(Scales, NamesFitTest, ::testing::Values(1.f, 2.f),
    [](const auto& info) { return info.param == 1.f ? std::string("x1") : std::string("x2"); });

}
}
