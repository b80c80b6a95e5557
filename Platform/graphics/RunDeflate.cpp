#include "Platform/graphics/RunDeflate.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

namespace gfx {
namespace {

// Symbols gathered before a block is written: its codes follow what the picture shows there,
// and a block's header (about 150 bytes) is small beside it.
constexpr size_t kBlockSymbols = 16 * 1024;
constexpr unsigned kShortestMatch = 3;
constexpr unsigned kLongestMatch = 258;
constexpr int kEndOfBlock = 256;
constexpr int kLiteralCodes = 286;
constexpr int kLongestCode = 15;
constexpr int kLongestLengthCode = 7;

// The length code (257-285) of each match length, its extra bits and their value.
struct LengthCode {
    std::uint16_t code;
    std::uint8_t extraBits;
    std::uint8_t extra;
};

struct LengthCodes {
    std::array<LengthCode, kLongestMatch + 1> of{};

    LengthCodes() {
        constexpr std::uint16_t base[] = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                          15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                          67, 83, 99, 115, 131, 163, 195, 227, 258};
        constexpr std::uint8_t extraBits[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                              2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
        for (int c = 28; c >= 0; --c) {
            for (unsigned length = base[c]; length <= kLongestMatch && of[length].code == 0;
                 ++length) {
                of[length] = {static_cast<std::uint16_t>(257 + c), extraBits[c],
                              static_cast<std::uint8_t>(length - base[c])};
            }
        }
    }
};

const LengthCodes& lengthCodes() {
    static const LengthCodes codes;
    return codes;
}

// Huffman code lengths for the symbols' frequencies, none longer than `longest` (0 for a symbol
// never used). At least two symbols must be used: the code is then complete. Where the
// frequencies make a longer code, they are halved until it fits.
std::vector<std::uint8_t> codeLengths(std::vector<std::uint32_t> frequencies, int longest) {
    std::vector<int> used;
    for (int s = 0; s < static_cast<int>(frequencies.size()); ++s)
        if (frequencies[s]) used.push_back(s);
    const int leaves = static_cast<int>(used.size());
    const int nodes = 2 * leaves - 1;
    std::vector<std::uint8_t> lengths(frequencies.size(), 0);
    for (;;) {
        std::stable_sort(used.begin(), used.end(),
                         [&](int a, int b) { return frequencies[a] < frequencies[b]; });
        // The leaves by weight, then the nodes joined, which come in order of weight too: the
        // two lightest are always at the head of one or the other.
        std::vector<std::uint64_t> weight(nodes);
        std::vector<int> parent(nodes, -1);
        for (int i = 0; i < leaves; ++i) weight[i] = frequencies[used[i]];
        int nextLeaf = 0, nextJoined = leaves;
        for (int made = leaves; made < nodes; ++made) {
            int pair[2];
            for (int& taken : pair) {
                const bool leaf = nextLeaf < leaves &&
                                  (nextJoined >= made || weight[nextLeaf] <= weight[nextJoined]);
                taken = leaf ? nextLeaf++ : nextJoined++;
            }
            weight[made] = weight[pair[0]] + weight[pair[1]];
            parent[pair[0]] = parent[pair[1]] = made;
        }
        // Each node comes after its children, so depths go from the root down.
        std::vector<int> depth(nodes, 0);
        int deepest = 0;
        for (int n = nodes - 2; n >= 0; --n) {
            depth[n] = depth[parent[n]] + 1;
            deepest = std::max(deepest, depth[n]);
        }
        if (deepest <= longest) {
            for (int i = 0; i < leaves; ++i) lengths[used[i]] = static_cast<std::uint8_t>(depth[i]);
            return lengths;
        }
        for (auto& f : frequencies)
            if (f) f = std::max<std::uint32_t>(1, f / 2);
    }
}

// The canonical codes of the lengths, their bits reversed: deflate sends a code's first bit
// first, and the stream is filled from the low bits up.
std::vector<std::uint16_t> canonicalCodes(const std::vector<std::uint8_t>& lengths) {
    std::array<int, kLongestCode + 2> count{};
    for (auto l : lengths) ++count[l];
    count[0] = 0;
    std::array<unsigned, kLongestCode + 2> next{};
    unsigned code = 0;
    for (int bits = 1; bits <= kLongestCode; ++bits) {
        code = (code + count[bits - 1]) << 1;
        next[bits] = code;
    }
    std::vector<std::uint16_t> codes(lengths.size(), 0);
    for (size_t s = 0; s < lengths.size(); ++s) {
        const int l = lengths[s];
        if (l == 0) continue;
        unsigned c = next[l]++, reversed = 0;
        for (int i = 0; i < l; ++i, c >>= 1) reversed = (reversed << 1) | (c & 1);
        codes[s] = static_cast<std::uint16_t>(reversed);
    }
    return codes;
}

// At least two symbols used, so that the code built for them is complete.
void useTwo(std::vector<std::uint32_t>& frequencies) {
    int used = 0;
    for (auto f : frequencies) used += f != 0;
    for (size_t s = 0; used < 2 && s < frequencies.size(); ++s) {
        if (frequencies[s] == 0) {
            frequencies[s] = 1;
            ++used;
        }
    }
}

// How many bytes from `at` (at most `most`) equal `byte`, eight compared at once.
size_t runOf(const unsigned char* at, size_t most, unsigned char byte) {
    const std::uint64_t pattern = 0x0101010101010101ull * byte;
    size_t n = 0;
    for (; n + 8 <= most; n += 8) {
        std::uint64_t word;
        std::memcpy(&word, at + n, 8);
        if (const std::uint64_t differ = word ^ pattern)
            return n + static_cast<size_t>(std::countr_zero(differ)) / 8;
    }
    while (n < most && at[n] == byte) ++n;
    return n;
}

}  // namespace

RunDeflate::RunDeflate() : symbols_(kBlockSymbols) {}

void RunDeflate::flushBits() {
    // Eight bytes copied whatever their number: the room is there, and the bytes past the
    // whole ones are written again by the next flush.
    std::memcpy(out_.data() + written_, &bits_, 8);
    written_ += static_cast<size_t>(bitCount_ >> 3);
    bits_ >>= bitCount_ & ~7;
    bitCount_ &= 7;
}

void RunDeflate::literal(unsigned char byte) {
    symbols_[symbolCount_++] = byte;
    ++frequencies_[byte];
    previous_ = byte;
    if (symbolCount_ == kBlockSymbols) flushBlock(false);
}

void RunDeflate::match(unsigned length) {
    symbols_[symbolCount_++] = static_cast<std::uint16_t>(256 + length);
    ++frequencies_[lengthCodes().of[length].code];
    if (symbolCount_ == kBlockSymbols) flushBlock(false);
}

void RunDeflate::add(const unsigned char* bytes, size_t count) {
    const unsigned char* at = bytes;
    const unsigned char* const end = bytes + count;
    // The first byte of the stream has nothing before it to repeat.
    if (previous_ < 0 && at < end) literal(*at++);
    while (at < end) {
        // The literals up to the next repeat, as many as the block has room for.
        const unsigned char* const stop =
            at + std::min<size_t>(kBlockSymbols - symbolCount_, static_cast<size_t>(end - at));
        std::uint16_t* symbol = symbols_.data() + symbolCount_;
        unsigned previous = static_cast<unsigned>(previous_);
        while (at < stop && *at != previous) {
            previous = *at++;
            *symbol++ = static_cast<std::uint16_t>(previous);
            ++frequencies_[previous];
        }
        symbolCount_ = static_cast<size_t>(symbol - symbols_.data());
        previous_ = static_cast<int>(previous);
        if (symbolCount_ == kBlockSymbols) {
            flushBlock(false);
            continue;
        }
        if (at == end) break;
        const size_t run = runOf(at, std::min<size_t>(static_cast<size_t>(end - at), kLongestMatch),
                                 static_cast<unsigned char>(previous));
        if (run >= kShortestMatch) {
            match(static_cast<unsigned>(run));
        } else {
            for (size_t k = 0; k < run; ++k) literal(static_cast<unsigned char>(previous));
        }
        at += run;
    }
}

void RunDeflate::flushBlock(bool last) {
    std::vector<std::uint32_t> frequencies(frequencies_.begin(), frequencies_.end());
    frequencies[kEndOfBlock] = 1;
    useTwo(frequencies);
    const auto literalLengths = codeLengths(frequencies, kLongestCode);
    const auto literalCodes = canonicalCodes(literalLengths);
    int literalCount = kLiteralCodes;
    while (literalLengths[literalCount - 1] == 0) --literalCount;
    // Every match is at distance 1: two distance codes of one bit, the first used.
    std::vector<std::uint8_t> all(literalLengths.begin(), literalLengths.begin() + literalCount);
    all.push_back(1);
    all.push_back(1);

    // The code lengths go coded themselves, each as one of the symbols 0 to 15.
    std::vector<std::uint32_t> lengthFrequencies(19, 0);
    for (auto l : all) ++lengthFrequencies[l];
    useTwo(lengthFrequencies);
    const auto lengthLengths = codeLengths(lengthFrequencies, kLongestLengthCode);
    const auto lengthCodesOfLengths = canonicalCodes(lengthLengths);
    static constexpr int kOrder[] = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                     11, 4,  12, 3, 13, 2, 14, 1, 15};
    int lengthCount = 19;
    while (lengthCount > 4 && lengthLengths[kOrder[lengthCount - 1]] == 0) --lengthCount;

