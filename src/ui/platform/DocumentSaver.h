#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tamril::ui {

class View;

// What the save dialog offers: its title, the name it proposes and the one kind of file.
struct SaveRequest {
    std::string title;
    std::string suggestedName;
    std::string filterName; // "PDF", shown beside the pattern
    std::string pattern;    // "*.pdf"
    std::string mimeType;   // "application/pdf"
};

// What the open dialog offers: its title and the one group of kinds of file it shows.
struct OpenRequest {
    std::string title;
    std::string filterName;             // "Sounds"
    std::vector<std::string> patterns;  // "*.ogg"
    std::vector<std::string> mimeTypes; // "audio/ogg"
};

// The desktop's save and open dialogs and its PDF printer: platform services the host provides.
class DocumentSaver {
public:
    virtual ~DocumentSaver() = default;

    // The file the user chose, or nothing: cancelled (`error` empty) or no dialog to be had
    // (`error` says why). Called back later, on the main loop, once.
    using Chosen = std::function<void(std::optional<std::filesystem::path> file, std::string error)>;
    virtual void chooseFile(const SaveRequest& request, Chosen chosen) = 0;
    // The same for a file to read.
    virtual void chooseFileToOpen(const OpenRequest& request, Chosen chosen) = 0;

    // A view tree laid out in points printed on one A4 page: the PDF file's bytes, or nothing
    // when it could not be printed.
    virtual std::optional<std::string> pdf(const View& page, const std::string& title) = 0;
};

}
