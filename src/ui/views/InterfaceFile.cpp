/*
 * Keeps one table of loaders by name; load() runs the named one on the given owner.
 */
#include "ui/views/InterfaceFile.h"

#include <map>

namespace tamril::ui {

namespace {

std::map<std::string, InterfaceFile::Loader>& registry()
{
    // Built on first use, so static initializers elsewhere can register files in any order.
    static std::map<std::string, InterfaceFile::Loader> files;
    return files;
}

}

void InterfaceFile::registerFile(const std::string& name, Loader loader)
{
    // A repeated name replaces the earlier loader.
    registry()[name] = std::move(loader);
}

bool InterfaceFile::exists(const std::string& name)
{
    return registry().contains(name);
}

bool InterfaceFile::load(const std::string& name, ViewController& owner)
{
    auto it = registry().find(name);
    if (it == registry().end() || !it->second)
        return false;
    // A copy: a loader may register further files while it runs.
    auto loader = it->second;
    loader(owner);
    return true;
}

}
