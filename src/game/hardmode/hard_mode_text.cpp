/*
 * Words the refusal and the setting's label in Persian, and reads the preference out of the
 * server's JSON.
 */
#include "game/hardmode/hard_mode_text.h"

#include "game/matchscreens/share_text.h"
#include "platform/json_read.h"

namespace wordgame::hardmode {

std::string refusalNotice(const HardModeRefusal& refusal) {
  const std::string letter = "«" + refusal.letter + "»";
  // Places are zero-based, and negative when there is none to name: 1 is shown as ۲, -1 gives the
  // other sentence.
  if (refusal.place >= 0)
    return "حالت سخت: " + letter + " باید در خانهٔ " + matchscreens::persianDigits(refusal.place + 1) + " بماند";
  return "حالت سخت: حدس باید " + letter + " را داشته باشد";
}

std::string settingLabel(Setting setting) {
  switch (setting) {
    case Setting::On: return "حالت سخت: روشن";
    case Setting::Off: return "حالت سخت: خاموش";
    case Setting::Unknown: break;
  }
  return "حالت سخت: …";
}

Result<bool> parseHardModePreference(const Json& body) {
  if (!body.is_object()) return fail("the preferences are not an object");
  WORDGAME_TRY_VALUE(on, readBool(body, "hardMode"));
  return on;
}

}  // namespace wordgame::hardmode
