#pragma once

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string_view>

namespace files {

// A file that could not be written; the message names the file and the reason.
class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Who may read a new file: everyone the umask allows, or its owner alone (0600).
enum class Readers { shared, ownerOnly };

// Replaces the file at path with contents, byte for byte, in one step: the contents go to a
// new file in the same folder, which then takes the target's name, and the folder is synced,
// so that a power cut after the call keeps the new file. A failure throws FileError and
// leaves the folder as it was: an older file keeps its contents and no partial file stays
// behind.
void WriteFileAtomically(const std::filesystem::path& path, std::string_view contents,
                         Readers readers = Readers::shared);

// The same for a writer that makes the file itself from a name, as a library that writes its
// own files does: write is called with the name of a new empty file beside path and must write
// the whole contents into that file (not put another file in its place). The file is then
// synced and takes path's name. An exception from write removes the new file and passes on; the
// folder stays as it was.
void WriteFileAtomicallyWith(const std::filesystem::path& path,
                             const std::function<void(const std::filesystem::path&)>& write,
                             Readers readers = Readers::shared);

// The calls that make the writing durable, replaceable so that a test can watch their order.
struct DurabilityCalls {
    int (*sync)(int descriptor) = nullptr;                      // ::fsync when null
    int (*rename)(const char* from, const char* to) = nullptr;  // std::rename when null
};
void WriteFileAtomically(const std::filesystem::path& path, std::string_view contents,
                         Readers readers, const DurabilityCalls& calls);

}  // namespace files
