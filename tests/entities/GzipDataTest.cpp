/*
 * Round-trips buffers through gzipDeflate and dataWithGzippedData and checks what the reader
 * refuses. Output of the first feeds the second; a plain zlib stream made with compress() is
 * accepted too. Damaged, cut or oversized input gives std::nullopt, so a caller never gets partial
 * data.
 */
#include <gtest/gtest.h>

#include <zlib.h>

#include <random>

#include "Classes/entities/GzipData.h"

namespace {

ByteBuffer randomBytes(size_t n, unsigned seed, int alphabet) {
    std::mt19937 rng(seed);
    ByteBuffer b(n);
    for (auto& x : b) x = static_cast<std::uint8_t>(rng() % alphabet);
    return b;
}

TEST(GzipData, RoundTripsAnySize) {
    // 16384 and 16385 lie on both sides of a power of two, where an output buffer that grows in
    // blocks would show an off-by-one.
    for (size_t n : {1u, 2u, 100u, 16384u, 16385u, 300000u}) {
        for (int alphabet : {2, 256}) {
            ByteBuffer in = randomBytes(n, static_cast<unsigned>(n), alphabet);
            auto gz = gzipDeflate(in);
            ASSERT_TRUE(gz.has_value());
            EXPECT_EQ((*gz)[0], 0x1f);  // a gzip header
            EXPECT_EQ(dataWithGzippedData(*gz), in) << n;
        }
    }
}

TEST(GzipData, EmptyInput) {
    EXPECT_EQ(gzipDeflate({}), ByteBuffer{});
    EXPECT_EQ(dataWithGzippedData({}), std::nullopt);
}

TEST(GzipData, AcceptsZlibStream) {
    ByteBuffer in(5000, 'x');
    uLongf len = compressBound(in.size());
    ByteBuffer z(len);
    ASSERT_EQ(compress(z.data(), &len, in.data(), in.size()), Z_OK);
    z.resize(len);
    EXPECT_EQ(dataWithGzippedData(z), in);
}

TEST(GzipData, RefusesDamagedOrCutStreams) {
    ByteBuffer in = randomBytes(20000, 3, 16);
    ByteBuffer gz = *gzipDeflate(in);
    ByteBuffer cut(gz.begin(), gz.end() - 1);
    EXPECT_EQ(dataWithGzippedData(cut), std::nullopt);
    ByteBuffer half(gz.begin(), gz.begin() + gz.size() / 2);
    EXPECT_EQ(dataWithGzippedData(half), std::nullopt);
    ByteBuffer bad = gz;
    // A gzip stream ends with four CRC bytes and four length bytes, so size - 6 is the third CRC
    // byte.
    bad[gz.size() - 6] ^= 0xff;  // the CRC of the trailer
    EXPECT_EQ(dataWithGzippedData(bad), std::nullopt);
    const std::uint8_t junk[] = {1, 2, 3, 4, 5};
    EXPECT_EQ(dataWithGzippedData(junk), std::nullopt);
}

TEST(GzipData, StopsAtSizeLimit) {
    ByteBuffer in(1 << 20, 0);
    ByteBuffer gz = *gzipDeflate(in);
    // The limit is inclusive: 1 << 20 bytes pass at exactly that limit.
    EXPECT_EQ(dataWithGzippedData(gz, 100000), std::nullopt);
    EXPECT_EQ(dataWithGzippedData(gz, 1 << 20), in);
}

}  // namespace
