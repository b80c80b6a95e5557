/*
 * Computes MD5 texts and CRC-32 record uids. The short uidForDevice only gathers the changing
 * parts, time and random number, and passes them to the long one, whose result depends on its
 * arguments alone.
 */
#include <openssl/evp.h>
#include <zlib.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "Classes/entities/KVUtils.h"
#include "Platform/foundation/Clock.h"

std::string KVUtils::md5ForData(std::span<const std::uint8_t> data) {
    if (data.empty()) return {};
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // EVP_Digest returns 1 on success; a failure gives the same empty text as empty data.
    if (EVP_Digest(data.data(), data.size(), digest, &length, EVP_md5(), nullptr) != 1) return {};
    std::string hex;
    char pair[3];
    for (unsigned int i = 0; i < length; ++i) {
        // Two digits with a leading zero keep the length fixed: byte 10 gives "0a".
        std::snprintf(pair, sizeof pair, "%02x", digest[i]);
        hex += pair;
    }
    return hex;
}

std::int32_t KVUtils::uidForDevice(std::int32_t deviceUid, std::string_view subject) {
    long seconds = static_cast<long>(std::floor(fnd::unixFromAbsTime(fnd::clock().now())));
    return uidForDevice(deviceUid, subject, seconds, std::rand());
}

std::int32_t KVUtils::uidForDevice(std::int32_t deviceUid, std::string_view subject,
                                   long unixSeconds, int random) {
    std::string text = std::to_string(unixSeconds) + std::to_string(random) + std::string(subject) +
                       std::to_string(deviceUid);
    uLong crc =
        crc32(0L, reinterpret_cast<const Bytef*>(text.data()), static_cast<uInt>(text.size()));
    // The cast keeps the 32 bits, so the upper half of the CRC range turns negative: 0xFFFFFFFF
    // becomes -1.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(crc));
}
