/*
 * Builds the program's alerts on ui::AlertView and passes the answer to the caller's callbacks.
 */
#include "app/Alerts.h"

#include "ui/views/AlertView.h"

namespace tamril {

void Alerts::show(const std::string& message)
{
    ui::AlertView("", message, ok).show();
}

void Alerts::askToSave(std::function<void()> saveThenLeave, std::function<void()> discardThenLeave)
{
    ui::AlertView question(saveQuestion, saveMessage, stay, { save, discard });
    question.setClickedButton([saveThenLeave = std::move(saveThenLeave), discardThenLeave = std::move(discardThenLeave)](int button) {
        // Buttons 1 and 2 follow the order of { save, discard }; any other index, staying
        // included, calls neither.
        if (button == 1)
            saveThenLeave();
        else if (button == 2)
            discardThenLeave();
    });
    question.show();
}

}
