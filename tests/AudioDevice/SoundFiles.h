#pragma once
// Sound files for the audio tests, written with libsndfile, and a reference decode of them
// through libsndfile alone.

#include <functional>
#include <string>
#include <vector>

namespace SoundFiles {

// sample(frame, channel) gives each value. Returns false when libsndfile cannot write it.
bool Write(const std::string& path, int sfFormat, int channels, int rate, int frames,
           const std::function<float(int, int)>& sample);
// Every frame of the file, interleaved; empty when it cannot be read.
std::vector<float> Decode(const std::string& path);
// A test tone that never repeats a value pattern: a sine under a rising envelope.
float Tone(int frame, int channel, int frames);

} // namespace SoundFiles

#include <gtest/gtest.h>

namespace SoundFiles {

// Output frames [outStart, outStart + count) of a stereo render equal gain times the
// reference frames from refStart on, exactly; a mono reference feeds both channels.
::testing::AssertionResult MatchesSource(const std::vector<float>& out, int outStart, const std::vector<float>& ref,
                                         int channels, int refStart, int count, float gain);
::testing::AssertionResult IsSilent(const std::vector<float>& out, int outStart, int count);

} // namespace SoundFiles
