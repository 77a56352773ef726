#include "app/install_layout.h"

namespace wordgame::app {

std::optional<InstalledPaths> installedPaths(const std::filesystem::path& executable) {
  if (executable.empty()) return std::nullopt;
  const auto bin = executable.parent_path();
  if (bin.filename() != "bin") return std::nullopt;
  const auto prefix = bin.parent_path();
  InstalledPaths paths;
  paths.assetsDir = prefix / "share" / "wordgame" / "assets";
  std::error_code ec;
  if (!std::filesystem::is_directory(paths.assetsDir, ec)) return std::nullopt;
  // As the GNU install directories have it: /usr keeps its settings in /etc, other prefixes in
  // PREFIX/etc.
  const auto etc = prefix.filename() == "usr" ? prefix.parent_path() / "etc" : prefix / "etc";
  paths.settingsFile = etc / "wordgame" / "client.json";
  return paths;
}

std::filesystem::path runningExecutable() {
  std::error_code ec;
  auto path = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : path;
}

}  // namespace wordgame::app
