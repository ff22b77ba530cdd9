// The resource registry. A program's resources are C++ tables that it registers for its module:
// string tables, menus and accelerator tables (user/menutemplate.h), dialog templates
// (user/controls/dialogtemplate.h), bitmaps, icons and cursors. The registry keeps only the
// pointer and size; each loader (LoadString, LoadMenu, DialogBox, LoadBitmap...) knows its
// table's type.
//
// A resource is named by a string (compared case-insensitively; "#123" means number 123) or by
// a number given as MAKEINTRESOURCE(id). Module 0 at registration means "the module whose
// static tables are being set up": the program, or the library LoadLibrary is loading at the
// time. A lookup with the program's instance handle (or 0) finds the program's tables.
//
// A program's static tables register themselves before WinMain runs:
//
//   constexpr StringResource kStrings[] = {{1, "Out of memory"}, {2, "Card not found"}};
//   static const vyr::kernel::StaticStringTable kStringReg(kStrings);
//   static const vyr::kernel::StaticResource kMenuReg(ResType::Menu, "VYRMENU", kMainMenu,
//                                                     sizeof kMainMenu);
#pragma once

#include "wintypes.h"

#include <cstddef>
#include <cstdint>
#include <span>

enum class ResType : uint16_t { String, Menu, Accelerator, Dialog, Bitmap, Icon, Cursor };

// One entry of a string table.
struct StringResource {
  UINT id = 0;
  const char* text = "";
};

// Registers (or replaces) a resource. `data` must outlive the module: static tables do.
void RegisterResource(HINSTANCE module, ResType type, LPCSTR name_or_id, const void* data,
                      size_t size);
void RegisterStringTable(HINSTANCE module, std::span<const StringResource> strings);
// The data of a resource, or nullptr; `size` (may be null) receives its registered size.
const void* FindResourceData(HINSTANCE module, ResType type, LPCSTR name_or_id, size_t* size);

namespace vyr::kernel {

// Registers a static table for the module being set up (see above).
struct StaticResource {
  StaticResource(ResType type, LPCSTR name_or_id, const void* data, size_t size) {
    RegisterResource(0, type, name_or_id, data, size);
  }
};
struct StaticStringTable {
  explicit StaticStringTable(std::span<const StringResource> strings) {
    RegisterStringTable(0, strings);
  }
};

// Every registration of a module is dropped (FreeLibrary of a library; tests).
void ForgetResources(HINSTANCE module);

}  // namespace vyr::kernel
