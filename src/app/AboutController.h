#pragma once

#include "ui/views/Button.h"
#include "ui/views/TextView.h"
#include "ui/views/ViewController.h"

#include <string>

namespace tamril {

// The About tab: who made the program and where to find them.
class AboutController : public ui::ViewController {
public:
    AboutController();
    const char* className() const override { return "AboutController"; }

    ui::TextView* textV() const { return m_textV; }
    void setTextV(ui::TextView* view) { m_textV = view; }
    // «وب‌سایت سازنده», shown only when the build has the maker's web address.
    ui::Button* webSiteButton() const { return m_webSiteButton; }
    void setWebSiteButton(ui::Button* button) { m_webSiteButton = button; }

    void viewDidLoad() override;
    // Opens the maker's web address with the desktop; a failure is said.
    static void showWebSite();

    // The program's name and version; then the maker's name, the month of the release in both
    // calendars, the web address and the e-mail address, with an empty line between each (values
    // the build leaves empty are left out); then the licence and the notices of what it ships.
    static std::string aboutText();
    static std::string aboutText(const std::string& name, const std::string& url, const std::string& email);
    static constexpr const char* programName = "تمریل";
    static constexpr const char* licence = "نرم‌افزار آزاد با مجوز GPL-3.0-or-later\nبی هیچ ضمانتی";
    // What the program ships or links, each under its own licence, one a line. The places of the
    // search come from GeoNames, whose licence asks for this credit.
    static constexpr const char* notices = "Qt با مجوز LGPL-3.0\nICU با مجوز Unicode License\n"
                                           "SQLite در مالکیت عمومی\nقلم‌های Noto با مجوز SIL OFL 1.1";
    static constexpr const char* credit = "جاها از GeoNames.org، با مجوز CC\u00A0BY\u00A04.0";
    static constexpr const char* notOpened = "وب‌سایت سازنده باز نشد: این میزکار مرورگری برای باز کردن آن ندارد.";

private:
    ui::TextView* m_textV { nullptr };          // owned by view()
    ui::Button* m_webSiteButton { nullptr };    // owned by view()
};

}
