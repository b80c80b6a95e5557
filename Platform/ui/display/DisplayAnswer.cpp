#include "Platform/ui/display/DisplayAnswer.h"

#include <httplib.h>
#include <zlib.h>

#include <memory>
#include <optional>

namespace ui {
namespace {

// Below this a gzip header and the exchange of one more header line cost more than they save.
constexpr size_t kSmallest = 1024;

std::optional<std::string> gzip(const std::string& body) {
    z_stream z{};
    // 15 window bits and 16 for the gzip wrapper, which every browser takes.
    if (deflateInit2(&z, 1, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return std::nullopt;
    std::string out(deflateBound(&z, body.size()), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(body.data()));
    z.avail_in = static_cast<uInt>(body.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    const bool done = deflate(&z, Z_FINISH) == Z_STREAM_END;
    out.resize(z.total_out);
    deflateEnd(&z);
    if (!done) return std::nullopt;
    return out;
}

bool takesGzip(const httplib::Request& req) {
    // Good enough for browsers, which never refuse gzip with a zero quality.
    return req.get_header_value("Accept-Encoding").find("gzip") != std::string::npos;
}

}  // namespace

void DisplayAnswer::setText(const httplib::Request& req, httplib::Response& res, std::string body,
                            const std::string& type) {
    res.set_header("Vary", "Accept-Encoding");
    if (body.size() >= kSmallest && takesGzip(req)) {
        if (auto packed = gzip(body)) {
            body = std::move(*packed);
            res.set_header("Content-Encoding", "gzip");
        }
    }
    // Answered through a provider of known length: the library compresses only bodies set
    // whole, and this one is as compressed as it will be.
    auto shared = std::make_shared<const std::string>(std::move(body));
    res.set_content_provider(shared->size(), type,
                             [shared](size_t offset, size_t length, httplib::DataSink& sink) {
                                 return sink.write(shared->data() + offset, length);
                             });
}

}  // namespace ui
