#pragma once

#include <functional>
#include <string>

namespace tamril {

// The program's alerts, in Persian: a message with «تأیید», and the question asked before
// leaving a screen whose changes are not saved.
class Alerts {
public:
    static constexpr const char* ok = "تأیید";
    static constexpr const char* saveQuestion = "ذخیره شود؟";
    static constexpr const char* saveMessage = "تغییرات هنوز ذخیره نشده است.";
    static constexpr const char* save = "ذخیره";
    static constexpr const char* discard = "ذخیره نشود";
    static constexpr const char* stay = "ادامهٔ ویرایش";

    // A message and «تأیید» on the key window.
    static void show(const std::string& message);
    // «ذخیره شود؟» with save (the default, Return), discard, and stay (Escape); staying does
    // nothing.
    static void askToSave(std::function<void()> saveThenLeave, std::function<void()> discardThenLeave);
};

}
