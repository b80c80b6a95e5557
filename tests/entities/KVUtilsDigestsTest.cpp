/*
 * Checks MD5 digests against published values and device ids against a CRC-32 of their joined
 * arguments. The short form of uidForDevice takes its time from the process clock and its number
 * from rand(), so the test fixes both.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

#include "Classes/entities/KVUtils.h"
#include "Platform/foundation/Clock.h"
#include "Platform/foundation/ManualClock.h"

namespace {

std::span<const std::uint8_t> bytes(std::string_view s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

TEST(KVUtilsMd5, KnownDigests) {
    EXPECT_EQ(KVUtils::md5ForData(bytes("abc")), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(KVUtils::md5ForData(bytes("The quick brown fox jumps over the lazy dog")),
              "9e107d9d372bb6826bd81d3542a419d6");
    // Empty input gives an empty string, not the MD5 of no bytes.
    EXPECT_EQ(KVUtils::md5ForData({}), "");
}

TEST(KVUtilsUid, IsSignedCrc32OfItsText) {
    // "123" "45" "67" "89": the CRC-32 check value 0xCBF43926.
    EXPECT_EQ(KVUtils::uidForDevice(89, "67", 123, 45), static_cast<std::int32_t>(0xCBF43926u));
}

TEST(KVUtilsUid, TakesTimeFromProcessClockAndNumberFromRand) {
    fnd::ManualClock clock(100.0);  // 100 s after 2001-01-01
    fnd::setClock(&clock);
    std::srand(5);
    int r = std::rand();
    // Seeding again makes the call below draw the same number as r.
    std::srand(5);
    EXPECT_EQ(KVUtils::uidForDevice(7, "ex"), KVUtils::uidForDevice(7, "ex", 978307300L, r));
    // Same second, same subject: only the random number tells them apart.
    EXPECT_NE(KVUtils::uidForDevice(7, "ex"), KVUtils::uidForDevice(7, "ex"));
    // The clock is a local, so it must be unset before it goes out of scope.
    fnd::setClock(nullptr);
}

}  // namespace
