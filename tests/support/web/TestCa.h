#pragma once

#include <memory>
#include <string>
#include <vector>

#include <openssl/evp.h>
#include <openssl/x509.h>

namespace kvtest {

// A throwaway certificate authority made in memory, for TLS peers on the loopback interface.
class TestCa {
  public:
    // A server certificate and its private key, both PEM.
    struct Leaf {
        std::string certPem;
        std::string keyPem;
    };

    // The authority of the test program, made on first use, with its leaf for 127.0.0.1 and
    // localhost; the HTTP clients of the program trust it from then on.
    static const TestCa& shared();

    explicit TestCa(const std::string& name);

    const std::string& certPem() const { return certPem_; }
    // A leaf for these hosts: IP addresses as such, other names as DNS names.
    Leaf issue(const std::vector<std::string>& hosts) const;
    // Its leaf for 127.0.0.1 and localhost.
    const Leaf& loopbackLeaf() const { return loopback_; }

  private:
    struct KeyFree {
        void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
    };
    struct CertFree {
        void operator()(X509* cert) const { X509_free(cert); }
    };

    std::unique_ptr<EVP_PKEY, KeyFree> key_;
    std::unique_ptr<X509, CertFree> cert_;
    std::string certPem_;
    Leaf loopback_;
};

}  // namespace kvtest
