#pragma once
// A throw-away certificate authority and a server certificate it signs, made in memory for one
// test run. The server certificate names 127.0.0.1, ::1 and "localhost" unless told otherwise.
#include <filesystem>
#include <string>

namespace wordgame::testing {

struct TestPki {
  std::string caCertPem;
  std::string serverCertPem;
  std::string serverKeyPem;
};

inline constexpr const char* kLoopbackNames = "IP:127.0.0.1,IP:::1,DNS:localhost";

// `serverNames`: the server certificate's subjectAltName entries, in OpenSSL's notation.
TestPki makeTestPki(const std::string& caName = "wordgame test CA",
                    const std::string& serverNames = kLoopbackNames);

// Writes `text` to `file` (creating directories); returns the path.
std::filesystem::path writeTextFile(const std::filesystem::path& file, const std::string& text);

// What a client test trusts: the test PKI, an unrelated CA, and both CA certificates written to a
// private temporary folder that goes with this object.
struct TestTrustFiles {
  explicit TestTrustFiles(const std::string& folderTag);
  ~TestTrustFiles();
  TestTrustFiles(const TestTrustFiles&) = delete;
  TestTrustFiles& operator=(const TestTrustFiles&) = delete;

  // Writes another CA file into the folder; returns its path.
  std::string addCa(const std::string& fileName, const std::string& pem) const;
  std::string trustedCa() const { return (dir / "ca.pem").string(); }
  std::string otherCa() const { return (dir / "other-ca.pem").string(); }

  TestPki pki;
  TestPki otherPki;
  std::filesystem::path dir;
};

}  // namespace wordgame::testing
