/*
 * Writes sound files of one constant sample value and moves the device and the manager forward in
 * turn. With constant input, a rendered sample directly shows the volume applied.
 */
#include "AudioFixture.h"

#include <sndfile.h>

#include <cmath>
#include <filesystem>

AudioFixture::AudioFixture()
{
    m_manager->SetDevice(m_device);
}

std::string AudioFixture::WriteSound(const std::string& fileName, int frames, float value, int rate)
{
    return WriteConstantSound(m_dir / fileName, frames, value, rate);
}

std::string WriteConstantSound(const std::string& path, int frames, float value, int rate)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    EXPECT_NE(file, nullptr) << sf_strerror(nullptr);
    // The expectation above does not end the function, so a null file must be kept from the write.
    if (!file)
        return path;
    std::vector<float> data(static_cast<size_t>(frames), value);
    EXPECT_EQ(sf_writef_float(file, data.data(), frames), frames);
    sf_close(file);
    return path;
}

float AudioFixture::Render(int frames)
{
    m_out = m_device->Render(frames);
    // Samples are interleaved in left and right pairs, so the last left one is second from the
    // end.
    return m_out.empty() ? 0.0f : m_out[m_out.size() - 2];
}

float AudioFixture::Step(float dt)
{
    // Rounded, so a product just under a whole number loses no frame: 0.016 s gives 16.
    float last = Render(static_cast<int>(std::lround(dt * kRate)));
    m_manager->Update(dt);
    return last;
}
