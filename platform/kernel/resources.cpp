#include "kernel/resources.h"

#include "kernel/task.h"
#include "kernel/winkernel.h"
#include "machine/clock.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <string>
#include <tuple>

namespace vyr::kernel {
namespace {

// A resource's name as the registry compares it: a number, or an upper-cased string.
struct ResName {
  uint16_t id = 0;
  std::string text;
  auto operator<=>(const ResName&) const = default;
};

bool MakeName(LPCSTR name_or_id, ResName& out) {
  if (name_or_id == nullptr) return false;
  if (IS_INTRESOURCE(name_or_id)) {
    out.id = static_cast<uint16_t>(reinterpret_cast<uintptr_t>(name_or_id));
    return true;
  }
  if (name_or_id[0] == '#' && name_or_id[1] != '\0') {
    uint32_t n = 0;
    for (const char* p = name_or_id + 1; *p; ++p) {
      if (!std::isdigit(static_cast<unsigned char>(*p)) || n > 0xFFFF) return false;
      n = n * 10 + static_cast<uint32_t>(*p - '0');
    }
    if (n > 0xFFFF) return false;
    out.id = static_cast<uint16_t>(n);
    return true;
  }
  out.text = name_or_id;
  std::transform(out.text.begin(), out.text.end(), out.text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return true;
}

struct Entry {
  const void* data = nullptr;
  size_t size = 0;
};

// Key 0 holds the program's own tables, whatever its instance handle turns out to be.
using Key = std::tuple<HINSTANCE, ResType, ResName>;

std::map<Key, Entry>& Registry() {
  static std::map<Key, Entry> registry;  // reached from static constructors of the programs
  return registry;
}

HINSTANCE OwnerKey(HINSTANCE module) {
  if (module == 0 || module == ProgramInstance()) return 0;
  return module;
}

}  // namespace

void ForgetResources(HINSTANCE module) {
  const HINSTANCE key = OwnerKey(module);
  auto& reg = Registry();
  std::erase_if(reg, [key](const auto& kv) { return std::get<0>(kv.first) == key; });
}

}  // namespace vyr::kernel

using namespace vyr::kernel;

void RegisterResource(HINSTANCE module, ResType type, LPCSTR name_or_id, const void* data,
                      size_t size) {
  ResName name;
  if (!MakeName(name_or_id, name) || data == nullptr) return;
  const HINSTANCE key = module == 0 ? ModuleBeingLoaded() : OwnerKey(module);
  Registry()[Key{key, type, std::move(name)}] = Entry{data, size};
}

void RegisterStringTable(HINSTANCE module, std::span<const StringResource> strings) {
  for (const StringResource& s : strings) {
    if (s.text == nullptr) continue;
    RegisterResource(module, ResType::String, MAKEINTRESOURCE(s.id), s.text, std::strlen(s.text));
  }
}

const void* FindResourceData(HINSTANCE module, ResType type, LPCSTR name_or_id, size_t* size) {
  ResName name;
  if (!MakeName(name_or_id, name)) return nullptr;
  auto& reg = Registry();
  auto it = reg.find(Key{OwnerKey(module), type, std::move(name)});
  if (it == reg.end()) return nullptr;
  if (size) *size = it->second.size;
  return it->second.data;
}

int LoadString(HINSTANCE hInstance, UINT uID, LPSTR lpBuffer, int nBufferMax) {
  VYR_PREEMPT();
  if (lpBuffer == nullptr || nBufferMax <= 0) return 0;
  size_t len = 0;
  const auto* text = static_cast<const char*>(
      FindResourceData(hInstance, ResType::String, MAKEINTRESOURCE(uID), &len));
  if (text == nullptr) {
    lpBuffer[0] = '\0';
    return 0;
  }
  const size_t n = std::min(len, static_cast<size_t>(nBufferMax - 1));
  std::memcpy(lpBuffer, text, n);
  lpBuffer[n] = '\0';
  return static_cast<int>(n);
}
