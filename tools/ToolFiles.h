#pragma once
// File writers the media tools share: raw bytes, and mono float samples as Ogg Vorbis
// (libsndfile).

#include <sndfile.h>

#include <cstdio>
#include <string>
#include <vector>

namespace ToolFiles {

inline bool WriteFile(const std::string& path, const std::string& bytes)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

// quality: Vorbis VBR quality, 0 (smallest) to 1.
inline bool WriteOggVorbis(const std::string& path, const std::vector<float>& samples, int rate, double quality)
{
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 1;
    info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), sf_strerror(nullptr));
        return false;
    }
    sf_command(file, SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof quality);
    sf_count_t frames = static_cast<sf_count_t>(samples.size());
    bool ok = sf_writef_float(file, samples.data(), frames) == frames;
    return sf_close(file) == 0 && ok;
}

} // namespace ToolFiles
