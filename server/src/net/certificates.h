// The local certificate authority and the server certificate, made with the OpenSSL API on the
// first start and reused afterwards. The client trusts DIR/ca.pem.
#pragma once

#include <string>

#include "common/result.h"

namespace wordgame::server {

struct CertificatePaths {
  std::string ca_cert;
  std::string ca_key;
  std::string server_chain;  // server certificate followed by the CA certificate
  std::string server_key;
};

CertificatePaths CertificatesIn(const std::string& data_dir);
// Creates the four files when ca.pem or the server files are missing.
Result<void> EnsureCertificates(const std::string& data_dir);

}  // namespace wordgame::server
