#include "tools/art/ArtResources.h"

#include "tools/art/MainViewArt.h"
#include "tools/art/SoundArt.h"
#include "tools/art/WavFile.h"
#include "ui/qt/PngFile.h"

#include <QDir>
#include <QSaveFile>

#include <cstdio>

namespace tamril {

namespace {

std::string png(int scale)
{
    // Opaque, so RGB; without row filters, since the window decodes it at every start and
    // unfiltering would cost more there than it saves in the file (a ninth of the rows' size).
    return ui::qt::PngFile::encode(MainViewArt::render(scale).convertToFormat(QImage::Format_RGB32),
        ui::qt::PngFile::Deflate::Smallest);
}

} // namespace

std::vector<ArtResources::File> ArtResources::all()
{
    return {
        { "MainView.png", png(1) },
        { "MainView@2x.png", png(2) },
        { "0.wav", WavFile::encode(SoundArt::callToPrayer(), SoundArt::sampleRate) },
        { "1.wav", WavFile::encode(SoundArt::preDawn(), SoundArt::sampleRate) },
        { "2.wav", WavFile::encode(SoundArt::fastBreaking(), SoundArt::sampleRate) },
    };
}

bool ArtResources::writeAll(const std::string& directory)
{
    QDir dir(QString::fromStdString(directory));
    if (!dir.mkpath(".")) {
        std::fprintf(stderr, "art: cannot make %s\n", directory.c_str());
        return false;
    }
    for (const File& file : all()) {
        if (file.bytes.empty()) {
            std::fprintf(stderr, "art: nothing to write for %s\n", file.name.c_str());
            return false;
        }
        QSaveFile out(dir.filePath(QString::fromStdString(file.name)));
        if (!out.open(QIODevice::WriteOnly)
            || out.write(file.bytes.data(), static_cast<qint64>(file.bytes.size())) != static_cast<qint64>(file.bytes.size())
            || !out.commit()) {
            std::fprintf(stderr, "art: cannot write %s: %s\n", file.name.c_str(), out.errorString().toLocal8Bit().constData());
            return false;
        }
    }
    return true;
}

} // namespace tamril
