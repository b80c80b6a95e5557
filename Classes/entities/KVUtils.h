#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

// URL query pairs in the order they are written.
using URLParams = std::vector<std::pair<std::string, std::string>>;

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
    // True when the text contains one of the words, case folded; an empty word never matches.
    static bool strMatchesAnyWord(std::string_view text, const std::vector<std::string>& words);
    // Occurrences of `search` in `text`, left to right, never overlapping; 0 for an empty search.
    static int countString(std::string_view search, std::string_view text,
                           bool caseInsensitive = false);

    // Numbers.
    // Index of the first element equal to `value`, -1 when there is none.
    static int getIndOfInt(std::int32_t value, std::span<const std::int32_t> values);
    // Decimal places of the value, 0 to 6, within a tolerance of 5e-7.
    static int countDecPlaces(double value);
    // b when a is 0, a when b is 0, else their mean.
    static double doubleNot0Avg(double a, double b);
    // Natural cubic spline through the knots evaluated at x; nullopt when the knots are fewer
    // than two or not strictly increasing around x.
    static std::optional<float> csplInterpolateX(float x, std::span<const float> xs,
                                                 std::span<const float> ys);

    // URLs and replies.
    // Percent-escapes the UTF-8 bytes of every character outside A-Z a-z 0-9 "-._~".
    static std::string stringByAddingPercentEscapesForUrl(std::string_view text);
    // nullopt when an escape is malformed or the decoded bytes are not UTF-8.
    static std::optional<std::string> strRemovePercentEscapes(std::string_view text);
    // "key=value" pairs, both escaped, joined by "&".
    static std::string stringWithURLParams(const URLParams& params);
    // The base, then "?" and the pairs when there are any.
    static std::string urlWithString(std::string_view base, const URLParams& params);
    // Pieces "key=value" separated by "&", both parts unescaped; other pieces are ignored and a
    // value that cannot be unescaped drops its key.
    static std::map<std::string, std::string> paramsFromUrlQuery(std::string_view query);
    // The JSON object of a reply body; nullopt when the body is not a JSON object.
    static std::optional<nlohmann::json> jsonResultDic(std::string_view body);

    // Files.
    // The MIME type of a picture file by its extension.
    static std::string mimeForImageFile(std::string_view name);
    // Removes everything inside the folder (not the folder); true when nothing was left behind
    // by an error. A missing folder counts as empty.
    static bool deleteContentOfDir(const std::filesystem::path& dir);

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
