/*
 * Maps the entry points onto the SDL output and the sndfile decoder, reading the wanted numbers
 * out of the parameter string and turning away null arguments before a stream is opened.
 */
#include "AudioDevice/AudioApi.h"

#include "AudioDevice/SDL/SdlDevice.h"
#include "AudioDevice/SndFile/SndFileSource.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace audiere {

namespace {

// Value of key in "key=value,key=value"; 0 when absent or not a number.
int IntParameter(const char* parameters, const char* key)
{
    if (!parameters)
        return 0;
    std::string text(parameters);
    std::string name(key);
    size_t start = 0;
    // The <= allows one last empty pair when the text is empty or ends in a comma. For
    // "global=false,rate=48000" and key "rate", the comma at 12 makes the second pair start at 13,
    // and atoi reads 48000.
    while (start <= text.size()) {
        size_t end = text.find(',', start);
        if (end == std::string::npos)
            end = text.size();
        std::string pair = text.substr(start, end - start);
        size_t equals = pair.find('=');
        // The key must match exactly, spaces included, and the first match wins.
        if (equals != std::string::npos && pair.substr(0, equals) == name)
            return std::atoi(pair.c_str() + equals + 1);
        start = end + 1;
    }
    return 0;
}

} // namespace

AudioDevice* AdrOpenDevice(const char* name, const char* parameters)
{
    const char* driver = name;
    if (driver && (!*driver || std::strcmp(driver, "autodetect") == 0))
        driver = nullptr;
    return SdlDevice::Open(driver, IntParameter(parameters, "rate"), IntParameter(parameters, "buffer"));
}

SampleSource* AdrOpenSampleSource(const char* fileName, FileFormat)
{
    return SndFileSource::Open(fileName);
}

OutputStream* AdrOpenSound(AudioDevice* device, SampleSource* source, bool streaming)
{
    if (!device || !source)
        return nullptr;
    return device->openStream(source, streaming);
}

} // namespace audiere
