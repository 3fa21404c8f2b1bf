#pragma once

#include "ui/views/TableView.h"
#include "ui/views/ViewController.h"

#include <functional>
#include <string>
#include <vector>

namespace tamril {

// The clock of a new city abroad: the zones of the places nearest to it first, then every
// canonical zone ICU knows, by IANA name. Choosing one hands it back and goes back to the form.
class ZoneController : public ui::ViewController, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    ZoneController(std::vector<std::string> nearby, std::string current, std::function<void(const std::string&)> chosen);
    const char* className() const override { return "ZoneController"; }

    // ICU's canonical zones of a location ("America/Toronto", not "EST5EDT" nor aliases), sorted.
    static const std::vector<std::string>& canonicalZones();
    static constexpr const char* title = "منطقهٔ زمانی";
    static constexpr const char* currentMark = "کنونی";

    const std::vector<std::string>& nearby() const { return m_nearby; }
    ui::TableView* tbl() const { return m_tbl; }
    void setTbl(ui::TableView* table) { m_tbl = table; }

    void viewDidLoad() override;
    int numberOfSectionsInTableView(ui::TableView&) override { return 2; }
    int numberOfRowsInSection(ui::TableView&, int section) override;
    std::string titleForHeaderInSection(ui::TableView&, int section) override;
    std::unique_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, ui::IndexPath) override;
    void didSelectRowAtIndexPath(ui::TableView&, ui::IndexPath) override;

private:
    const std::string& zoneAt(ui::IndexPath path) const;

    std::vector<std::string> m_nearby;
    std::string m_current;
    std::function<void(const std::string&)> m_chosen;
    ui::TableView* m_tbl { nullptr }; // owned by view()
};

}
