#pragma once
// Where an installed client keeps its files. A binary in PREFIX/bin whose PREFIX/share/wordgame
// holds the assets is an installed one: it reads the scenes from there and its settings from the
// system's configuration folder (/etc/wordgame/client.json for PREFIX /usr, else
// PREFIX/etc/wordgame/client.json), so an unpacked package works wherever it is unpacked. A
// binary in the build tree finds neither and keeps the build's paths.
#include <filesystem>
#include <optional>

namespace wordgame::app {

struct InstalledPaths {
  std::filesystem::path assetsDir;
  std::filesystem::path settingsFile;
};

std::optional<InstalledPaths> installedPaths(const std::filesystem::path& executable);
// This process's own binary (/proc/self/exe); empty when it cannot be read.
std::filesystem::path runningExecutable();

}  // namespace wordgame::app
