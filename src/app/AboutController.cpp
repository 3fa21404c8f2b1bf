#include "app/AboutController.h"

#include "app/Maker.h"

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
}

std::string AboutController::aboutText()
{
    return aboutText(TAMRIL_MAKER_NAME, TAMRIL_MAKER_URL, TAMRIL_MAKER_EMAIL);
}

std::string AboutController::aboutText(const std::string& name, const std::string& url, const std::string& email)
{
    // A build without maker values leaves their paragraphs out rather than showing blank ones.
    // The gazetteer's licence asks for its credit wherever the places are shown.
    std::string text;
    for (const std::string& paragraph : {name, std::string("رمضان ۱۴۳۲ - مرداد ۱۳۹۰"), url, email, std::string(credit)}) {
        if (paragraph.empty())
            continue;
        if (!text.empty())
            text += "\n\n";
        text += paragraph;
    }
    return text;
}

}
