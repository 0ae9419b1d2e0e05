#pragma once
// Texts that describe the machine for the game log's run header, read from the Linux
// sources: gethostname, /etc/os-release with uname, the locale, /proc/cpuinfo,
// /proc/meminfo and the GL strings of a short-lived hidden context. None of them fails:
// a source that cannot be read gives empty or "Unknown" parts. Any thread may call them;
// GetVideoDescription touches SDL video and must be called on the main thread.

#include <string>

// Kernel release numbers (uname): "6.1.0-18-amd64" gives 6 and 1. False (0, 0) when
// uname fails.
bool GetOSVersion(int& major, int& minor);
std::string GetOSDescription();
std::string GetComputerNameText();
std::string GetSystemLanguage();
std::string GetProcessorDescription();
std::string GetMemoryStatusText();
// Made once per process (a GL context is slow to make); later calls return the same text.
std::string GetVideoDescription();

namespace Platform {

// The parsers behind the functions above, over the files' texts.
// os-release's PRETTY_NAME (or NAME and VERSION), then "(" kernel name, release, machine ")".
std::string DescribeOS(const std::string& osRelease, const std::string& sysName, const std::string& release,
                       const std::string& machine);
// A locale name such as "de_DE.UTF-8" gives "German"; an unknown code gives the code itself;
// an empty, "C" or "POSIX" locale gives "English".
std::string DescribeLanguage(const std::string& locale);
// vendor + ", " + model name + ", ~" + MHz + " Mhz" of the first processor.
std::string DescribeProcessor(const std::string& cpuInfo);
// "physical %.1f mb (available %.1f mb), virtual %.1f mb (available %.1f mb)"; virtual
// counts memory and swap together, as a Windows commit limit does.
std::string DescribeMemory(const std::string& memInfo);
// Major and minor numbers at the start of a kernel release text.
bool ParseKernelVersion(const std::string& release, int& major, int& minor);

} // namespace Platform
