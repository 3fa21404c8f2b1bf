#pragma once

#include <string>

namespace tamril {

// Told by the search screen when it is done; the caller pops it and shows its own bar again.
class SearchControllerDelegate {
public:
    virtual ~SearchControllerDelegate() = default;
    virtual void closeForm() = 0;
    // Sent only by a province search (type 1), before closeForm.
    virtual void setProvince(int id, const std::string& provinceName)
    {
        (void)id;
        (void)provinceName;
    }
};

}
