// The directory listing shared by LB_DIR, CB_DIR and the DlgDirList family, over the
// kernel's DOS file layer.
#pragma once

#include "wintypes.h"

#include <optional>
#include <string_view>

namespace vyr::user {

// Adds the lines of `request` ("*.SND", "C:\VYR\*.*") chosen by the DDL_* bits of `file_type` to
// `list` with `add_message` (LB_ADDSTRING or CB_ADDSTRING). Returns the index of the last line
// added (-1 for none), or nothing when the directory cannot be read.
std::optional<int> AddDirLines(HWND list, UINT add_message, UINT file_type, std::string_view request);

}  // namespace vyr::user
