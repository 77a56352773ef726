// What a network body looks like in the log: secrets masked by member whatever the escapes,
// known secrets masked before the cut, the cut on a character boundary.
#include "platform/loggable_body.h"

#include <gtest/gtest.h>

#include "engine/log.h"

namespace wordgame {
namespace {

TEST(LoggableBody, MasksSecretsAndAddressesWhereverTheBodyPutsThem) {
  Log log(LogOptions{false});
  log.addSecret("known-SECRET-value");
  struct Case {
    const char* name;
    std::string body;
    std::string hidden;  // must not appear
    std::string shown;   // must appear
  };
  const Case cases[] = {
      {"sign-in code in an array", R"({"list":[{"AuthCode":"4/0Ab-code"}]})", "0Ab-code",
       R"({"list":[{"AuthCode":"***"}]})"},
      {"not JSON: the written member is masked to its quote",
       R"({"id_token":"abc\"def-tail", "x":)", "def-tail", R"("id_token":"***")"},
      {"not JSON: a known secret", "token is known-SECRET-value, not JSON", "SECRET", "token is ***"},
      {"account recovery code", R"({"code":"4821093377125560"})", "4821093377125560", R"({"code":"***"})"},
      {"address", R"({"email":"someone@example.test","name":"n"})", "someone",
       R"({"email":"s***@example.test","name":"n"})"},
  };
  for (const Case& c : cases) {
    const std::string logged = loggableBody(c.body, 2000, log);
    EXPECT_EQ(logged.find(c.hidden), std::string::npos) << c.name << ": " << logged;
    EXPECT_NE(logged.find(c.shown), std::string::npos) << c.name << ": " << logged;
  }
}

TEST(LoggableBody, CutsAfterMaskingAndOnACharacterBoundary) {
  Log log(LogOptions{false});
  const std::string secret = "S3CRET-" + std::string(40, 'k');
  log.addSecret(secret);
  // The cut falls inside the secret: masked first, nothing of it is left.
  const std::string cut = loggableBody(std::string(10, 'x') + secret, 20, log);
  EXPECT_EQ(cut, std::string(10, 'x') + "***");

  // Two-byte letters: a cut at an odd byte count keeps whole letters only.
  const std::string persian = loggableBody("\"سلامسلام\"", 6, log);
  EXPECT_TRUE(persian.ends_with("..."));
  EXPECT_EQ(persian.substr(0, persian.size() - 3), "\"سل");  // the quote and two whole letters
}

}  // namespace
}  // namespace wordgame
