#include "Platform/graphics/RunDeflate.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// The stream inflated by zlib as raw deflate; `ok` says whether it was one whole stream.
std::string inflated(const std::string& deflated, bool& ok) {
    z_stream z{};
    ok = inflateInit2(&z, -15) == Z_OK;
    std::string out;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(deflated.data()));
    z.avail_in = static_cast<uInt>(deflated.size());
    int result = Z_OK;
    char piece[64 * 1024];
    while (ok && result == Z_OK) {
        z.next_out = reinterpret_cast<Bytef*>(piece);
        z.avail_out = sizeof piece;
        result = inflate(&z, Z_NO_FLUSH);
        out.append(piece, sizeof piece - z.avail_out);
    }
    ok = ok && result == Z_STREAM_END && z.avail_in == 0;
    inflateEnd(&z);
    return out;
}

std::string noise(size_t n, std::uint32_t state) {
    std::string bytes(n, '\0');
    for (auto& b : bytes) {
        state = state * 1664525 + 1013904223;
        b = static_cast<char>(state >> 24);
    }
    return bytes;
}

}  // namespace

// What goes in comes out of any inflater, however it is handed over: runs cut between two
// calls, runs longer than a match, streams of many blocks, a byte alone and nothing at all.
TEST(RunDeflate, AnyBytesInflateToThemselves) {
    std::string mixed;
    for (int i = 0; i < 400; ++i) {
        mixed += noise(37 + i % 50, i);
        mixed += std::string(1 + i * 7 % 700, static_cast<char>(i % 3));
    }
    struct Case {
        const char* name;
        std::string bytes;
        size_t piece;  // bytes handed over a call
    };
    const Case cases[] = {
        {"nothing", "", 1},
        {"one byte", "x", 1},
        {"two alike", "xx", 1},
        {"one value, long", std::string(1 << 20, '\0'), 1000},
        {"runs cut between calls", std::string(3, 'a') + std::string(600, 'b') + "ab", 5},
        {"noise over many blocks", noise(200000, 7), 4096},
        {"runs and noise", mixed, 777},
        {"runs and noise in one call", mixed, mixed.size()},
    };
    for (const auto& c : cases) {
        gfx::RunDeflate deflater;
        for (size_t at = 0; at < c.bytes.size(); at += c.piece) {
            const size_t n = std::min(c.piece, c.bytes.size() - at);
            deflater.add(reinterpret_cast<const unsigned char*>(c.bytes.data() + at), n);
        }
        const std::string deflated = deflater.finish();
        bool ok = false;
        EXPECT_EQ(inflated(deflated, ok), c.bytes) << c.name;
        EXPECT_TRUE(ok) << c.name;
    }
}

// Runs cost next to nothing; noise about its own size.
TEST(RunDeflate, RunsShrinkAndNoiseStaysNearItsSize) {
    const std::string runs(1 << 20, '\0');
    gfx::RunDeflate flat;
    flat.add(reinterpret_cast<const unsigned char*>(runs.data()), runs.size());
    EXPECT_LT(flat.finish().size(), runs.size() / 100);

    const std::string random = noise(100000, 3);
    gfx::RunDeflate rough;
    rough.add(reinterpret_cast<const unsigned char*>(random.data()), random.size());
    EXPECT_LT(rough.finish().size(), random.size() * 102 / 100);
}
