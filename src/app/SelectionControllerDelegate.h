#pragma once

namespace tamril {

// Told when the user leaves the options screen with Done.
class SelectionControllerDelegate {
public:
    virtual ~SelectionControllerDelegate() = default;
    virtual void closeForm() = 0;
};

}
