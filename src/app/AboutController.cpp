#include "app/AboutController.h"

#include "app/Alerts.h"
#include "app/Maker.h"
#include "app/SelectionController.h"
#include "calendar/Utility.h"
#include "ui/platform/Application.h"

namespace tamril {

AboutController::AboutController()
    : ui::ViewController("AboutController")
{
}

void AboutController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    if (m_textV)
        m_textV->setText(aboutText());
    if (m_webSiteButton) {
        m_webSiteButton->setHidden(SelectionController::webSite().empty());
        m_webSiteButton->addTarget([](ui::Control&) { showWebSite(); }, ui::ControlEvent::TouchUpInside);
    }
}

// A build without a web address has nowhere to send the user, and shows no link.
void AboutController::showWebSite()
{
    const std::string address = SelectionController::webSite();
    if (!address.empty() && !ui::Application::shared().openURL(address))
        Alerts::show(notOpened);
}

std::string AboutController::aboutText()
{
    return aboutText(TAMRIL_MAKER_NAME, TAMRIL_MAKER_URL, TAMRIL_MAKER_EMAIL);
}

std::string AboutController::aboutText(const std::string& name, const std::string& url, const std::string& email)
{
    // A build without maker values leaves their paragraphs out rather than showing blank ones.
    // The gazetteer's licence asks for its credit wherever the places are shown.
    std::string text = std::string(programName) + "\nنسخهٔ " + Utility::ConvertToPersian(TAMRIL_VERSION);
    for (const std::string& paragraph : { name, std::string("رمضان ۱۴۳۲ - مرداد ۱۳۹۰"), url, email,
             std::string(licence) + "\n" + notices + "\n" + credit }) {
        if (paragraph.empty())
            continue;
        if (!text.empty())
            text += "\n\n";
        text += paragraph;
    }
    return text;
}

}