    // Room for the block: its header and, at most, 21 bits a symbol, and the eight bytes that
    // each flush copies.
    out_.resize(written_ + 1024 + symbolCount_ * 3 + 8);
    put(last ? 1 : 0, 1);
    put(2, 2);  // dynamic Huffman codes
    put(static_cast<std::uint32_t>(literalCount - 257), 5);
    put(2 - 1, 5);
    put(static_cast<std::uint32_t>(lengthCount - 4), 4);
    flushBits();
    for (int i = 0; i < lengthCount; ++i) {
        put(lengthLengths[kOrder[i]], 3);
        flushBits();
    }
    for (auto l : all) {
        put(lengthCodesOfLengths[l], lengthLengths[l]);
        flushBits();
    }

    // A match's length code, extra bits and distance code, as one put.
    std::array<std::uint32_t, kLongestMatch + 1> matchBits{};
    std::array<std::uint8_t, kLongestMatch + 1> matchBitCount{};
    for (unsigned length = kShortestMatch; length <= kLongestMatch; ++length) {
        const auto& lc = lengthCodes().of[length];
        const int codeBits = literalLengths[lc.code];
        if (codeBits == 0) continue;
        matchBits[length] =
            literalCodes[lc.code] | (static_cast<std::uint32_t>(lc.extra) << codeBits);
        matchBitCount[length] = static_cast<std::uint8_t>(codeBits + lc.extraBits + 1);
    }
    for (size_t i = 0; i < symbolCount_; ++i) {
        const unsigned symbol = symbols_[i];
        if (symbol < 256) {
            put(literalCodes[symbol], literalLengths[symbol]);
        } else {
            put(matchBits[symbol - 256], matchBitCount[symbol - 256]);
        }
        flushBits();
    }
    put(literalCodes[kEndOfBlock], literalLengths[kEndOfBlock]);
    flushBits();
    symbolCount_ = 0;
    frequencies_.fill(0);
}

std::string RunDeflate::finish() {
    flushBlock(true);
    // The last byte's bits, the rest of it zero.
    if (bitCount_ > 0) out_[written_++] = static_cast<char>(bits_);
    out_.resize(written_);
    return std::move(out_);
}

}  // namespace gfx
