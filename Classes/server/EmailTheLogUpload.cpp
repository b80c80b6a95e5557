/*
 * Prepares what the server send uploads: the file, the text field that describes it and the POST
 * request holding both. sentFile() comes first, because data() needs the name it settles on and
 * request() attaches the file it returns. The functions share no state; an address that is not
 * valid shows as a null request.
 */
#include "Classes/server/EmailTheLogUpload.h"

#include <cstdio>
#include <span>

#include "Classes/context/KVServiceSettings.h"
#include "Classes/entities/GzipData.h"
#include "Classes/entities/Utf16Text.h"
#include "Classes/server/KVServerPayload.h"
#include "Classes/server/KVServerRequests.h"
#include "Platform/foundation/FileSystem.h"
#include "Platform/foundation/Log.h"
#include "Platform/net/HttpRequest.h"

namespace {

// The commas at both ends let isPacked() match whole extensions only: ",gz," is found, ",g," is
// not.
constexpr const char* kPackedExtensions = ",gz,zip,kvf,kvr,";

}  // namespace

bool EmailTheLogUpload::isPacked(const std::filesystem::path& file) {
    const std::string extension = file.extension().string();
    // Covers a missing extension and a lone dot; substr(1) on an empty string would throw.
    if (extension.size() < 2) return false;
    return std::string_view(kPackedExtensions).find("," + extension.substr(1) + ",") !=
           std::string_view::npos;
}

// Compression is optional: whenever a step fails, the original file goes out under its plain name.
// "out/log.html" as fileName gives "log.html", or "log.html.gz" when packed.
EmailTheLogUpload::SentFile EmailTheLogUpload::sentFile(const std::filesystem::path& filePath,
                                                        const std::string& fileName,
                                                        const std::filesystem::path& folder) {
    // Only the name's last part: the copy stays inside the user file's folder.
    const std::string name = std::filesystem::path(fileName).filename().string();
    const SentFile asItIs{filePath, name};
    if (isPacked(filePath)) return asItIs;
    const auto bytes = fnd::FileSystem::readFile(filePath);
    if (!bytes) return asItIs;
    const auto packed =
        gzipDeflate(std::span(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()));
    if (!packed) return asItIs;
    SentFile gz{folder / (name + ".gz"), name + ".gz"};
    if (!fnd::FileSystem::writeFileAtomically(
            gz.path,
            std::string_view(reinterpret_cast<const char*>(packed->data()), packed->size()))) {
        fnd::logMessage("The mail's file goes uncompressed: its gzipped copy cannot be written");
        return asItIs;
    }
    return gz;
}

// Counts UTF-16 units, not bytes, and pads to at least two digits: 7 gives "07", 23 gives "23" and
// 123 gives "123".
std::string EmailTheLogUpload::lengthText(std::string_view address) {
    char text[16];
    std::snprintf(text, sizeof text, "%.2d", static_cast<int>(utf16Length(address)));
    return text;
}

std::string EmailTheLogUpload::data(std::string_view address, int deviceUid,
                                    std::string_view sentName, std::string_view descr) {
    const std::string length = lengthText(address);
    const std::string clear = std::string(address) + std::to_string(deviceUid) + "|" +
                              std::string(sentName) + "|" + std::string(descr);
    return length + KVServerPayload::scrambled(clear, length);
}

std::shared_ptr<net::HttpRequest> EmailTheLogUpload::request(const std::string& data,
                                                             const SentFile& file) {
    const std::string base = KVServiceSettings::value(KVServiceSettings::Key::VendorServerUrl);
    // Checked before anything is built, so the caller must expect null.
    if (!KVServiceSettings::isValidAddress(base)) return nullptr;
    auto request = std::make_shared<net::HttpRequest>(net::HttpMethod::Post, base + "/zmailfrwd");
    request->timeout = KVServerRequests::timeoutFor("/zmailfrwd");
    request->maxReplyBytes = KVServerRequests::kMaxJsonReply;
    request->addFormField("data", data);
    request->addFilePart({.field = "file", .file = file.path, .fileName = file.name});
    return request;
}
