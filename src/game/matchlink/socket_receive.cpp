// SocketHandler's inbound side, on the receive thread: every frame decoded into the match state.
// A handler reads what it needs first and raises its flag last, so an event that fails part way
// raises nothing; what it stored before the failure stays stored.
#include <algorithm>
#include <span>

#include "common/utf8.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "game/matchlink/event_body.h"
#include "game/matchlink/hard_mode_refusal.h"
#include "game/matchlink/socket_handler.h"
#include "game/matchlink/upper_case.h"
#include "platform/date_time.h"
#include "platform/json_read.h"

namespace wordgame {
namespace {

// A member that the event reads unconditionally: missing or not of the expected shape fails.
Result<const Json*> member(const Json& object, std::string_view key) {
  if (!object.is_object()) return fail("expected an object holding \"" + std::string(key) + "\"");
  auto it = object.find(key);
  if (it == object.end()) return fail("no \"" + std::string(key) + "\"");
  return &*it;
}

// Every entry of a list of codes, as 32-bit integers.
Result<RowMarks> codes(const EventFields& body, std::string_view key) {
  const EventFields::List list = body.list(key);
  if (!list.present) return fail("no \"" + std::string(key) + "\"");
  if (!list.isList) return fail("\"" + std::string(key) + "\" is not a list");
  RowMarks out;
  out.reserve(list.entries.size());
  for (const Json& entry : list.entries) {
    auto code = int32FromValue(entry);
    if (!code.ok()) return fail("\"" + std::string(key) + "\": " + code.error().message);
    out.push_back(code.value());
  }
  return out;
}

Result<bool> readBool(const EventFields& body, std::string_view key) {
  return readFound(body.member(key), key, boolFromValue);
}
Result<std::int32_t> readInt32(const EventFields& body, std::string_view key) {
  return readFound(body.member(key), key, int32FromValue);
}
Result<std::string> readText(const EventFields& body, std::string_view key) {
  return readFound(body.member(key), key, textFromValue);
}
bool hasField(const EventFields& body, std::string_view key) { return body.member(key) != nullptr; }

// Every code of `row` read as text is "2" (an empty row counts as all "2").
bool allCorrect(std::span<const Json> row) {
  return std::all_of(row.begin(), row.end(), [](const Json& entry) {
    auto text = textFromValue(entry);
    return text.ok() && text.value() == "2";
  });
}

// Appends the rows of a match record's "matrix" (entries 0 to 4 of each row, as integers) one
// by one; a short or unreadable row stops there, the rows before it kept.
Result<void> appendMatrix(const Json& matrix, SharedValue<std::vector<RowMarks>>& rows) {
  if (!matrix.is_array()) return fail("\"matrix\" is not a list");
  for (const Json& row : matrix) {
    if (!row.is_array() || row.size() < 5) return fail("a \"matrix\" row has fewer than five codes");
    RowMarks out;
    out.reserve(5);
    for (std::size_t i = 0; i < 5; ++i) {
      auto code = int32FromValue(row[i]);
      if (!code.ok()) return fail("\"matrix\": " + code.error().message);
      out.push_back(code.value());
    }
    rows.update([&](std::vector<RowMarks>& all) { all.push_back(std::move(out)); });
  }
  return {};
}

void raise(std::atomic<bool>& flag) { flag.store(true, std::memory_order_release); }

}  // namespace

// A large frame is logged as a bounded prefix with its length: the link waits while the line is
// written, and a whole megabyte in the log tells no more than its start.
void SocketHandler::HandleReceivedMessage(const std::string& text) {
  std::string_view shown(text);
  while (!shown.empty() && shown.back() == '\0') shown.remove_suffix(1);
  if (shown.size() <= kLoggedFrameBytes) {
    engine().log().line(shown);
  } else {
    const std::size_t cut = utf8::sequenceStart(shown, kLoggedFrameBytes);
    engine().log().line(std::string(shown.substr(0, cut)) + "... (" + std::to_string(shown.size()) + " bytes)");
  }
  Receive(text);
  // The flags are taken by the dispatcher's lateUpdate: a window asleep at rest runs a frame.
  engine().wake();
}

void SocketHandler::Receive(std::string_view message) {
  const LinkFrame frame = serializer.FromWireText(message);
  if (frame.Command == "CONNECTED") {
    onConnected(frame);
    return;
  }
  if (frame.Command == "ERROR") {
    onStompError(frame);
    return;
  }
  if (frame.Command != "MESSAGE") return;  // RECEIPT, heart-beats: nothing to do
  auto handled = onMessage(frame);
  if (!handled.ok()) engine().log().line("Error! " + handled.error().message);
}

// The subscriptions of every opening, with new ids. The second one's failure ends the handling,
// as a command's would; the first and third are only logged (by send).
void SocketHandler::onConnected(const LinkFrame& frame) {
  const std::string user(frame.header("user-name"));
  username.set(user);
  sessionOpen_.store(true);
  opens_.fetch_add(1);
  (void)subscribe("/user/" + user + "/queue/match", RECEIPT1);
  if (!subscribe("/queue/match", RECEIPT1).ok()) return;
  (void)subscribe("/user/" + user + "/queue/error", ErrorReceipt);
}

// An ERROR before CONNECTED refuses the session: the socket would stay open and answer pings
// with nothing subscribed, so it is closed and the connectivity watch connects again after its
// back-off. An ERROR inside a session is only logged; if the server closes after it, the usual
// reconnection follows. The message is logged with the token's value left out.
void SocketHandler::onStompError(const LinkFrame& frame) {
  const std::size_t query = url_.find("access_token=");
  const std::string token = query == std::string::npos ? std::string() : url_.substr(query + 13);
  const std::string message = redact(std::string(frame.header("message")), {token});
  if (sessionOpen_.load()) {
    engine().log().line("socket: ERROR from the server: " + message);
    return;
  }
  engine().log().line("Error! the server refused the STOMP session: " + message + "; closing the connection");
  if (WebSocketClient* client = link_.load()) client->close();
}

Result<void> SocketHandler::onMessage(const LinkFrame& frame) {
  // The events of a match in play are read without a tree; whatever that reader leaves (the
  // match record, hints, the error queue, any body it cannot judge) is parsed as a tree, which
  // also gives every refusal of malformed or too deeply nested text.
  using Handler = Result<void> (SocketHandler::*)(const EventFields&);
  static constexpr std::pair<std::string_view, Handler> kFlatEvents[] = {
      {"submitted", &SocketHandler::onSubmitted}, {"validated", &SocketHandler::onValidated},
      {"draw", &SocketHandler::onDraw},           {"victory", &SocketHandler::onVictory},
      {"defeat", &SocketHandler::onDefeat},       {"started", &SocketHandler::onStarted},
      {"canceled", &SocketHandler::onCanceled},
  };
  auto handlerOf = [](std::string_view name) -> Handler {
    for (const auto& [eventName, handler] : kFlatEvents) {
      if (name == eventName) return handler;
    }
    return nullptr;
  };
  EventBody flat;
  if (flat.read(frame.Body)) {
    if (const Handler handler = handlerOf(flat.eventName())) return (this->*handler)(flat);
  }

  auto parsed = parseJson(frame.Body);
  if (!parsed.ok()) return fail("message body is not JSON: " + parsed.error().message);
  const Json& body = parsed.value();
  if (!body.is_object()) return fail("message body is not a JSON object");
  auto event = body.find("event");
  if (event == body.end()) return onErrorQueue(frame, body);
  auto name = textFromValue(*event);
  if (!name.ok()) return fail("\"event\": " + name.error().message);

  if (const Handler handler = handlerOf(name.value())) return (this->*handler)(TreeEventFields(body));
  if (name.value() == "provideMatch") return onProvideMatch(body);
  if (name.value() == "hinted") return onHinted(body);
  return {};  // an event this client does not know
}

Result<void> SocketHandler::onErrorQueue(const LinkFrame& frame, const Json& body) {
  if (frame.header("subscription") != ErrorReceipt.get()) return {};
  WORDGAME_TRY_VALUE(entity, readText(body, "entity"));
  if (entity == "room" || entity == "match") {
    WORDGAME_TRY_VALUE(type, readText(body, "type"));
    if (entity == "room" && (type == "notready" || type == "full")) return {};
    if (entity == "match" && type == "wrong_word") {
      raise(wrong_wordFlag);
      return {};
    }
    if (entity == "match" && type == "hard_mode") {
      WORDGAME_TRY_VALUE(refusal, readHardModeRefusal(body));
      HardModeRefused.set(refusal);
      raise(HardModeFlag);
      return {};
    }
  }
  if (entity == "daily") {
    WORDGAME_TRY_VALUE(type, readText(body, "type"));
    if (type == "played") {
      raise(DailyPlayedFlag);
      return {};
    }
  }
  // The panel belongs to the main thread: update() opens it on the next frame.
  raise(generalErrorRequested_);
  return {};
}

Result<void> SocketHandler::onStarted(const EventFields&) {
  engine().log().line("Started");
  raise(StartedFlag);
  return fetch();
}

Result<void> SocketHandler::onCanceled(const EventFields&) {
  raise(CanceledFlag);
  return {};
}

Result<void> SocketHandler::onProvideMatch(const Json& body) {
  WORDGAME_TRY_VALUE(match, member(body, "match"));
  WORDGAME_TRY_VALUE(created, readDateTime(*match, "createdDate"));
  StartTime.set(created);
  engine().log().line("Match created at " + formatIsoDateTimeUtc(created));
  WORDGAME_TRY_VALUE(players, member(*match, "players"));
  if (!players->is_array()) return fail("\"players\" is not a list");
  const std::string self = username.get();
  for (const Json& entry : *players) {
    WORDGAME_TRY_VALUE(user, member(entry, "user"));
    const Json& who = *user;
    WORDGAME_TRY_VALUE(id, readText(who, "id"));
    const bool rival = id != self;
    if (rival) {
      auto stored = storeRival(who, id);
      if (!stored.ok()) return stored;
    }
    auto& rows = rival ? RivalPlayerRows : OwnPlayerRows;
    rows.set({});
    if (!entry.contains("matrix")) continue;
    auto filled = appendMatrix(entry["matrix"], rows);
    if (!filled.ok()) return filled;
    raise(rival ? LoadRivalMatrix : LoadOwnMatrix);
  }
  return {};
}

// The rival's profile, each field stored as it is read, so a bad one stops with the earlier ones
// kept. "avatar" is optional: without it the previous avatar stays.
Result<void> SocketHandler::storeRival(const Json& user, const std::string& id) {
  OtherPlayer.update([&](OtherPlayerInfo& other) { other.Id = id; });
  const std::pair<std::string_view, std::string OtherPlayerInfo::*> texts[] = {
      {"name", &OtherPlayerInfo::Displayname}, {"tag", &OtherPlayerInfo::FriendCode}};
  // Plain loops over the pairs: a lambda may not capture a structured binding in every compiler.
  for (const auto& entry : texts) {
    const auto field = entry.second;
    WORDGAME_TRY_VALUE(value, readText(user, entry.first));
    OtherPlayer.update([&](OtherPlayerInfo& other) { other.*field = value; });
  }
  const std::pair<std::string_view, std::int32_t OtherPlayerInfo::*> numbers[] = {
      {"level", &OtherPlayerInfo::level}, {"loss", &OtherPlayerInfo::loss}, {"win", &OtherPlayerInfo::win}};
  for (const auto& entry : numbers) {
    const auto field = entry.second;
    WORDGAME_TRY_VALUE(value, readInt32(user, entry.first));
    OtherPlayer.update([&](OtherPlayerInfo& other) { other.*field = value; });
  }
  if (!hasField(user, "avatar")) return {};
  WORDGAME_TRY_VALUE(avatar, readInt32(user, "avatar"));
  OtherPlayer.update([&](OtherPlayerInfo& other) { other.Avatar = avatar; });
  return {};
}

Result<void> SocketHandler::onSubmitted(const EventFields& body) {
  WORDGAME_TRY_VALUE(me, readBool(body, "me"));
  WORDGAME_TRY_VALUE(row, codes(body, "entity"));
  if (!me) {
    RivalResult.set(row);
    RivalPlayerRows.update([&](std::vector<RowMarks>& rows) { rows.push_back(row); });
    raise(RivalsubmittedFlag);
    return {};
  }
  OwnResult.set(row);
  OwnPlayerRows.update([&](std::vector<RowMarks>& rows) { rows.push_back(row); });
  raise(OwnsubmittedFlag);
  if (hasField(body, "answer")) {
    WORDGAME_TRY_VALUE(answer, readText(body, "answer"));
    AnswerWord.set(upperCased(answer));
    raise(NoMoreTry);
  }
  if (hasField(body, "done")) {
    WORDGAME_TRY_VALUE(done, readBool(body, "done"));
    if (done) {
      AnswerWord.set(Answertemp.get());
      Done.store(true);  // before the flag: the main thread may read it as soon as it sees findword
      raise(findword);
    }
  }
  return {};
}

Result<void> SocketHandler::onValidated(const EventFields& body) {
  WORDGAME_TRY_VALUE(row, codes(body, "entity"));
  const bool won = allCorrect(body.list("entity").entries);
  OwnResult.set(row);
  const std::size_t count = OwnPlayerRows.update([&](std::vector<RowMarks>& rows) {
    rows.push_back(row);
    return rows.size();
  });
  raise(OwnsubmittedFlag);
  if (won) {
    raise(winafterloss);
  } else if (count >= 10) {
    raise(NoMoreTryLose);
  }
  return {};
}

// The three outcomes: one for another match raises only its notification; one for the current
// match stores the answer (and, for a win, the level figures) and then raises its flag.
Result<void> SocketHandler::onOutcome(const EventFields& body, Outcome outcome) {
  WORDGAME_TRY_VALUE(current, readBool(body, "current"));
  if (!current) {
    raise(*outcome.elsewhere);
    return {};
  }
  WORDGAME_TRY_VALUE(answer, readText(body, "answer"));
  AnswerWord.set(upperCased(answer));
  if (outcome.withFigures) {
    // Stored one by one, so a bad figure stops with the earlier ones kept.
    const std::pair<std::string_view, std::atomic<std::int32_t>*> figures[] = {
        {"lvl1", &CurrentLevel}, {"lvl2", &NextLevel}, {"xp1", &CurrentXp}, {"xp2", &NextXp}};
    for (const auto& [key, field] : figures) {
      WORDGAME_TRY_VALUE(value, readInt32(body, key));
      field->store(value);
    }
  }
  raise(*outcome.current);
  return {};
}

Result<void> SocketHandler::onDraw(const EventFields& body) { return onOutcome(body, {&Draw, &NotifDraw, false}); }
Result<void> SocketHandler::onVictory(const EventFields& body) { return onOutcome(body, {&Win, &NotifWin, true}); }
Result<void> SocketHandler::onDefeat(const EventFields& body) { return onOutcome(body, {&Lose, &NotifLose, false}); }

Result<void> SocketHandler::onHinted(const Json& body) {
  HintCorrectWord.set({});
  HintCorrectWordIndex.store(-1);
  HintIncludedWords.set({});
  HintWrongWords.set({});
  WORDGAME_TRY_VALUE(hint, member(body, "hint"));
  const Json& list = *hint;
  if (!list.is_array() || list.empty()) return fail("\"hint\" is not a list with a kind");
  auto kind = textFromValue(list[0]);
  if (!kind.ok()) return fail("\"hint\"[0]: " + kind.error().message);
  if (kind.value() == "2") {
    if (list.size() < 2) return fail("\"hint\" of kind 2 has no letter");
    auto letter = textFromValue(list[1]);
    if (!letter.ok()) return fail("\"hint\"[1]: " + letter.error().message);
    HintCorrectWord.set(upperCased(letter.value()));
    if (list.size() < 3) return fail("\"hint\" of kind 2 has no place");
    auto place = int32FromValue(list[2]);
    if (!place.ok()) return fail("\"hint\"[2]: " + place.error().message);
    HintCorrectWordIndex.store(place.value());
    raise(HintCorrectFlag);
    return {};
  }
  if (kind.value() != "1" && kind.value() != "0") return {};
  // The kind itself leads the list; it matches no key, so the board passes over it.
  std::vector<std::string> letters;
  letters.reserve(list.size());
  for (const Json& entry : list) {
    auto text = textFromValue(entry);
    if (!text.ok()) return fail("\"hint\": " + text.error().message);
    letters.push_back(upperCased(text.value()));
  }
  const bool included = kind.value() == "1";
  (included ? HintIncludedWords : HintWrongWords).set(std::move(letters));
  raise(included ? HintIncludedFlag : HintWrongFlag);
  return {};
}

}  // namespace wordgame
