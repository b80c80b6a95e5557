#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// Class operations shared by the data layer and the screens; never instantiated.
class KVUtils {
  public:
    KVUtils() = delete;

    // SQL text literal: every "'" doubled and the whole wrapped in "'" (an empty text gives "''").
    // The one quoting helper for texts printed into statement texts.
    static std::string strQuoteForSQL(std::string_view text);
    // CSV field: every '"' doubled, line feeds turned into spaces when `remNL`, wrapped in '"'.
    static std::string strQuote(std::string_view text, bool remNL);
    // A copy with every line feed replaced by a space.
    static std::string strRemoveNL(std::string_view text);

    // Digests and uids.
    // MD5 as 32 lower-case hex digits; the empty text for no bytes.
    static std::string md5ForData(std::span<const std::uint8_t> data);
    // A new record uid: CRC-32 of the text of the present time (whole seconds since 1970, from
    // the process clock), std::rand(), the subject and the device uid. Callers that need it
    // unique in a table test the table.
    static std::int32_t uidForDevice(std::int32_t deviceUid, std::string_view subject);
    // The same from given parts.
    static std::int32_t uidForDevice(std::int32_t deviceUid, std::string_view subject,
                                     long unixSeconds, int random);
};
