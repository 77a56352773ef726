#pragma once

#include <string>
#include <vector>

namespace wordgame::server {

// Runs one admin command against DATA_DIR's database (or DATABASE, a PostgreSQL address, when it
// is set); returns the process exit code.
int RunAdmin(const std::string& data_dir, const std::string& database, const std::vector<std::string>& args,
             std::string& output);

// The admin commands' usage lines and what each does, one a line, for --help.
std::string AdminHelp();

}  // namespace wordgame::server
