#pragma once
// Faults the kit finds in the game's data files (string tables, fonts, resource scripts,
// particle systems, images): the kit writes them to its own log, and hands them to the
// sink the engine installs, which shows them where the game's authors look. The text names
// the file. Any thread (images are decoded on the preloader's worker too); the sink must
// be safe to call from there.

#include <functional>
#include <string>

namespace DataFault {

using Sink = std::function<void(const std::string& text)>;

// Installs the sink; an empty function removes it.
void SetSink(Sink sink);

// Hands text to the sink, if any. Never throws.
void Report(const std::string& text) noexcept;

} // namespace DataFault
