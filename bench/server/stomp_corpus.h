// The recorded corpus of realtime frames: each entry is its length in bytes on a line of its own,
// then exactly that many bytes (a frame holds line ends and its closing NUL), then a line end.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace wordgame::bench {

inline void WriteCorpus(const std::string& path, const std::vector<std::string>& frames) {
  std::ofstream out(path, std::ios::binary);
  for (const auto& frame : frames) out << frame.size() << '\n' << frame << '\n';
}

// The frames of the corpus; empty when the file is missing or damaged.
inline std::vector<std::string> ReadCorpus(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> frames;
  std::size_t size = 0;
  while (in >> size) {
    if (in.get() != '\n' || size > (1u << 20)) return {};
    std::string frame(size, '\0');
    if (!in.read(frame.data(), static_cast<std::streamsize>(size)) || in.get() != '\n') return {};
    frames.push_back(std::move(frame));
  }
  return frames;
}

}  // namespace wordgame::bench
