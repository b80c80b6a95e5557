/*
 * Builds a certificate authority and its server certificates in memory with OpenSSL. The
 * constructor makes a self-signed root and then uses issue() for the loopback leaf; shared() makes
 * one such authority for the process and registers it with the HTTP client. In both kinds of
 * certificate the names and extensions must be complete before signing, because the signature
 * covers them.
 */
#include "tests/support/web/TestCa.h"

#include <atomic>
#include <stdexcept>

#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include "Platform/net/HttpClient.h"

namespace kvtest {

namespace {

void check(bool ok, const char* what) {
    if (!ok) throw std::runtime_error(std::string("TestCa: ") + what);
}

// The caller owns the key and must free it; the constructor and issue() wrap it in a unique_ptr at
// once.
EVP_PKEY* newKey() {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    check(key != nullptr, "no key");
    return key;
}

std::string pemOf(X509* cert) {
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), &BIO_free);
    check(PEM_write_bio_X509(bio.get(), cert) == 1, "certificate not written");
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio.get(), &data);
    // The bytes belong to the BIO and have no terminating zero, so they are copied by length
    // before it is freed.
    return std::string(data, static_cast<size_t>(size));
}

std::string pemOf(EVP_PKEY* key) {
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), &BIO_free);
    // No cipher is given, so the key is written unencrypted and can be loaded without a
    // passphrase.
    check(PEM_write_bio_PrivateKey(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr) == 1,
          "key not written");
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio.get(), &data);
    return std::string(data, static_cast<size_t>(size));
}

void addExtension(X509* cert, X509* issuer, int nid, const std::string& value) {
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    // The context lets "hash" read the subject's public key and "keyid:always" read the issuer's
    // key identifier.
    X509V3_set_ctx(&context, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value.c_str());
    check(extension != nullptr, "bad extension");
    // The certificate takes a copy, so the extension is still ours to free.
    X509_add_ext(cert, extension, -1);
    X509_EXTENSION_free(extension);
}

// A certificate valid from a day ago for a week, named `name`, for `key`, unsigned.
X509* newCertificate(EVP_PKEY* key, const std::string& name) {
    static std::atomic<long> serial{1};
    X509* cert = X509_new();
    check(cert != nullptr, "no certificate");
    // Versions count from 0: 2 means X.509 v3, which extensions require.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), serial++);
    X509_gmtime_adj(X509_getm_notBefore(cert), -86400);
    X509_gmtime_adj(X509_getm_notAfter(cert), 7 * 86400);
    X509_set_pubkey(cert, key);
    X509_NAME* subject = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(subject, "CN", MBSTRING_UTF8,
                               reinterpret_cast<const unsigned char*>(name.c_str()), -1, -1, 0);
    return cert;
}

}  // namespace

const TestCa& TestCa::shared() {
    static const TestCa ca("KV Trainer test CA");
    // Runs once, after `ca` exists. If it fails, `trusted` stays false and each later call throws
    // as well.
    static const bool trusted = net::HttpClient::addTrustedCaForTesting(ca.certPem());
    check(trusted, "CA not trusted");
    return ca;
}

// key_ is declared before cert_, so it is already set when the certificate is made for it.
TestCa::TestCa(const std::string& name) : key_(newKey()), cert_(newCertificate(key_.get(), name)) {
    X509* cert = cert_.get();
    X509_set_issuer_name(cert, X509_get_subject_name(cert));
    addExtension(cert, cert, NID_basic_constraints, "critical,CA:TRUE");
    addExtension(cert, cert, NID_key_usage, "critical,keyCertSign,cRLSign");
    addExtension(cert, cert, NID_subject_key_identifier, "hash");
    check(X509_sign(cert, key_.get(), EVP_sha256()) > 0, "CA not signed");
    certPem_ = pemOf(cert);
    // Comes last because issue() reads the finished root: its subject, its key and its subject key
    // identifier.
    loopback_ = issue({"127.0.0.1", "localhost"});
}

TestCa::Leaf TestCa::issue(const std::vector<std::string>& hosts) const {
    std::unique_ptr<EVP_PKEY, KeyFree> key(newKey());
    std::unique_ptr<X509, CertFree> cert(newCertificate(key.get(), hosts.empty() ? "" : hosts[0]));
    X509_set_issuer_name(cert.get(), X509_get_subject_name(cert_.get()));
    std::string names;
    for (const auto& host : hosts) {
        const bool isAddress = host.find_first_not_of("0123456789.") == std::string::npos;
        names += (names.empty() ? "" : ",") + std::string(isAddress ? "IP:" : "DNS:") + host;
    }
    addExtension(cert.get(), cert_.get(), NID_basic_constraints, "critical,CA:FALSE");
    addExtension(cert.get(), cert_.get(), NID_key_usage, "critical,digitalSignature");
    addExtension(cert.get(), cert_.get(), NID_ext_key_usage, "serverAuth");
    addExtension(cert.get(), cert_.get(), NID_subject_key_identifier, "hash");
    addExtension(cert.get(), cert_.get(), NID_authority_key_identifier, "keyid:always");
    if (!names.empty()) addExtension(cert.get(), cert_.get(), NID_subject_alt_name, names);
    // Signed with the authority's key, not the leaf's own, which is what links the leaf to the
    // root.
    check(X509_sign(cert.get(), key_.get(), EVP_sha256()) > 0, "leaf not signed");
    return {pemOf(cert.get()), pemOf(key.get())};
}

}  // namespace kvtest
