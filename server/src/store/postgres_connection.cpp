/*
 * Runs SQL through libpq's asynchronous calls, so that a wait for the server can be cut off.
 * Prepare rewrites the placeholders, has the server prepare the text and asks it for the parameter
 * count; the statement object sends its bound values at the first Step and then walks the result
 * it holds. Await polls the socket for whatever was sent and hands back one result that its caller
 * must free. Note turns a result into the error text and change count, while in_unit_, kept by
 * Begin, Commit and Rollback, decides whether a lost session may be reopened.
 */
#include "store/postgres_connection.h"

#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <vector>

namespace wordgame::server {

namespace {
struct ResultDeleter {
  void operator()(PGresult* r) const { PQclear(r); }
};
using ResultPtr = std::unique_ptr<PGresult, ResultDeleter>;

bool Succeeded(const PGresult* r) {
  auto status = PQresultStatus(r);
  return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
}

// libpq ends its messages with a newline; a null or blank message becomes "database error", so a
// failure is never reported with empty text.
std::string Trimmed(const char* message) {
  std::string text = message ? message : "";
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text.empty() ? "database error" : text;
}

class PostgresStatement final : public SqlStatement {
 public:
  PostgresStatement(PostgresConnection& owner, std::string name, int parameters)
      : owner_(owner),
        name_(std::move(name)),
        values_(static_cast<std::size_t>(parameters)),
        bound_(static_cast<std::size_t>(parameters), false) {}

  bool Bind(int index, std::int64_t value) override { return Set(index, std::to_string(value), true); }
  bool Bind(int index, std::string_view value) override { return Set(index, std::string(value), true); }
  bool BindNull(int index) override { return Set(index, std::string(), false); }

  // The first call runs the statement and later ones only move through the rows already held: a
  // result of two rows gives Row, Row, Done.
  StepResult Step() override {
    if (!result_) {
      std::vector<const char*> raw;
      raw.reserve(values_.size());
      // The pointers refer to strings inside values_, which stay unchanged while the statement is
      // sent; a null pointer is how libpq takes an SQL NULL.
      for (std::size_t i = 0; i < values_.size(); ++i) raw.push_back(bound_[i] ? values_[i].c_str() : nullptr);
      result_.reset(owner_.RunPrepared(name_, raw));
      owner_.Note(result_.get());
      if (!result_ || !Succeeded(result_.get())) return StepResult::Error;
      row_ = -1;
    }
    ++row_;
    return row_ < PQntuples(result_.get()) ? StepResult::Row : StepResult::Done;
  }

  // Valid only after Step has returned Row. A NULL column arrives as empty text, which from_chars
  // rejects, so it reads as 0; IsNull tells the two apart.
  std::int64_t Int(int column) const override {
    const char* text = PQgetvalue(result_.get(), row_, column);
    std::int64_t value = 0;
    std::from_chars(text, text + std::strlen(text), value);
    return value;
  }
  std::string Text(int column) const override {
    return std::string(PQgetvalue(result_.get(), row_, column),
                       static_cast<std::size_t>(PQgetlength(result_.get(), row_, column)));
  }
  bool IsNull(int column) const override { return PQgetisnull(result_.get(), row_, column) != 0; }

