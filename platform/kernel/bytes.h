// Little-endian fields of file and device records, read and written one byte at a time so
// that no struct is ever laid over the bytes (alignment, padding and host order stay out).
#pragma once

#include <cstdint>

constexpr uint16_t GetLe16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
constexpr uint32_t GetLe32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
constexpr int16_t GetLeS16(const uint8_t* p) { return static_cast<int16_t>(GetLe16(p)); }
constexpr int32_t GetLeS32(const uint8_t* p) { return static_cast<int32_t>(GetLe32(p)); }

constexpr void PutLe16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
constexpr void PutLe32(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
  p[2] = static_cast<uint8_t>(v >> 16);
  p[3] = static_cast<uint8_t>(v >> 24);
}
constexpr void PutLeS16(uint8_t* p, int16_t v) { PutLe16(p, static_cast<uint16_t>(v)); }
constexpr void PutLeS32(uint8_t* p, int32_t v) { PutLe32(p, static_cast<uint32_t>(v)); }

// Plain char buffers (file names, text records) are common too.
inline uint16_t GetLe16(const char* p) { return GetLe16(reinterpret_cast<const uint8_t*>(p)); }
inline uint32_t GetLe32(const char* p) { return GetLe32(reinterpret_cast<const uint8_t*>(p)); }
inline void PutLe16(char* p, uint16_t v) { PutLe16(reinterpret_cast<uint8_t*>(p), v); }
inline void PutLe32(char* p, uint32_t v) { PutLe32(reinterpret_cast<uint8_t*>(p), v); }
