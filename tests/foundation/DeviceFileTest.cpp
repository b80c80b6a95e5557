#include "Platform/foundation/DeviceFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/TempDir.h"

namespace {

// A file just over the bound is refused from its size (it is sparse: nothing of it is written);
// one at the bound and a small one are read whole.
TEST(DeviceFile, IsReadWholeOnlyWithinTheBound) {
    kvtest::TempDir dir;
    std::ofstream(dir / "small.txt") << "0.0 00 48\n";
    std::ofstream(dir / "over.txt").close();
    std::filesystem::resize_file(dir / "over.txt", fnd::DeviceFile::kMaxBytes + 1);
    std::ofstream(dir / "at.txt").close();
    std::filesystem::resize_file(dir / "at.txt", fnd::DeviceFile::kMaxBytes);
    const struct {
        const char* file;
        std::size_t bytes;
        const char* refusal;
    } cases[] = {
        {"small.txt", 10, ""},
        {"at.txt", fnd::DeviceFile::kMaxBytes, ""},
        {"over.txt", 0, "over.txt: the file is larger than 16 MB"},
        {"missing.txt", 0, "missing.txt cannot be read"},
        {"", 0, " cannot be read"},  // the folder itself
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const auto read = fnd::DeviceFile::read(dir / c.file);
        EXPECT_EQ(read.bytes ? read.bytes->size() : 0, c.bytes);
        EXPECT_TRUE(read.refusal.ends_with(c.refusal)) << read.refusal;
        EXPECT_EQ(read.bytes.has_value(), *c.refusal == 0);
    }
}

}  // namespace
