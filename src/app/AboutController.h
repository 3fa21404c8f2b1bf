#pragma once

#include "ui/TextView.h"
#include "ui/ViewController.h"

#include <string>

namespace tamril {

// The About tab: who made the program and where to find them.
class AboutController : public ui::ViewController {
public:
    AboutController();
    const char* className() const override { return "AboutController"; }

    ui::TextView* textV() const { return m_textV; }
    void setTextV(ui::TextView* view) { m_textV = view; }

    void viewDidLoad() override;

    // Up to nine lines: the maker's name, the month of the release in both calendars, the web
    // address, the e-mail address and the gazetteer's credit, with an empty line between each;
    // values the build leaves empty are left out.
    static std::string aboutText();
    static std::string aboutText(const std::string& name, const std::string& url, const std::string& email);
    // The places of the search come from GeoNames, whose licence asks for this credit; the
    // licence's name is kept on one line.
    static constexpr const char* credit = "جاها از GeoNames.org، با مجوز CC\u00A0BY\u00A04.0";

private:
    ui::TextView* m_textV { nullptr }; // owned by view()
};

}
