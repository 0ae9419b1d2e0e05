#pragma once
// Replacing a small file through a temporary file beside it and a rename, so a failed or
// cut write leaves the old file. Any thread.

#include <string>

namespace Platform {

// False when the bytes could not be written or renamed into place (the old file stays).
bool WriteFileReplacing(const std::string& path, const std::string& bytes);

} // namespace Platform
