/*
 * Makes a self-signed X.509 certificate with a fresh P-256 key and returns both as PEM text.
 * MakeDevCertificate fills in the fields, attaches the extensions, signs with the certificate's
 * own key and then serialises both objects through a memory BIO. The order matters: the key
 * identifier is computed from the public key already set, and the signature covers all that was
 * set before it. Unique pointers own the certificate and key, so an early return frees them.
 */
#include "devservice/dev_certificate.h"

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <arpa/inet.h>

#include <memory>

namespace sg::devservice {

namespace {

// The free function must return void to fit, which is why BIO_free_all is used below and not
// BIO_free, which returns int.
template <class T, void (*Free)(T*)> struct Deleter {
    void operator()(T* p) const { Free(p); }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY, EVP_PKEY_free>>;
using CertPtr = std::unique_ptr<X509, Deleter<X509, X509_free>>;
using BioPtr = std::unique_ptr<BIO, Deleter<BIO, BIO_free_all>>;

// The certificate is passed as both issuer and subject because it signs itself; "hash" reads the
// public key from that subject. X509_add_ext stores a copy, so the local extension is freed
// whether or not adding worked.
bool AddExtension(X509* cert, int nid, const std::string& value)
{
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, cert, cert, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value.c_str());
    if (!extension) return false;
    const bool ok = X509_add_ext(cert, extension, -1) == 1;
    X509_EXTENSION_free(extension);
    return ok;
}

std::string AltNames(const std::vector<std::string>& hosts)
{
    std::string names;
    for (const std::string& host : hosts) {
        in_addr address{};
        if (!names.empty()) names += ",";
        names += (inet_pton(AF_INET, host.c_str(), &address) == 1 ? "IP:" : "DNS:") + host;
    }
    return names;
}

std::optional<std::string> Pem(bool (*write)(BIO*, void*), void* what)
{
    BioPtr bio(BIO_new(BIO_s_mem()));
    if (!bio || !write(bio.get(), what)) return std::nullopt;
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio.get(), &data);
    return std::string(data, std::size_t(size));
}

} // namespace

std::optional<DevCertificate> MakeDevCertificate(const std::vector<std::string>& hosts, int days)
{
    KeyPtr key(EVP_EC_gen("P-256"));
    CertPtr cert(X509_new());
    if (!key || !cert || hosts.empty()) return std::nullopt;

    unsigned char serial[16];
    if (RAND_bytes(serial, sizeof serial) != 1) return std::nullopt;
    serial[0] &= 0x7F; // a positive serial number
    BIGNUM* number = BN_bin2bn(serial, sizeof serial, nullptr);
    const bool serialSet = number && BN_to_ASN1_INTEGER(number, X509_get_serialNumber(cert.get()));
    BN_free(number);
    if (!serialSet) return std::nullopt;

    // Versions count from zero: 2 means X.509 v3, which extensions need.
    X509_set_version(cert.get(), 2);
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), long(days) * 24 * 3600);
    X509_set_pubkey(cert.get(), key.get());
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("Street Garage development service"), -1, -1, 0);
    // Copies the subject name, so it must follow the CN entry; otherwise issuer and subject would
    // differ.
    X509_set_issuer_name(cert.get(), name);
    if (!AddExtension(cert.get(), NID_basic_constraints, "critical,CA:TRUE") ||
        !AddExtension(cert.get(), NID_key_usage, "critical,digitalSignature,keyCertSign") ||
        !AddExtension(cert.get(), NID_ext_key_usage, "serverAuth") ||
        !AddExtension(cert.get(), NID_subject_key_identifier, "hash") ||
        !AddExtension(cert.get(), NID_subject_alt_name, AltNames(hosts)))
        return std::nullopt;
    if (X509_sign(cert.get(), key.get(), EVP_sha256()) == 0) return std::nullopt;

    auto certificate = Pem([](BIO* b, void* c) { return PEM_write_bio_X509(b, static_cast<X509*>(c)) == 1; }, cert.get());
    auto privateKey = Pem(
        [](BIO* b, void* k) {
            return PEM_write_bio_PrivateKey(b, static_cast<EVP_PKEY*>(k), nullptr, nullptr, 0, nullptr, nullptr) == 1;
        },
        key.get());
    if (!certificate || !privateKey) return std::nullopt;
    return DevCertificate{*certificate, *privateKey};
}

} // namespace sg::devservice
