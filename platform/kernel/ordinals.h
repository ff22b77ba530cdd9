// How our libraries publish their exports by ordinal. Each library lists them once:
//
//   VYR_EXPORT_ORDINALS({1, "WEP"}, {10, "ISRINIT"}, {15, "ISRSETMODE"});
//
// which defines the extern "C" function VyrExportOrdinals returning the table, ended by
// {0, nullptr}. A function rather than a table, because every library defines the same name and
// a global of one name in several loaded libraries is one definition too many. The exports
// themselves are extern "C" functions of those names. GetProcAddress(h, MAKEINTRESOURCE(n))
// looks n up in the table and returns the export of that name; a library without the table
// has no ordinals.
#pragma once

#include <cstdint>

struct VyrExportOrdinal {
  uint16_t ordinal;
  const char* name;
};

#define VYR_EXPORT_ORDINALS(...)                                                          \
  extern "C" __attribute__((visibility("default"))) const VyrExportOrdinal* VyrExportOrdinals() { \
    static const VyrExportOrdinal table[] = {__VA_ARGS__, {0, nullptr}};                          \
    return table;                                                                                 \
  }

using VyrExportOrdinalsProc = const VyrExportOrdinal* (*)();

namespace vyr::kernel {
constexpr const char* kExportOrdinalsSymbol = "VyrExportOrdinals";
}  // namespace vyr::kernel
