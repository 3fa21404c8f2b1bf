#pragma once

#include <filesystem>
#include <string>

namespace tamril::test {

// A fresh folder under the system's temporary directory, removed again with the object.
class TemporaryDirectory {
public:
    TemporaryDirectory();
    ~TemporaryDirectory();
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// Creates an SQLite file at `path` holding `sql` (several statements allowed).
void makeDatabase(const std::filesystem::path& path, const std::string& sql);
// A small database of this system's shape: tStates with two provinces and a city, an empty
// tSelectedStates and tTimes, the view vTimes, the settings row, and a table of typed values; at
// the current version, as the build makes it.
void makeShippedDatabase(const std::filesystem::path& path);
// Runs `sql` on its own connection and returns the first column of the first row, or "<none>".
std::string scalar(const std::filesystem::path& path, const std::string& sql);
std::string readFile(const std::filesystem::path& path);
void writeFile(const std::filesystem::path& path, const std::string& bytes);

}
