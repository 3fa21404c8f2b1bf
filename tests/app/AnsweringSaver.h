#pragma once

#include "ui/platform/DocumentSaver.h"
#include "ui/views/View.h"

#include <vector>

namespace tamril::test {

// The file dialogs answered at once with `answer` (nothing: cancelled; `error` then says why
// it failed, when set); the requests kept; a PDF is its title, and the class of the page printed is kept.
class AnsweringSaver : public ui::DocumentSaver {
public:
    void chooseFile(const ui::SaveRequest& request, Chosen chosen) override
    {
        requests.push_back(request);
        chosen(answer, error);
    }
    void chooseFileToOpen(const ui::OpenRequest& request, Chosen chosen) override
    {
        openRequests.push_back(request);
        chosen(answer, error);
    }
    std::optional<std::string> pdf(const ui::View& page, const std::string& title) override
    {
        printed = page.className();
        return title;
    }
    std::optional<std::filesystem::path> answer;
    std::string error;
    std::vector<ui::SaveRequest> requests;
    std::vector<ui::OpenRequest> openRequests;
    std::string printed; // the class of the page last printed
};

}
