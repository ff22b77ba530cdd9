// vyrcompress IN OUT NAME: writes IN compressed to OUT for the distribution set; NAME is the
// name the file expands to (its last character goes into the header).
#include "setup/tools/lzcompress.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 4 || std::string(argv[3]).empty()) {
    std::fprintf(stderr, "usage: vyrcompress IN OUT EXPANDED-NAME\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "vyrcompress: cannot read %s\n", argv[1]);
    return 1;
  }
  const std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string name = argv[3];
  const auto packed = vyr::setup::CompressFile(data, static_cast<uint8_t>(name.back()));
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(packed.data()), static_cast<std::streamsize>(packed.size()));
  if (!out.flush()) {
    std::fprintf(stderr, "vyrcompress: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
