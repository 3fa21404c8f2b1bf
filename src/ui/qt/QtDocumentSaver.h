#pragma once

#include "base/Result.h"
#include "ui/platform/DocumentSaver.h"

#include <QObject>
#include <QVariantMap>

#include <functional>

namespace tamril::ui::qt {

// The save and open dialogs of the desktop through xdg-desktop-portal's FileChooser (SaveFile
// and OpenFile on the session bus), which every desktop answers with its own dialog, sandboxed
// or not; the PDF through the host's printer.
class QtDocumentSaver final : public QObject, public DocumentSaver {
    Q_OBJECT
public:
    using PdfPrinter = std::function<std::optional<std::string>(const View&, const std::string&)>;
    explicit QtDocumentSaver(PdfPrinter printer);

    void chooseFile(const SaveRequest& request, Chosen chosen) override;
    void chooseFileToOpen(const OpenRequest& request, Chosen chosen) override;
    std::optional<std::string> pdf(const View& page, const std::string& title) override;

    // What the portal answered: 0 and the file's URI when the user chose one, 1 when they
    // cancelled (nothing), anything else when it failed.
    static Result<std::optional<std::filesystem::path>> chosenFile(uint response, const QVariantMap& results);

private:
    // Asks the portal's `method` with these options besides the token and modality.
    void ask(const QString& method, const std::string& title, QVariantMap options, Chosen chosen);

    PdfPrinter m_printer;
    unsigned m_requests { 0 };
};

}
