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

}  // namespace wordgame::testing
