#pragma once

#include <functional>
#include <string>

namespace tamril::ui {

class ViewController;

// Interface files are functions registered by name: loading one builds the views of its owner
// and connects the outlets the owner expects.
class InterfaceFile {
public:
    using Loader = std::function<void(ViewController& owner)>;
    static void registerFile(const std::string& name, Loader loader);
    static bool exists(const std::string& name);
    // False when no file of that name is registered.
    static bool load(const std::string& name, ViewController& owner);
};

}
