// The edit list image (EDLFILE) and its archive variant (ARKFILE) as bytes: where each block
// lies, and the checks an image from outside passes before any of it reaches the session.
// Little-endian, no magic number: the file block, the region block, track 1, then optionally
// "MIDI ", "TRACKS 2-4 " and "MIXER 1-4  " blocks.
#pragma once

#include <array>
#include <cstdint>

constexpr uint32_t EdlReadBytes = 65280;
constexpr uint16_t EdlMidiBlockBytes = 520;
constexpr uint32_t EdlRateOffset = 126;  // file record 0's bytes 122 and 123
constexpr uint16_t ArkLengthOffset = 124;
// An archive record also keeps its file's header size at archive time (the tag, then the size)
// in bytes the 116-character path limit leaves free, so that the restore writes back the same
// header room: none for a headerless file.
constexpr uint16_t ArkHeaderTagOffset = 118;
constexpr uint16_t ArkHeaderSizeOffset = 120;
constexpr uint16_t ArkHeaderTag = 0x4448;  // "HD"
constexpr const char kEdlMidiTag[] = "MIDI ";
constexpr const char kEdlTracksTag[] = "TRACKS 2-4 ";
constexpr const char kEdlMixerTag[] = "MIXER 1-4  ";

// One table block: its count of records (end record included) and where they start.
struct EDLBLOCK {
  uint16_t count = 0;
  uint32_t at = 0;
};

struct EDLLAYOUT {
  EDLBLOCK files, regions;
  std::array<EDLBLOCK, 4> tracks{};
  std::array<EDLBLOCK, 4> mixer{};
  bool hasMidi = false, hasTracks = false, hasMixer = false;
  uint32_t midiAt = 0;
  uint32_t end = 0;  // the bytes the blocks take
};

enum EDLCHECK : uint16_t {
  EdlOk = 0,
  EdlTruncated,      // a block ends past the bytes there are
  EdlBadCount,       // a count above its table, or a record size other than the table's
  EdlNoEndRecord,    // a table without its end record last, or with one before it
  EdlBadFileIndex,   // a region's file index of 40 or more other than a Break's
  EdlBadRegion,      // a sequence entry naming no live region
  EdlBadString,      // a path or name without its NUL
  EdlBadLevel,       // a mixer step above the top level
};

// Finds the blocks of `length` bytes and checks them; EdlOk with `out` filled, or the first
// fault found. An archive's file records keep their length in bytes 124 to 127.
EDLCHECK ParseEditListImage(const uint8_t* image, uint32_t length, bool archive, EDLLAYOUT& out);
