#include "Platform/net/TrustedCas.h"

#include <memory>
#include <mutex>

#include <openssl/pem.h>
#include <openssl/x509.h>

#include "Platform/net/CurlLibrary.h"

namespace net {

namespace {

std::mutex mutex;
// The added certificates, PEM one after the other.
std::string added;

}  // namespace

bool TrustedCas::add(const std::string& pem) {
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(
        BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())), &BIO_free);
    if (!bio) return false;
    std::unique_ptr<X509, decltype(&X509_free)> cert(
        PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr), &X509_free);
    if (!cert) return false;
    std::lock_guard lock(mutex);
    added += pem;
    if (added.back() != '\n') added += '\n';
    return true;
}

void TrustedCas::apply(CURL* easy) {
    std::lock_guard lock(mutex);
    if (added.empty()) return;
    // In place of the system's bundle file (its folder of hashed certificates is still looked
    // at): reading the whole bundle for every connection would make tests slow.
    curl_blob blob{added.data(), added.size(), CURL_BLOB_COPY};
    CurlLibrary::get().easy_setopt(easy, CURLOPT_CAINFO_BLOB, &blob);
}

}  // namespace net
