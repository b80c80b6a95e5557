#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace gfx {

// A raw deflate stream (RFC 1951) made in one quick pass over bytes whose repeats are runs of
// one value, as in picture rows filtered against the row above: each run of three or more of
// the byte before goes as a match at distance 1, every other byte as a literal, in blocks
// with Huffman codes made for each. It finds what zlib's run-length strategy finds at a small
// part of its cost: no hash tables to slide, no window to copy.
class RunDeflate {
  public:
    RunDeflate();

    // Adds bytes to the stream.
    void add(const unsigned char* bytes, size_t count);
    // The stream's bytes, closed by a final block; the deflater is spent.
    std::string finish();

  private:
    // Puts up to 32 bits after those put so far; `flushBits` writes the whole bytes out.
    void put(std::uint32_t bits, int count) {
        bits_ |= static_cast<std::uint64_t>(bits) << bitCount_;
        bitCount_ += count;
    }
    void flushBits();
    void literal(unsigned char byte);
    void match(unsigned length);
    // Writes the symbols gathered so far as one block.
    void flushBlock(bool last);

    // The stream so far: `written_` bytes of it, the rest room to write into.
    std::string out_;
    size_t written_ = 0;
    std::uint64_t bits_ = 0;
    int bitCount_ = 0;
    // Literals (0-255) and matches (256 + their length), in order, of the block being gathered,
    // and how often each literal or length code comes in it.
    std::vector<std::uint16_t> symbols_;
    size_t symbolCount_ = 0;
    std::array<std::uint32_t, 286> frequencies_{};
    int previous_ = -1;
};

}  // namespace gfx
