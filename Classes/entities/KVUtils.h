#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "Platform/graphics/Color.h"
#include "Platform/graphics/Font.h"
#include "Platform/graphics/Point.h"
#include "Platform/graphics/Size.h"

namespace gfx {
class Image;
}

// A vector's length and its direction in degrees counter-clockwise from the x axis.
struct VectorMagDir {
    double magnitude = 0;
    double direction = 0;
};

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
    // The pieces between the separators, empty ones included: "a,,b" gives "a", "", "b" and an
    // empty text one empty piece. The pieces point into `text`.
    static std::vector<std::string_view> split(std::string_view text, char separator);
    // A copy with every line feed replaced by a space.
    static std::string strRemoveNL(std::string_view text);
    // True when the text contains one of the words, case folded; an empty word never matches.
    static bool strMatchesAnyWord(std::string_view text, const std::vector<std::string>& words);
    // The localised "Day1", "Days2", "Days3", "Days4" or "NDays" format filled with n.
    static std::string strNDays(std::int32_t n);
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
    // The line through two points: x of the result is its slope, y its intercept (infinite or
    // NaN for two points of equal x).
    static gfx::Point solveLinearEqForPoint1(gfx::Point p1, gfx::Point p2);
    static VectorMagDir vectorMagDirFromComponents(double dx, double dy);
    // Natural cubic spline through the knots evaluated at x; nullopt when the knots are fewer
    // than two or not strictly increasing around x.
    static std::optional<float> csplInterpolateX(float x, std::span<const float> xs,
                                                 std::span<const float> ys);

    // URLs and replies.
    // Percent-escapes the UTF-8 bytes of every character outside A-Z a-z 0-9 "-._~".
    static std::string stringByAddingPercentEscapesForUrl(std::string_view text);
    // A file path as the address a page loads: each piece between slashes escaped on its own.
    static std::string urlOfPath(std::string_view path);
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

    // Text fitting, measured with the process-wide text measurer (gfx::textMeasurer()).
    // The text when it fits `maxWidth`, else its longest fitting beginning followed by "...",
    // or "..." alone. Lengths count UTF-16 code units; a cut never splits a surrogate pair.
    static std::string strFitInPixels(const std::string& text, double maxWidth,
                                      const gfx::Font& font);
    // The longest text that fits; when none fits, the one left last (normally the shortest);
    // nullopt for no texts.
    static std::optional<std::string> strLongestOf(const std::vector<std::string>& texts,
                                                   double maxWidth, const gfx::Font& font);
    // The largest whole system-font size at which the text fits the box; 0 when none does.
    static int systemfontSizeFitsStr(const std::string& text, gfx::Size box);

    // Colours and images.
    // 0xRRGGBB of the colour, components limited to 0..1; alpha ignored; 0 for a pattern.
    static std::uint32_t clrToRgbHex(const gfx::Color& color);
    // The hex digits at start..start+length over 255; one digit counts twice ("F" is "FF").
    static double colorComponentFrom(std::string_view hex, size_t start, size_t length);
    // "#RGB", "#ARGB", "#RRGGBB" or "#AARRGGBB" ("#" optional). Any other text logs and gives
    // opaque black.
    static gfx::Color colorWithHexString(std::string_view text);
    // The image's opaque parts filled with the colour, the image drawn over it in `blendMode`
    // (the phone's blend mode numbers: 0 normal, 1 multiply, ... 27 plus-lighter).
    static std::shared_ptr<gfx::Image> colorizeImage(const gfx::Image& image,
                                                     const gfx::Color& color, int blendMode);
    // One point at scale 1 filled with the colour.
    static std::shared_ptr<gfx::Image> imageWithColor(const gfx::Color& color);
};
