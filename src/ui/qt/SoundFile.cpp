#include "ui/qt/SoundFile.h"

#include <algorithm>
#include <fcntl.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tamril::ui::qt {

std::unique_ptr<SoundFile> SoundFile::open(const std::filesystem::path& file, std::string& error)
{
    // Opened here, not by libsndfile, so that a folder or a device is refused before any read.
    const int descriptor = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0) {
        error = "cannot be read";
        return nullptr;
    }
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        error = "is not a file";
        return nullptr;
    }
    SF_INFO info {};
    SNDFILE* handle = sf_open_fd(descriptor, SFM_READ, &info, SF_TRUE);
    if (!handle) {
        error = std::string("is not a sound (") + sf_strerror(nullptr) + ")";
        return nullptr;
    }
    if (info.channels < 1 || info.channels > 32 || info.samplerate < 1000 || info.samplerate > 384000) {
        sf_close(handle);
        error = "has a shape no sound device takes";
        return nullptr;
    }
    // Float samples come out clipped to [-1, 1], whatever the file's own range.
    sf_command(handle, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    std::unique_ptr<SoundFile> sound(new SoundFile(handle, info.channels, info.samplerate));
    // A file that opens but yields nothing is as silent as one that does not open.
    // Kept for the first read rather than sought back, which not every format does well.
    sound->m_first.resize(static_cast<size_t>(info.channels));
    if (sf_readf_float(handle, sound->m_first.data(), 1) != 1) {
        error = "holds no sound";
        return nullptr;
    }
    return sound;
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
