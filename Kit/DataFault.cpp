#include "Kit/DataFault.h"

#include <mutex>

namespace DataFault {

namespace {

std::mutex g_mutex;
Sink g_sink;

} // namespace

void SetSink(Sink sink)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_sink = std::move(sink);
}

void Report(const std::string& text) noexcept
{
    try {
        Sink sink;
        {
            std::lock_guard<std::mutex> lock(g_mutex);
            sink = g_sink;
        }
        if (sink)
            sink(text);
    } catch (...) {
        // A report that cannot be made must not end the load that found the fault.
    }
}

} // namespace DataFault
