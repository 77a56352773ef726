// Server side: what the REST endpoints decode from a request — the JSON body, integer members
// (number or decimal text), form/query values and their percent-decoding.
#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "net/rest_api.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace wordgame::server;
  const std::string text(wordgame::fuzz::asText(data, size));

  HttpRequest request{http::verb::post, "/fuzz", 11};
  request.body() = text;
  if (auto body = JsonBody(request)) {
    (void)IntegerField(*body);
    if (body->is_object()) {
      for (const auto& [key, value] : body->items()) (void)IntegerField(value);
    }
  }
  (void)IntegerField(nlohmann::json(text));

  // Percent-decoding never grows the text.
  FUZZ_CHECK(PercentDecode(text).size() <= text.size());
  for (const char* key : {"identity", "id", "", "a"}) {
    const std::string value = QueryValue(text, key);
    FUZZ_CHECK(value.size() <= text.size());
  }
  return 0;
}
