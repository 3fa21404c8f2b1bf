#pragma once

#include <string>
#include <vector>

namespace tamril {

// Every file `art` writes into the resources folder, with its bytes. The same inputs always
// give the same bytes, so a rebuild never touches a resource for nothing.
class ArtResources {
public:
    struct File {
        std::string name;
        std::string bytes;
    };

    // Needs a QGuiApplication and the Persian fonts registered (FontFiles::registerPersian).
    static std::vector<File> all();

    // Writes each file through a temporary and a rename, so a reader never sees half a file.
    static bool writeAll(const std::string& directory);
};

} // namespace tamril
