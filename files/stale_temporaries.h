#pragma once

#include <cstddef>
#include <filesystem>

namespace files {

// Removes, in folder and below it, the temporaries of writes that a crash or a kill cut short
// (".NAME.<process>-….tmp", as WriteFileAtomically names them) last changed before olderThan:
// a temporary that young may still be some running writer's. What cannot be removed is left.
// Returns how many were removed.
std::size_t RemoveStaleTemporaries(const std::filesystem::path& folder,
                                   std::filesystem::file_time_type olderThan);

}  // namespace files
