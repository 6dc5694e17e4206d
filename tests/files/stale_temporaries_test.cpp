#include "files/stale_temporaries.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

#include "tests/support/temporary_directory.h"

namespace files {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

TEST(StaleTemporariesTest, OnlyOldTemporariesOfInterruptedWritesGo) {
    test_support::TemporaryDirectory folder;
    const fs::file_time_type now = fs::file_time_type::clock::now();
    struct Case {
        fs::path file;
        std::chrono::hours age;
        bool removed;
    };
    const Case cases[] = {
        {"2026-11/.KEY-procNFe.xml.4242-1-77.tmp", 30h, true},
        {".vellora.sqlite.4242-novo.tmp", 25h, true},
        {".KEY-procNFe.xml.4243-1-78.tmp", 2h, false},  // a writer may still be at it
        {"KEY-procNFe.xml", 300h, false},
        {"notas.tmp", 300h, false},  // not one of ours: ours start with a dot
    };
    for (const Case& c : cases) {
        fs::create_directories((folder / c.file).parent_path());
        std::ofstream(folder / c.file) << "x";
        fs::last_write_time(folder / c.file, now - c.age);
    }
    EXPECT_EQ(RemoveStaleTemporaries(folder.path(), now - 24h), 2u);
    for (const Case& c : cases) {
        EXPECT_EQ(fs::exists(folder / c.file), !c.removed) << c.file;
    }
    EXPECT_EQ(RemoveStaleTemporaries(folder / "absent", now), 0u);
}

}  // namespace
}  // namespace files
