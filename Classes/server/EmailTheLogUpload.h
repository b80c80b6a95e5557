#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace net {
class HttpRequest;
}

// The vendor server's mail forwarding: one multipart POST to "<server>/zmailfrwd" with the
// field "data" (the recipient's length and the scrambled recipient, device, file name and
// description) and the file, gzipped first unless it is packed already. The reply is not read.
class EmailTheLogUpload {
  public:
    struct SentFile {
        std::filesystem::path path;
        std::string name;
    };

    // Files that go as they are: their extension (compared as written) is one of gz, zip, kvf
    // and kvr.
    static bool isPacked(const std::filesystem::path& file);
    // The file as it goes out: unchanged under `fileName` when packed; otherwise its gzipped
    // copy, written into `folder` as "<fileName>.gz". A file that cannot be read or compressed
    // goes unchanged under `fileName`.
    static SentFile sentFile(const std::filesystem::path& filePath, const std::string& fileName,
                             const std::filesystem::path& folder);

    // The recipient's length in UTF-16 code units, at least two digits.
    static std::string lengthText(std::string_view address);
    // The field "data": the length text, then the scrambled recipient, device uid, "|", the sent
    // file's name, "|" and the description.
    static std::string data(std::string_view address, int deviceUid, std::string_view sentName,
                            std::string_view descr);

    // The request, not started; null while the server's address is not configured.
    static std::shared_ptr<net::HttpRequest> request(const std::string& data,
                                                     const SentFile& file);
};
