#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

using ByteBuffer = std::vector<std::uint8_t>;

// The bytes of a whole gzip or zlib stream (the header is recognised). nullopt for empty input,
// a damaged or cut stream, or output beyond `maxSize` bytes: never part of the content.
std::optional<ByteBuffer> dataWithGzippedData(std::span<const std::uint8_t> gzipped,
                                              std::size_t maxSize = std::size_t{1} << 30);

// A gzip stream of the bytes (default level); an empty buffer for no bytes; nullopt when
// compression cannot start.
std::optional<ByteBuffer> gzipDeflate(std::span<const std::uint8_t> bytes);
