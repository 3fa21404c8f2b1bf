#pragma once

#include <filesystem>
#include <string>

namespace tamril::test {

// A new folder under the system's temporary directory, its name starting with `prefix`;
// removed, with everything in it, when the object goes.
class TemporaryDirectory {
public:
    explicit TemporaryDirectory(const std::string& prefix);
    ~TemporaryDirectory();
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

}
