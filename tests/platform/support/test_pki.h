#pragma once
// A throw-away certificate authority and a server certificate it signs, for 127.0.0.1, ::1 and
// "localhost", made in memory for one test run.
#include <filesystem>
#include <string>

namespace wordgame::testing {

struct TestPki {
  std::string caCertPem;
  std::string serverCertPem;
  std::string serverKeyPem;
};

TestPki makeTestPki(const std::string& caName = "wordgame test CA");

// Writes `text` to `file` (creating directories); returns the path.
std::filesystem::path writeTextFile(const std::filesystem::path& file, const std::string& text);

}  // namespace wordgame::testing
