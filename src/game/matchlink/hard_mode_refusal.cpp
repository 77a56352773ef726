/*
 * Checks the letter first and then the optional place, returning the first failure instead of a
 * partly filled refusal.
 */
#include "game/matchlink/hard_mode_refusal.h"

#include "common/utf8.h"
#include "platform/json_read.h"

namespace wordgame {

Result<HardModeRefusal> readHardModeRefusal(const Json& body) {
  WORDGAME_TRY_VALUE(letter, readText(body, "letter"));
  const auto decoded = utf8::decode(letter);
  if (!decoded || decoded->size() != 1)
    return fail("field \"letter\": not one letter");
  // The place stays -1 when the field is absent or null, so 0 still means a real place.
  HardModeRefusal refusal{letter, -1};
  if (!hasField(body, "place") || body["place"].is_null()) return refusal;
  WORDGAME_TRY_VALUE(place, readInt32(body, "place"));
  if (place < 0 || place > 4) return fail("field \"place\": outside 0..4");
  refusal.place = place;
  return refusal;
}

}  // namespace wordgame
