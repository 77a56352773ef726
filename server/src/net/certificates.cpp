/*
 * Creates a self-signed local CA and a localhost server certificate signed by it, and stores both
 * with their keys as PEM files. EnsureCertificates drives it: if the needed files exist it does
 * nothing, otherwise it makes two keys, then the CA, then the server certificate, since the latter
 * needs the CA's name and key. OpenSSL objects are held in smart pointers, so an early error
 * return frees them.
 */
#include "net/certificates.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509v3.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <memory>

namespace wordgame::server {

namespace {
struct KeyFree { void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); } };
struct CertFree { void operator()(X509* c) const { X509_free(c); } };
struct FileClose { void operator()(FILE* f) const { std::fclose(f); } };
using KeyPtr = std::unique_ptr<EVP_PKEY, KeyFree>;
using CertPtr = std::unique_ptr<X509, CertFree>;

KeyPtr NewKey() { return KeyPtr(EVP_EC_gen("P-256")); }

// OpenSSL parses the extension from its text form. The context supplies the issuer and subject
// certificates, which values such as "hash" and "keyid:always" are computed from.
bool AddExtension(X509* cert, X509* issuer, int nid, const char* value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
  X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
  if (!ext) return false;
  bool ok = X509_add_ext(cert, ext, -1) == 1;
  // X509_add_ext stores a copy, so this one is freed whether or not adding worked.
  X509_EXTENSION_free(ext);
  return ok;
}

// A null issuer means a self-signed CA; otherwise issuer and issuer_key must belong together.
// Returns null on failure.
CertPtr NewCertificate(EVP_PKEY* key, const char* common_name, X509* issuer, EVP_PKEY* issuer_key, int days) {
  CertPtr cert(X509_new());
  if (!cert) return nullptr;
  // The version field counts from zero: 2 means X.509 v3, which extensions require.
  X509_set_version(cert.get(), 2);
  unsigned char serial[16];
  RAND_bytes(serial, sizeof serial);
  // With the top bit clear the serial fits in 16 bytes; a set bit would need a leading zero byte
  // to stay positive.
  serial[0] &= 0x7F;
  BIGNUM* bn = BN_bin2bn(serial, sizeof serial, nullptr);
  BN_to_ASN1_INTEGER(bn, X509_get_serialNumber(cert.get()));
  BN_free(bn);
  // Starting an hour in the past lets a client whose clock runs slightly behind accept a new
  // certificate.
  X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert.get()), 60L * 60 * 24 * days);
  X509_set_pubkey(cert.get(), key);
  X509_NAME* name = X509_get_subject_name(cert.get());
  X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("wordgame local"), -1, -1, 0);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(common_name), -1, -1, 0);
  X509* signer = issuer ? issuer : cert.get();
  X509_set_issuer_name(cert.get(), X509_get_subject_name(signer));
  bool is_ca = issuer == nullptr;
  // The key identifier is a hash of the public key, so the key must be set before this. The CA's
  // identifier in turn feeds the server certificate's authority identifier, so the CA has to be
  // complete first. pathlen:0 lets the CA sign end certificates but no further CAs.
  bool ok = is_ca ? AddExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:TRUE,pathlen:0") &&
                        AddExtension(cert.get(), signer, NID_key_usage, "critical,keyCertSign,cRLSign") &&
                        AddExtension(cert.get(), signer, NID_subject_key_identifier, "hash")
                  : AddExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:FALSE") &&
                        AddExtension(cert.get(), signer, NID_key_usage, "critical,digitalSignature,keyEncipherment") &&
                        AddExtension(cert.get(), signer, NID_ext_key_usage, "serverAuth") &&
                        AddExtension(cert.get(), signer, NID_subject_alt_name,
                                     "DNS:localhost,IP:127.0.0.1,IP:::1") &&
                        AddExtension(cert.get(), signer, NID_authority_key_identifier, "keyid:always");
  if (!ok) return nullptr;
  // Signing comes last because the signature covers every field and extension set above.
  if (X509_sign(cert.get(), issuer_key ? issuer_key : key, EVP_sha256()) == 0) return nullptr;
  return cert;
}

bool WriteFile(const std::string& path, bool secret, auto write) {
  std::unique_ptr<FILE, FileClose> file(std::fopen(path.c_str(), "wb"));
  if (!file) return false;
  // The mode is narrowed to the owner before write puts any key bytes into the file.
  if (secret) ::chmod(path.c_str(), 0600);
  return write(file.get());
}

bool WriteKey(const std::string& path, EVP_PKEY* key) {
  return WriteFile(path, true, [&](FILE* f) {
    // The null cipher means plain PEM, so reading the key back takes no passphrase.
    return PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
  });
}
}  // namespace

CertificatePaths CertificatesIn(const std::string& dir) {
  return {dir + "/ca.pem", dir + "/ca-key.pem", dir + "/server.pem", dir + "/server-key.pem"};
}

Result<void> EnsureCertificates(const std::string& dir) {
  auto paths = CertificatesIn(dir);
  namespace fs = std::filesystem;
  // The CA key is not checked, as it is not needed once the server certificate is signed. If one
  // of these three is missing, all four files are replaced, and clients must then trust the new
  // ca.pem.
  if (fs::exists(paths.ca_cert) && fs::exists(paths.server_chain) && fs::exists(paths.server_key)) return {};
  KeyPtr ca_key = NewKey(), server_key = NewKey();
  if (!ca_key || !server_key) return Error{"cannot generate keys"};
  CertPtr ca = NewCertificate(ca_key.get(), "wordgame local CA", nullptr, nullptr, 3650);
  if (!ca) return Error{"cannot make the CA certificate"};
  CertPtr server = NewCertificate(server_key.get(), "localhost", ca.get(), ca_key.get(), 825);
  if (!server) return Error{"cannot make the server certificate"};
  // The chain is written last: on a first start, a failure before it leaves it missing, so the
  // next call begins again.
  bool written =
      WriteKey(paths.ca_key, ca_key.get()) && WriteKey(paths.server_key, server_key.get()) &&
      WriteFile(paths.ca_cert, false, [&](FILE* f) { return PEM_write_X509(f, ca.get()) == 1; }) &&
      WriteFile(paths.server_chain, false, [&](FILE* f) {
        // TLS expects the server's own certificate first, followed by its issuer.
        return PEM_write_X509(f, server.get()) == 1 && PEM_write_X509(f, ca.get()) == 1;
      });
  if (!written) return Error{"cannot write certificates into " + dir};
  return {};
}

}  // namespace wordgame::server
