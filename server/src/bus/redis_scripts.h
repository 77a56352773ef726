// The Lua scripts of the Redis bus. Each runs as one command, so no other node's command falls
// between its reads and writes: that is what makes a pop from a queue, a take-over of a match and
// a compare-and-delete atomic across nodes.
#pragma once

namespace wordgame::server::redis_scripts {

// KEYS: the league's queue, the waiting hash. ARGV: player, league, since (ms).
// Returns {"waiting"}, {"paired", rival} or {"queued"}.
inline constexpr const char* kJoin = R"(
if redis.call('HEXISTS', KEYS[2], ARGV[1]) == 1 then return {'waiting'} end
local head = redis.call('LPOP', KEYS[1])
if head then
  local rival = string.match(head, '^[^:]+')
  redis.call('HDEL', KEYS[2], rival)
  return {'paired', rival}
end
redis.call('RPUSH', KEYS[1], ARGV[1] .. ':' .. ARGV[3])
redis.call('HSET', KEYS[2], ARGV[1], ARGV[2])
return {'queued'}
)";

// KEYS: the waiting hash, then the queues of leagues 0 to 3. ARGV: player. Returns 1 when it
// was waiting.
inline constexpr const char* kLeave = R"(
local league = redis.call('HGET', KEYS[1], ARGV[1])
if not league then return 0 end
redis.call('HDEL', KEYS[1], ARGV[1])
local queue = KEYS[tonumber(league) + 2]
if queue then
  for _, entry in ipairs(redis.call('LRANGE', queue, 0, -1)) do
    if string.match(entry, '^[^:]+') == ARGV[1] then redis.call('LREM', queue, 1, entry) end
  end
end
return 1
)";

// KEYS: the league's queue, the waiting hash. ARGV: player, league, since (ms).
inline constexpr const char* kRequeue = R"(
redis.call('LPUSH', KEYS[1], ARGV[1] .. ':' .. ARGV[3])
redis.call('HSET', KEYS[2], ARGV[1], ARGV[2])
return 1
)";

// KEYS: the league's queue, the waiting hash. ARGV: cutoff (ms). Returns the first waiter when
// it has waited since the cutoff or longer, else nil.
inline constexpr const char* kTakeWaitingSince = R"(
local head = redis.call('LINDEX', KEYS[1], 0)
if not head then return false end
local player, since = string.match(head, '^([^:]+):(.+)$')
if tonumber(since) > tonumber(ARGV[1]) then return false end
redis.call('LPOP', KEYS[1])
redis.call('HDEL', KEYS[2], player)
return player
)";

// KEYS: the key. ARGV: the value it must hold to be deleted.
inline constexpr const char* kDeleteIfHolds = R"(
if redis.call('GET', KEYS[1]) == ARGV[1] then return redis.call('DEL', KEYS[1]) end
return 0
)";

// KEYS: the player's key. ARGV: the prefix of holder keys. Returns {match, holder} or nil.
inline constexpr const char* kLocate = R"(
local match = redis.call('GET', KEYS[1])
if not match then return false end
local holder = redis.call('GET', ARGV[1] .. match)
return {match, holder or ''}
)";

// KEYS: the match's holder key. ARGV: the prefix of heartbeat keys, this node, the holder the
// caller saw, the time to keep the key (ms). Takes the match over when it has no holder or its
// holder's heartbeat has lapsed; 1 when this node holds it now.
inline constexpr const char* kAdopt = R"(
local holder = redis.call('GET', KEYS[1])
if holder == ARGV[2] then return 1 end
if holder and holder ~= ARGV[3] then return 0 end
if holder and redis.call('EXISTS', ARGV[1] .. holder) == 1 then return 0 end
redis.call('SET', KEYS[1], ARGV[2], 'PX', ARGV[4])
return 1
)";

}  // namespace wordgame::server::redis_scripts
