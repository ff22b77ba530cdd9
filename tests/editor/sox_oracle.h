// sox as the outside judge of a sound file: what another program reads from it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

// The frames sox reads from the file at `host_path`, or nothing when sox cannot read it.
inline std::optional<uint64_t> SoxFrames(const std::string& host_path) {
  const std::string command = "sox --i -s '" + host_path + "' 2>/dev/null";
  FILE* p = popen(command.c_str(), "r");
  if (!p) return std::nullopt;
  unsigned long long frames = 0;
  const int got = std::fscanf(p, "%llu", &frames);
  const int status = pclose(p);
  if (got != 1 || status != 0) return std::nullopt;
  return frames;
}
