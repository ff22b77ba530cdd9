// The DOS view of the host's files: drive letters mapped to host folders by the machine file,
// a current drive and a current directory per drive, DOS path rules (names of at most 8.3
// characters, paths that fit the programs' 128-byte buffers) and case-insensitive lookup of
// every path element (new names are created as typed). The file dialogs list directories and
// drives through ListDosDirectory and DosDrives.
#pragma once

#include "wintypes.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vyr::kernel {

// A name in upper case, as DOS compares and shows names.
std::string Upper(std::string_view s);
// A module's or program's name: its file name without directory and extension, in upper case.
std::string ModuleNameOf(std::string_view path);

constexpr size_t kMaxDosPath = 127;      // characters of a full path, so it fits 128 bytes
constexpr size_t kMaxDosDirectory = 63;  // of a directory below its drive's root (function 47h)

// DOS attribute bits.
constexpr uint8_t kAttrReadOnly = 0x01;
constexpr uint8_t kAttrHidden = 0x02;
constexpr uint8_t kAttrSystem = 0x04;
constexpr uint8_t kAttrDirectory = 0x10;
constexpr uint8_t kAttrArchive = 0x20;

// A full DOS path: its drive and its elements below the root.
struct DosPath {
  char drive = 'C';
  std::vector<std::string> elements;

  std::string Text() const;  // "C:\VYR\TAKE1.WAV", "C:\"
};

// A path made full against the current drive and directory. On failure `error` holds the
// DOS error code (3 for a bad or too long name or path, 15 for a drive that is not mapped).
std::optional<DosPath> FullDosPath(std::string_view path, UINT& error);
// DOS knows a program by its name alone: a file ending in .EXE or .COM (any case) is made
// executable on the host when it is created or renamed to such a name.
bool IsProgramFileName(std::string_view name);
// True for a name DOS accepts: 1 to 8 characters, optionally a dot and up to 3 more.
bool IsValidDosName(std::string_view name);

// Where a DOS path is on the host. `exists` tells whether every element was found. A path that a
// symbolic link leads out of its drive's folder is found nowhere, not even its parent.
struct HostPath {
  std::string path;
  bool exists = false;
  bool parent_exists = false;  // every element but the last was found, as directories
};
HostPath ResolveHost(const DosPath& path);

// The host folder of a mapped drive, created on first use; empty for a drive not mapped.
std::string DriveFolder(char drive);
std::vector<char> DosDrives();

// The current drive (0 = A) and the current directory of a drive, without drive or leading
// backslash ("VYR\TAKES", "" at the root).
uint8_t CurrentDrive();
bool SetCurrentDrive(uint8_t drive);
std::string CurrentDirectory(char drive);
// Each returns 0 or a DOS error code.
UINT ChangeDirectory(std::string_view path);
UINT MakeDirectory(std::string_view path);
UINT RemoveDirectory(std::string_view path);
UINT DeleteFile(std::string_view path);
UINT RenameFile(std::string_view from, std::string_view to);

struct DosDirEntry {
  std::string name;  // upper case, as DOS keeps it
  uint8_t attributes = 0;
  uint32_t size = 0;
};
// The entries of a directory matching a DOS wildcard pattern ("C:\VYR\*.SND", "*.*", "D:"),
// sorted by name, without "." and "..". Host names that are no DOS name are left out.
// Returns 0 or a DOS error code.
UINT ListDosDirectory(std::string_view pattern, std::vector<DosDirEntry>& out);
// DOS wildcard matching of one name: '*' fills the rest of the name or extension, '?' matches
// one character (or none at the end of a field).
bool MatchesDosPattern(std::string_view name, std::string_view pattern);

// Free space as DOS function 36h reports it: 16-bit fields, clamped as DOS clamps them.
struct DiskFree {
  uint16_t sectors_per_cluster = 0;
  uint16_t free_clusters = 0;
  uint16_t bytes_per_sector = 0;
  uint16_t total_clusters = 0;
};
// drive: 0 = the current drive, 1 = A. False for a drive that is not mapped.
bool GetDiskFree(uint8_t drive, DiskFree& out);
// Bytes a write may still add on a drive with a capacity limit (UINT64_MAX without one).
uint64_t DriveRoomLeft(char drive);

bool VerifyFlag();
void SetVerifyFlag(bool on);

// Tests: back to the start-up drive and directory, verify off.
void ResetDosFileSystem();
// Tests: every file handle closed, the handle count back to its default.
void ResetFileTable();

}  // namespace vyr::kernel
