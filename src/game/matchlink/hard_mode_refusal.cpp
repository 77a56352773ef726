#include "game/matchlink/hard_mode_refusal.h"

#include "common/utf8.h"
#include "platform/json_read.h"

namespace wordgame {

Result<HardModeRefusal> readHardModeRefusal(const Json& body) {
  auto letter = readText(body, "letter");
  if (!letter.ok()) return letter.error();
  const auto decoded = utf8::decode(letter.value());
  if (!decoded || decoded->size() != 1)
    return fail("field \"letter\": not one letter");
  HardModeRefusal refusal{letter.value(), -1};
  if (!hasField(body, "place") || body["place"].is_null()) return refusal;
  auto place = readInt32(body, "place");
  if (!place.ok()) return place.error();
  if (place.value() < 0 || place.value() > 4) return fail("field \"place\": outside 0..4");
  refusal.place = place.value();
  return refusal;
}

}  // namespace wordgame
