#include "app/AboutController.h"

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
    return std::string(TAMRIL_MAKER_NAME) + "\n\n" + "رمضان ۱۴۳۲ - مرداد ۱۳۹۰" + "\n\n" + TAMRIL_MAKER_URL + "\n\n"
        + TAMRIL_MAKER_EMAIL;
}

}
