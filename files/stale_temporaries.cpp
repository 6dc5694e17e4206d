#include "files/stale_temporaries.h"

#include <string>

namespace files {
namespace {

bool IsTemporaryName(const std::string& name) {
    return name.size() > 5 && name.front() == '.' && name.ends_with(".tmp");
}

}  // namespace

std::size_t RemoveStaleTemporaries(const std::filesystem::path& folder,
                                   std::filesystem::file_time_type olderThan) {
    std::size_t removed = 0;
    std::error_code error;
    std::filesystem::recursive_directory_iterator entries(
        folder, std::filesystem::directory_options::skip_permission_denied, error);
    for (const std::filesystem::recursive_directory_iterator end; !error && entries != end;
         entries.increment(error)) {
        const std::filesystem::directory_entry& entry = *entries;
        std::error_code ignored;
        if (IsTemporaryName(entry.path().filename().string()) && entry.is_regular_file(ignored) &&
            !entry.is_symlink(ignored) && entry.last_write_time(ignored) < olderThan &&
            std::filesystem::remove(entry.path(), ignored)) {
            ++removed;
        }
    }
    return removed;
}

}  // namespace files