 private:
  bool Set(int index, std::string value, bool bound) {
    // Indexes count from 1, so with two parameters 0 and 3 are refused. Binding is also refused
    // once a result is held, since the values have already been sent.
    if (index < 1 || static_cast<std::size_t>(index) > values_.size() || result_) return false;
    values_[static_cast<std::size_t>(index - 1)] = std::move(value);
    bound_[static_cast<std::size_t>(index - 1)] = bound;
    return true;
  }
  PostgresConnection& owner_;
  std::string name_;
  std::vector<std::string> values_;
  std::vector<bool> bound_;  // unbound values are NULL, as in SQLite
  ResultPtr result_;
  int row_ = -1;
};
}  // namespace

std::string NumberedPlaceholders(std::string_view sql) {
  std::string out;
  out.reserve(sql.size() + 8);
  bool quoted = false;
  int next = 1;
  for (std::size_t i = 0; i < sql.size(); ++i) {
    char c = sql[i];
    // A doubled quote inside a literal flips the flag twice, so the scan rightly stays inside the
    // literal, where a question mark is plain text.
    if (c == '\'') quoted = !quoted;
    if (c != '?' || quoted) {
      out += c;
      continue;
    }
    out += '$';
    if (i + 1 < sql.size() && sql[i + 1] >= '0' && sql[i + 1] <= '9') continue;  // "?7" keeps its number
    // Bare placeholders are numbered from left to right: "VALUES (?, ?)" becomes "VALUES ($1,
    // $2)".
    out += std::to_string(next++);
  }
  return out;
}

Result<std::unique_ptr<PostgresConnection>> PostgresConnection::Open(const std::string& address,
                                                                     std::chrono::milliseconds timeout) {
  // A database that accepts the connection and then says nothing (a stopped server) does not
  // hold the caller longer than the time-out either; the address may set its own.
  auto connect_seconds = std::to_string(std::max<long long>(2, (timeout.count() + 999) / 1000));
  // libpq takes whole seconds, hence the rounding up: 5000 ms gives 5, while 500 ms gives 1 and is
  // raised to 2. Later keywords override earlier ones, so dbname, expanded as a connection string,
  // must stay after connect_timeout for the address to win.
  const char* keywords[] = {"connect_timeout", "dbname", nullptr};
  const char* values[] = {connect_seconds.c_str(), address.c_str(), nullptr};
  PGconn* raw = PQconnectdbParams(keywords, values, 1);
  if (!raw || PQstatus(raw) != CONNECTION_OK) {
    std::string message = raw ? Trimmed(PQerrorMessage(raw)) : "out of memory";
    PQfinish(raw);
    // The address may hold a password; the message names only what libpq reports.
    return Error{"cannot connect to the PostgreSQL database: " + message};
  }
  std::unique_ptr<PostgresConnection> conn(new PostgresConnection(raw, timeout));
  conn->Configure();
  return conn;
}

void PostgresConnection::Configure() {
  PQsetClientEncoding(conn_, "UTF8");
  // The schema's "IF NOT EXISTS" answers every later start with notices that libpq would print
  // on stderr; warnings and errors still come through.
  PQclear(Await(PQsendQuery(conn_, "SET client_min_messages TO warning")));
  std::string limit = "SET statement_timeout = " + std::to_string(timeout_.count());
  PQclear(Await(PQsendQuery(conn_, limit.c_str())));
}

// Returns null when nothing was sent, the connection failed or time ran out; otherwise the caller
// owns the result. One deadline covers both sending and reading, 6 seconds for a time-out of 5000
// ms.
PGresult* PostgresConnection::Await(bool sent) {
  if (!sent) return nullptr;
  // The server's own statement_timeout ends a slow statement; this grace covers a server that
  // cannot answer at all.
  auto deadline = std::chrono::steady_clock::now() + timeout_ + std::chrono::seconds(1);
  auto wait = [&](short events) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd fd{PQsocket(conn_), events, 0};
    int ready = 0;
    do ready = poll(&fd, 1, static_cast<int>(left.count()));
    while (ready < 0 && errno == EINTR);
    return ready > 0;
  };
  auto give_up = [&]() -> PGresult* {
    // Nothing more can be read on this session: its socket is shut so libpq counts it as lost,
    // and it is opened again outside a unit of work.
    abandoned_ = true;
    shutdown(PQsocket(conn_), SHUT_RDWR);
    PQconsumeInput(conn_);
    return nullptr;
  };
  for (int flushed = PQflush(conn_); flushed != 0; flushed = PQflush(conn_)) {
    if (flushed < 0) return nullptr;
    // Input is watched while output is still pending, because a server blocked on writing its own
    // answer would not read the rest of ours.
    if (!wait(POLLIN | POLLOUT)) return give_up();
    if (!PQconsumeInput(conn_)) return nullptr;
  }
  PGresult* last = nullptr;
  while (true) {
    while (PQisBusy(conn_)) {
      if (!wait(POLLIN)) {
        PQclear(last);
        return give_up();
      }
      if (!PQconsumeInput(conn_)) {
        PQclear(last);
        return nullptr;
      }
    }
    PGresult* next = PQgetResult(conn_);
    // Reading on until libpq returns null is required: before that the connection refuses the next
    // command.
    if (!next) return last;
    // The last result is the answer, except that an error stays the answer.
    if (last && !Succeeded(last)) {
      PQclear(next);
    } else {
      PQclear(last);
      last = next;
    }
  }
}

PGresult* PostgresConnection::RunPrepared(const std::string& name, const std::vector<const char*>& values) {
  // The null arrays leave parameter types to the server and mark the values as text; the final 0
  // asks for text results, which Int and Text rely on.
  return Await(PQsendQueryPrepared(conn_, name.c_str(), static_cast<int>(values.size()), values.data(), nullptr,
                                   nullptr, 0));
}

PostgresConnection::~PostgresConnection() { PQfinish(conn_); }

void PostgresConnection::Note(PGresult* result) {
  if (!result) {
    error_ = abandoned_ ? "database unavailable: no answer within " + std::to_string(timeout_.count()) + " ms"
                        : Trimmed(PQerrorMessage(conn_));
    changes_ = 0;
    return;
  }
  if (!Succeeded(result)) {
    error_ = Trimmed(PQresultErrorMessage(result));
    changes_ = 0;
    return;
  }
  const char* tuples = PQcmdTuples(result);
  // PQcmdTuples gives the count as text, "3" after an insert of three rows, and an empty string
  // for commands without one, such as BEGIN.
  changes_ = tuples && *tuples ? std::atoi(tuples) : 0;
}

