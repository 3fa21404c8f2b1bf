#include "ui/qt/SoundFile.h"

#include <algorithm>
#include <fcntl.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tamril::ui::qt {

Result<std::unique_ptr<SoundFile>> SoundFile::open(const std::filesystem::path& file)
{
    // Opened here, not by libsndfile, so that a folder or a device is refused before any read.
    const int descriptor = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0)
        return Error { 0, "cannot be read" };
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        return Error { 0, "is not a file" };
    }
    SF_INFO info {};
    SNDFILE* handle = sf_open_fd(descriptor, SFM_READ, &info, SF_TRUE);
    if (!handle)
        return Error { 0, std::string("is not a sound (") + sf_strerror(nullptr) + ")" };
    if (info.channels < 1 || info.channels > 32 || info.samplerate < 1000 || info.samplerate > 384000) {
        sf_close(handle);
        return Error { 0, "has a shape no sound device takes" };
    }
    // Float samples come out clipped to [-1, 1], whatever the file's own range.
    sf_command(handle, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    std::unique_ptr<SoundFile> sound(new SoundFile(handle, info.channels, info.samplerate));
    if (info.frames > 0 && info.frames != SF_COUNT_MAX)
        sound->m_frames = info.frames;
    // A file that opens but yields nothing is as silent as one that does not open.
    // Kept for the first read rather than sought back, which not every format does well.
    sound->m_first.resize(static_cast<size_t>(info.channels));
    if (sf_readf_float(handle, sound->m_first.data(), 1) != 1)
        return Error { 0, "holds no sound" };
    return sound;
}

std::optional<std::string> SoundFile::check(const std::filesystem::path& file)
{
    std::error_code sizeError;
    const auto bytes = std::filesystem::file_size(file, sizeError);
    if (!sizeError && bytes > maximumBytes)
        return "is too large (" + std::to_string(bytes >> 20) + " MB; a sound may have " + std::to_string(maximumBytes >> 20)
            + " MB)";
    auto opened = open(file);
    if (!opened)
        return opened.error().message;
    const std::unique_ptr<SoundFile> sound = std::move(opened).value();
    const long long longest = static_cast<long long>(maximumSeconds) * sound->m_sampleRate;
    const auto tooLong = "lasts longer than " + std::to_string(maximumSeconds / 60) + " minutes";
    if (sound->m_frames > longest)
        return tooLong;
    std::vector<float> piece(4096 * static_cast<size_t>(sound->m_channels));
    long long frames = 0;
    while (const size_t got = sound->read(piece.data(), 4096)) {
        frames += static_cast<long long>(got);
        if (frames > longest)
            return tooLong;
    }
    const int status = sf_error(static_cast<SNDFILE*>(sound->m_handle));
    if (status != SF_ERR_NO_ERROR)
        return std::string("is damaged (") + sf_error_number(status) + ")";
    // Fewer samples than the file says it holds: the end of it is missing.
    if (sound->m_frames > 0 && frames < sound->m_frames)
        return "is cut short (" + std::to_string(frames * 100 / sound->m_frames) + " % of it is there)";
    return std::nullopt;
}

SoundFile::SoundFile(void* handle, int channels, int sampleRate)
    : m_handle(handle)
    , m_channels(channels)
    , m_sampleRate(sampleRate)
{
}

SoundFile::~SoundFile()
{
    sf_close(static_cast<SNDFILE*>(m_handle));
}

size_t SoundFile::read(float* samples, size_t frames)
{
    if (frames == 0)
        return 0;
    if (!m_first.empty()) {
        std::copy(m_first.begin(), m_first.end(), samples);
        m_first.clear();
        return 1 + read(samples + m_channels, frames - 1);
    }
    const sf_count_t got = sf_readf_float(static_cast<SNDFILE*>(m_handle), samples, static_cast<sf_count_t>(frames));
    return got > 0 ? static_cast<size_t>(got) : 0;
}

}
