#include "support/test_database.h"

#include <libpq-fe.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "core/random.h"

namespace wordgame::server::testing {

namespace {
// The cluster's address: WORDGAME_TEST_POSTGRES, or the first line of the file the cluster
// fixture wrote (WORDGAME_TEST_POSTGRES_FILE; "missing" when PostgreSQL is not installed).
std::string ClusterAddress() {
  if (const char* address = std::getenv("WORDGAME_TEST_POSTGRES"); address && *address) return address;
  const char* file = std::getenv("WORDGAME_TEST_POSTGRES_FILE");
  if (!file || !*file) return {};
  std::string line;
  std::ifstream in(file);
  std::getline(in, line);
  if (line.empty()) throw std::runtime_error(std::string("no PostgreSQL test cluster address in ") + file);
  return line;
}

// With the PostgreSQL programs missing, every test of the PostgreSQL run is skipped, visibly.
class ClusterCheck : public ::testing::Environment {
 public:
  void SetUp() override {
    if (ClusterAddress() == "missing") GTEST_SKIP() << "PostgreSQL programs are missing; run ./go setup";
  }
};
const auto* const kClusterCheck = ::testing::AddGlobalTestEnvironment(new ClusterCheck);

// Runs fixed maintenance texts (names are made here from hex digits, never from outside).
void Maintain(const std::string& cluster, const std::string& sql) {
  PGconn* conn = PQconnectdb((cluster + "/postgres").c_str());
  if (PQstatus(conn) != CONNECTION_OK) {
    std::string message = PQerrorMessage(conn);
    PQfinish(conn);
    throw std::runtime_error("test cluster unreachable: " + message);
  }
  PGresult* result = PQexec(conn, sql.c_str());
  bool ok = PQresultStatus(result) == PGRES_COMMAND_OK || PQresultStatus(result) == PGRES_TUPLES_OK;
  std::string message = PQresultErrorMessage(result);
  PQclear(result);
  PQfinish(conn);
  if (!ok) throw std::runtime_error("test cluster: " + message);
}
}  // namespace

TestDatabase::TestDatabase() {
  cluster_ = ClusterAddress();
  if (cluster_.empty() || cluster_ == "missing") {
    cluster_.clear();
    return;
  }
  name_ = "wordgame_test_" + SecretHex(8);
  Maintain(cluster_, "CREATE DATABASE " + name_ + " TEMPLATE template0 ENCODING 'UTF8'");
  address_ = cluster_ + "/" + name_;
}

Result<std::unique_ptr<Database>> TestDatabase::Open(int pool_size) {
  if (postgres()) return Database::Open(address_, pool_size);
  if (sqlite_dir_.empty()) {
    sqlite_dir_ = (std::filesystem::temp_directory_path() / ("wordgame-store-" + SecretHex(6))).string();
    std::filesystem::create_directories(sqlite_dir_);
  }
  return Database::Open(sqlite_dir_ + "/t.db", pool_size);
}

TestDatabase::~TestDatabase() {
  if (!sqlite_dir_.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(sqlite_dir_, ec);
  }
  if (!postgres()) return;
  try {
    Maintain(cluster_, "DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
  } catch (const std::exception&) {
    // The cluster goes away with the fixture anyway.
  }
}

void TestDatabase::SetReachable(bool reachable) {
  if (!postgres()) throw std::logic_error("SetReachable needs PostgreSQL");
  Maintain(cluster_, "ALTER DATABASE " + name_ + " ALLOW_CONNECTIONS " + (reachable ? "true" : "false"));
  if (!reachable)
    Maintain(cluster_, "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = '" + name_ + "'");
}

}  // namespace wordgame::server::testing