bool PostgresConnection::EnsureConnected() {
  if (PQstatus(conn_) == CONNECTION_OK && !abandoned_) return true;
  // A new session would not have the open transaction, so later statements would run without the
  // earlier ones; the unit has to fail as a whole.
  if (in_unit_) return false;
  PQreset(conn_);
  // Prepared statements belong to the session, so after the reset the cached names mean nothing to
  // the server.
  prepared_.clear();
  abandoned_ = false;
  if (PQstatus(conn_) != CONNECTION_OK) {
    error_ = "database unreachable: " + Trimmed(PQerrorMessage(conn_));
    return false;
  }
  Configure();
  return true;
}

// Returns null on failure, with the reason in error_. The cache is keyed by the text as the caller
// wrote it, before the placeholders are rewritten.
std::unique_ptr<SqlStatement> PostgresConnection::Prepare(std::string_view sql) {
  if (!EnsureConnected()) return nullptr;
  std::string key(sql);
  auto it = prepared_.find(key);
  if (it == prepared_.end()) {
    Prepared entry{"s" + std::to_string(next_name_++), 0};
    ResultPtr made(Await(PQsendPrepare(conn_, entry.name.c_str(), NumberedPlaceholders(sql).c_str(), 0, nullptr)));
    Note(made.get());
    if (!made || !Succeeded(made.get())) return nullptr;
    ResultPtr described(Await(PQsendDescribePrepared(conn_, entry.name.c_str())));
    Note(described.get());
    if (!described || !Succeeded(described.get())) return nullptr;
    // The server counts distinct numbers, so a text that uses "?1" twice has one parameter. The
    // entry is cached only now, after both steps have succeeded.
    entry.parameters = PQnparams(described.get());
    it = prepared_.emplace(std::move(key), std::move(entry)).first;
  }
  return std::make_unique<PostgresStatement>(*this, it->second.name, it->second.parameters);
}

bool PostgresConnection::Exec(std::string_view sql) {
  if (!EnsureConnected()) return false;
  ResultPtr result(Await(PQsendQuery(conn_, std::string(sql).c_str())));
  Note(result.get());
  return result && Succeeded(result.get());
}

bool PostgresConnection::Begin() {
  if (in_unit_ || !Exec("BEGIN")) return false;
  in_unit_ = true;
  return true;
}

bool PostgresConnection::Commit() {
  if (!in_unit_) return false;
  // Sent directly and not through Exec, which could reopen the connection; a COMMIT must reach the
  // session that holds the unit.
  ResultPtr result(Await(PQsendQuery(conn_, "COMMIT")));
  Note(result.get());
  // After a failed statement PostgreSQL answers COMMIT with "ROLLBACK": that unit wrote nothing.
  bool committed = result && PQresultStatus(result.get()) == PGRES_COMMAND_OK &&
                   std::strcmp(PQcmdStatus(result.get()), "COMMIT") == 0;
  // Note saw a successful command here and set no error, so the reason is supplied by hand.
  if (!committed && result && Succeeded(result.get())) error_ = "the transaction was rolled back after an error";
  in_unit_ = false;
  return committed;
}

void PostgresConnection::Rollback() {
  if (!in_unit_) return;
  // Cleared before the connection check, so that a lost session can be reopened afterwards; its
  // transaction ends with it on the server.
  in_unit_ = false;
  if (PQstatus(conn_) != CONNECTION_OK || abandoned_) return;
  // The result is not passed to Note, which leaves error_ describing the statement that made the
  // unit fail.
  ResultPtr result(Await(PQsendQuery(conn_, "ROLLBACK")));
}

// lastval() is the newest sequence value of this session, so inserts by other nodes do not disturb
// it. Returns 0 if it cannot be read, and leaves error_ and changes_ as they were.
std::int64_t PostgresConnection::LastInsertId() {
  ResultPtr result(Await(PQsendQuery(conn_, "SELECT lastval()")));
  if (!result || PQresultStatus(result.get()) != PGRES_TUPLES_OK || PQntuples(result.get()) != 1) return 0;
  std::int64_t id = 0;
  const char* text = PQgetvalue(result.get(), 0, 0);
  std::from_chars(text, text + std::strlen(text), id);
  return id;
}

// XOR makes the digest independent of row order, and chr(1) keeps key "ab" with value "c" apart
// from "a" with "bc". An empty table gives 0, a failed read -1.
std::int64_t PostgresConnection::DataVersion() {
  // PostgreSQL has no counter of other sessions' commits; a digest of the settings table changes
  // exactly when what the server reads from it does.
  auto stmt = Prepare("SELECT COALESCE(BIT_XOR(HASHTEXTEXTENDED(key || chr(1) || value, 0)), 0) FROM settings");
  return stmt && stmt->Step() == StepResult::Row ? stmt->Int(0) : -1;
}

}  // namespace wordgame::server
