// The database a test runs against. By default SQLite in the test's data directory; when
// WORDGAME_TEST_POSTGRES holds the address of a throwaway PostgreSQL cluster (the ctest fixture
// starts one), each TestDatabase is a fresh database of its own there, dropped at the end, so
// tests running side by side never see each other's rows.
#pragma once

#include <memory>
#include <string>

#include "common/result.h"
#include "store/database.h"

namespace wordgame::server::testing {

class TestDatabase {
 public:
  TestDatabase();
  ~TestDatabase();
  TestDatabase(const TestDatabase&) = delete;
  TestDatabase& operator=(const TestDatabase&) = delete;

  bool postgres() const { return !address_.empty(); }
  // The --database address; empty for SQLite.
  const std::string& address() const { return address_; }
  // Stops (or allows again) every connection to this database, the way a database server that
  // goes away does: open sessions are ended and new ones refused. PostgreSQL only.
  void SetReachable(bool reachable);
  // A connection of the test's own: to this database, or to SQLite in a temporary folder that
  // goes when this object does (declare the TestDatabase before what holds the connection).
  // POOL_SIZE bounds the connections.
  Result<std::unique_ptr<Database>> Open(int pool_size = 1);

 private:
  std::string cluster_;  // the cluster's address, without a database name
  std::string name_;
  std::string address_;
  std::string sqlite_dir_;
};

}  // namespace wordgame::server::testing
