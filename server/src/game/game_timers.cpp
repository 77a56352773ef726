// Everything that happens because time passed: a bot takes the seat of a rival who did not come,
// bots guess at their pace, the clock ends matches, finished matches are let go, and a new week
// pays the last week's prizes.
#include <algorithm>

#include "core/time_text.h"
#include "game/bot_player.h"
#include "game/game_service.h"
#include "game/rules.h"

namespace wordgame::server {

namespace {
// FreeBot picks a name by the number of bots that exist, modulo the eight here, so names repeat
// from the ninth bot on.
constexpr const char* kBotNames[] = {"آرش", "نیلوفر", "کاوه", "مهسا", "بهرام", "شیرین", "سیاوش", "ترانه"};
}  // namespace

void GameService::Tick() {
  std::lock_guard lock(ticking_);
  // One reading of the clock serves all three steps, so they agree on what is due.
  TimePoint now = d_.clock.Now();
  BotArrivals(now);
  DueMatches(now);
  WeeklyPrizes(now);
}

TimePoint GameService::NextBotMove(TimePoint from) {
  double pace = d_.settings.Number("bot.pace.seconds");
  // A negative setting counts as zero. With a pace of 10 seconds the next move falls 6 to 14
  // seconds after `from`.
  if (pace < 0) pace = 0;
  // Some rows take a person longer than others.
  return from + ToDuration(pace * d_.random.Between(0.6, 1.4));
}

std::vector<GameService::MatchPtr> GameService::AllMatches() const {
  // Copies the pointers under the registry lock and lets it go, so a caller can then lock each
  // match without taking the locks in the wrong order.
  std::lock_guard lock(registry_);
  std::vector<MatchPtr> all;
  all.reserve(matches_.size());
  for (const auto& [id, live] : matches_) all.push_back(live);
  return all;
}

// Reuses the first bot that is in no match and creates an account only when all are busy. The bot
// is not reserved here; it stays free until a match seats it.
std::optional<AccountId> GameService::FreeBot() {
  for (const auto& bot : d_.accounts.Bots())
    if (!CurrentMatch(bot.id)) return bot.id;
  std::size_t count = d_.accounts.Bots().size();
  std::string name = kBotNames[count % std::size(kBotNames)];
  auto created = d_.accounts.Create(AccountKind::Bot, name, 0, d_.clock.Now());
  if (!created) {
    d_.log.Line("cannot create a bot: " + created.error().message);
    return std::nullopt;
  }
  return created->id;
}

void GameService::BotArrivals(TimePoint now) {
  auto cutoff = now - ToDuration(d_.settings.Number("bot.wait.seconds"));
  // The leagues below the solo one, since a solo match waits for no rival.
  for (int league = 0; league < kSoloLeague; ++league) {
    for (;;) {
      auto taken = d_.bus.TakeWaitingSince(league, cutoff);
      if (!taken || !taken.value()) break;  // nobody waited long enough, or the bus is away
      AccountId player = *taken.value();
      auto bot = FreeBot();
      if (!bot) {
        // The player keeps the place and the next tick tries again.
        if (auto back = d_.bus.Requeue(league, player, cutoff); !back)
          d_.log.Line("cannot put player " + std::to_string(player) + " back in the queue: " + back.error().message);
        // Leaves the remaining leagues too, as their players would need a bot from the same place.
        return;
      }
      BeginMatch(league, {player, *bot}, {false, true});
    }
  }
}

namespace {
// Shared by NextDue and AdvanceMatch, so a seat that sets a due time is also one that gets moved
// when it comes.
bool BotPlays(const Seat& seat) { return seat.bot && seat.outcome == Outcome::None && !seat.found && !seat.Exhausted(); }
}  // namespace

// While the match is open this is the earlier of its clock and its bots' next moves. Once it is
// decided or out of time, only letting it go remains: a match decided two minutes before its
// deadline is next due three minutes later.
TimePoint GameService::NextDue(const Match& match, TimePoint now) const {
  if (match.Decided() || now >= match.deadline) return match.deadline + ToDuration(kKeepAfterDeadlineSeconds);
  TimePoint due = match.deadline;
  for (const auto& seat : match.seats)
    if (BotPlays(seat)) due = std::min(due, seat.next_bot_move);
  return due;
}

void GameService::ScheduleDue(const MatchPtr& live, TimePoint at) {
  std::lock_guard lock(due_mutex_);
  // The queue entry holds a weak pointer, so a scheduled match is not kept in memory by its
  // schedule.
  due_.push({at, live->match.id, live});
}

bool GameService::AdvanceMatch(Match& match, TimePoint now) {
  if (now < match.deadline)
    for (auto& seat : match.seats) {
      if (!BotPlays(seat) || now < seat.next_bot_move) continue;
      std::string guess = ChooseBotGuess(seat, d_.dictionary, d_.random);
      // The move time stays in the past, so NextDue makes the match due again and the next tick
      // tries once more.
      if (guess.empty()) continue;
      // Counted from now rather than from the planned time, so a late tick plays one row per bot
      // instead of catching up on several.
      seat.next_bot_move = NextBotMove(now);
      PlayRow(match, seat, guess);
    }
  // The Decided test keeps a match that ended earlier, by a found word for instance, from being
  // decided a second time at its deadline.
  if (now >= match.deadline && !match.Decided()) Apply(match, DecideAtDeadline(match));
  return now < match.deadline + ToDuration(kKeepAfterDeadlineSeconds);
}

void GameService::DueMatches(TimePoint now) {
  // Due entries are moved out first, so no match is locked under the queue's lock, and a match
  // rescheduled into the past waits for the next tick instead of looping in this one.
  std::vector<Due> due;
  {
    std::lock_guard lock(due_mutex_);
    while (!due_.empty() && due_.top().at <= now) {
      due.push_back(due_.top());
      due_.pop();
    }
  }
  // In the order of the matches' ids, as they are held; a match is advanced once per tick.
  std::sort(due.begin(), due.end(), [](const Due& a, const Due& b) { return a.id < b.id; });
  due.erase(std::unique(due.begin(), due.end(), [](const Due& a, const Due& b) { return a.id == b.id; }), due.end());
  for (const auto& entry : due) {
    MatchPtr live = entry.live.lock();
    if (!live) continue;
    bool kept;
    TimePoint next;
    {
      std::lock_guard lock(live->mutex);
      kept = AdvanceMatch(live->match, now);
      // Read after the advance and under the same lock, so it sees the new bot times and any
      // outcome.
      next = NextDue(live->match, now);
    }
    // Done with the match unlocked: ForgetMatch takes that same mutex itself and would deadlock
    // inside the block above.
    if (kept)
      ScheduleDue(live, next);
    else
      ForgetMatch(live);
  }
}

void GameService::ForgetMatch(const MatchPtr& live) {
  std::vector<AccountId> seated;
  MatchId id = 0;
  {
    std::lock_guard lock(live->mutex);
    id = live->match.id;
    for (const auto& seat : live->match.seats) seated.push_back(seat.account);
  }
  std::vector<AccountId> left;
  {
    std::lock_guard lock(registry_);
    for (AccountId account : seated) {
      auto current = current_.find(account);
      // A player who has gone on to another match keeps that entry, and is not released on the bus
      // below.
      if (current != current_.end() && current->second == id) {
        current_.erase(current);
        left.push_back(account);
      }
    }
    auto held = matches_.find(id);
    // Compares the object as well as the id, so a different object held under the same id stays.
    if (held != matches_.end() && held->second == live) matches_.erase(held);
  }
  for (AccountId account : left) d_.bus.Release(id, account);
  d_.bus.LetGo(id);
}

void GameService::WeeklyPrizes(TimePoint now) {
  long long week = WeekKey(now);
  if (week == paid_week_) return;
  paid_week_ = week;
  auto prizes_json = d_.settings.Get("leaderboard.user.weekly.prize.gold");
  std::vector<long long> prizes;
  // A setting that is not a list pays with an empty prize list, and entries that are not whole
  // numbers are skipped.
  if (prizes_json.is_array())
    for (const auto& p : prizes_json)
      if (p.is_number_integer()) prizes.push_back(p.get<long long>());
  auto paid = d_.leaderboard.PayWeeklyPrizes(week - 7, prizes);
  if (!paid) d_.log.Line("cannot pay weekly prizes: " + paid.error().message);
}

}  // namespace wordgame::server
