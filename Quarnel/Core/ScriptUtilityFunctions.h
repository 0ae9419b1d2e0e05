#pragma once
// Small text functions that the global script API and engine parts share. Pure functions
// of their arguments; any thread.

#include <string>
#include <vector>

namespace Quarnel {

// The text, trimmed of white space at both ends, cut after each delimiter: at each step the
// delimiter that occurs first wins, the longer one when two start at the same place. Every
// piece but the last ends with its delimiter; the rest after the last one is the last
// piece when it is not empty. No delimiters give no pieces; an empty delimiter string is
// ignored (it would match everywhere without moving on).
std::vector<std::string> SplitAfterDelimiters(const std::string& text, const std::vector<std::string>& delimiters);

} // namespace Quarnel
