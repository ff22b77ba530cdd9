// The DOS file handle table and the file calls of KERNEL over it.
#include "harness/faults.h"
#include "kernel/dosfs.h"
#include "kernel/task.h"
#include "kernel/winkernel.h"
#include "machine/clock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <string>

namespace fs = std::filesystem;

namespace vyr::kernel {
namespace {

constexpr HFILE kFirstHandle = 5;
constexpr UINT kDefaultHandleCount = 20;
constexpr UINT kMaxHandleCount = 255;
constexpr UINT kFailedCount = 0xFFFF;

struct OpenDosFile {
  int fd = -1;
  int mode = READ;
  char drive = 0;  // 0 for a file outside the mapped drives (the program's folder)
};

struct FileTable {
  std::map<HFILE, OpenDosFile> open;
  UINT handle_count = kDefaultHandleCount;

  ~FileTable() {
    for (auto& [h, f] : open) ::close(f.fd);
  }
};

FileTable& Files() {
  static FileTable table;
  return table;
}

OpenDosFile* Find(HFILE h) {
  auto it = Files().open.find(h);
  return it == Files().open.end() ? nullptr : &it->second;
}

UINT ErrnoToDos(int err) {
  switch (err) {
    case ENOENT: return DOSERR_FILE_NOT_FOUND;
    case ENOTDIR: return DOSERR_PATH_NOT_FOUND;
    case EMFILE:
    case ENFILE: return DOSERR_TOO_MANY_OPEN_FILES;
    default: return DOSERR_ACCESS_DENIED;
  }
}

// A handle for an open host descriptor; HFILE_ERROR (and the descriptor closed) when the
// table is full.
HFILE AddHandle(int fd, int mode, char drive, UINT& error) {
  FileTable& t = Files();
  const HFILE last = static_cast<HFILE>(std::min<UINT>(t.handle_count, kMaxHandleCount) - 1);
  for (HFILE h = kFirstHandle; h <= last; ++h) {
    if (!t.open.count(h)) {
      t.open[h] = OpenDosFile{fd, mode, drive};
      return h;
    }
  }
  ::close(fd);
  error = DOSERR_TOO_MANY_OPEN_FILES;
  return HFILE_ERROR;
}

int HostFlags(int mode) {
  switch (mode & 3) {
    case WRITE: return O_WRONLY;
    case READ_WRITE: return O_RDWR;
    default: return O_RDONLY;
  }
}

struct Located {
  std::string host;
  std::string dos;  // the full path the program sees
  char drive = 0;
  bool exists = false;
  bool parent_exists = false;
};

bool IsBareName(std::string_view name) {
  return name.find_first_of("\\/:") == std::string_view::npos;
}

// Finds a path: a DOS path on a mapped drive, or (for a bare name not in the current
// directory, when `search` is set) a file in the program's folder.
bool Locate(std::string_view name, bool search, Located& out, UINT& error) {
  auto full = FullDosPath(name, error);
  if (!full) return false;
  const HostPath host = ResolveHost(*full);
  out = Located{host.path, full->Text(), full->drive, host.exists, host.parent_exists};
  std::error_code ec;
  if (host.exists && !fs::is_regular_file(host.path, ec)) {
    error = DOSERR_ACCESS_DENIED;
    return false;
  }
  if (!host.exists && search && IsBareName(name)) {
    const fs::path dir = ProgramFolder();
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
      const std::string entry = it->path().filename().string();
      if (lstrcmpi(entry.c_str(), std::string(name).c_str()) == 0 && it->is_regular_file(ec)) {
        out = Located{it->path().string(), it->path().string(), 0, true, true};
        return true;
      }
    }
  }
  error = 0;
  return true;
}

// DOS's packed date and time of a file, as OpenFile keeps them.
void FillDateTime(int fd, OFSTRUCT& of) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return;
  std::tm tm {};
  const time_t t = st.st_mtime;
  localtime_r(&t, &tm);
  const uint16_t date = static_cast<uint16_t>(((std::max(tm.tm_year - 80, 0)) << 9) | ((tm.tm_mon + 1) << 5) | tm.tm_mday);
  const uint16_t time = static_cast<uint16_t>((tm.tm_hour << 11) | (tm.tm_min << 5) | (tm.tm_sec / 2));
  of.reserved[0] = static_cast<BYTE>(date);
  of.reserved[1] = static_cast<BYTE>(date >> 8);
  of.reserved[2] = static_cast<BYTE>(time);
  of.reserved[3] = static_cast<BYTE>(time >> 8);
}

HFILE OpenLocated(const Located& where, int mode, UINT& error) {
  if (!where.exists) {
    error = where.parent_exists ? DOSERR_FILE_NOT_FOUND : DOSERR_PATH_NOT_FOUND;
    return HFILE_ERROR;
  }
  const int fd = ::open(where.host.c_str(), HostFlags(mode) | O_CLOEXEC);
  if (fd < 0) {
    error = ErrnoToDos(errno);
    return HFILE_ERROR;
  }
  return AddHandle(fd, mode & 3, where.drive, error);
}

HFILE CreateLocated(const Located& where, int attributes, UINT& error) {
  if (where.drive == 0 || !where.parent_exists) {
    error = DOSERR_PATH_NOT_FOUND;
    return HFILE_ERROR;
  }
  std::error_code ec;
  if (fs::is_directory(where.host, ec)) {
    error = DOSERR_ACCESS_DENIED;
    return HFILE_ERROR;
  }
  const mode_t perms = (attributes & ATTR_READONLY) ? 0444 : IsProgramFileName(where.host) ? 0777 : 0666;
  const int fd = ::open(where.host.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, perms);
  if (fd < 0) {
    error = ErrnoToDos(errno);
    return HFILE_ERROR;
  }
  return AddHandle(fd, READ_WRITE, where.drive, error);
}

// Reads up to `count` bytes; a short read fault gives half of them.
long ReadFile(HFILE h, void* buffer, uint64_t count) {
  OpenDosFile* f = Find(h);
  if (f == nullptr || (f->mode & 3) == WRITE || (buffer == nullptr && count != 0)) return -1;
  if (harness::FaultFires("file.readfail")) return -1;
  if (count != 0 && harness::FaultFires("file.read")) count /= 2;
  uint64_t done = 0;
  auto* p = static_cast<uint8_t*>(buffer);
  while (done < count) {
    const ssize_t n = ::read(f->fd, p + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return done ? static_cast<long>(done) : -1;
    if (n == 0) break;
    done += static_cast<uint64_t>(n);
  }
  return static_cast<long>(done);
}

// A write of no bytes sets the length to the position. Growing the file claims the space at
// once, as DOS allocates the clusters: a disk without room refuses, and the length stays.
long SetLengthAt(const OpenDosFile& f, off_t pos) {
  struct stat st {};
  if (::fstat(f.fd, &st) != 0) return -1;
  if (pos <= st.st_size) return ::ftruncate(f.fd, pos) == 0 ? 0 : -1;
  const auto grow = static_cast<uint64_t>(pos - st.st_size);
  if (harness::FaultFires("disk.full")) return -1;
  if (f.drive != 0 && grow > DriveRoomLeft(f.drive)) return -1;
#if defined(__linux__)
  if (::fallocate(f.fd, 0, st.st_size, static_cast<off_t>(grow)) == 0) return 0;
  if (errno != EOPNOTSUPP) return -1;  // ENOSPC among them
#endif
  return ::ftruncate(f.fd, pos) == 0 ? 0 : -1;
}

// Writes up to `count` bytes; a full disk takes what fits. 0 bytes set the length (above).
long WriteFile(HFILE h, const void* buffer, uint64_t count) {
  OpenDosFile* f = Find(h);
  if (f == nullptr || (f->mode & 3) == READ || (buffer == nullptr && count != 0)) return -1;
  const off_t pos = ::lseek(f->fd, 0, SEEK_CUR);
  if (count == 0) return SetLengthAt(*f, pos);
  if (harness::FaultFires("file.writefail")) return -1;
  if (harness::FaultFires("disk.full")) return 0;
  if (harness::FaultFires("file.write")) count /= 2;
  if (f->drive != 0) {
    const uint64_t room = DriveRoomLeft(f->drive);
    if (room != UINT64_MAX) {
      struct stat st {};
      ::fstat(f->fd, &st);
      const uint64_t end = static_cast<uint64_t>(pos) + count;
      const uint64_t size = static_cast<uint64_t>(st.st_size);
      if (end > size && end - size > room) count -= std::min(count, end - size - room);
    }
  }
  uint64_t done = 0;
  const auto* p = static_cast<const uint8_t*>(buffer);
  while (done < count) {
    const ssize_t n = ::write(f->fd, p + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<uint64_t>(n);
  }
  if (VerifyFlag()) ::fdatasync(f->fd);
  return static_cast<long>(done);
}

}  // namespace

// Tests: closes every file and puts the handle count back.
void ResetFileTable() {
  FileTable& t = Files();
  for (auto& [h, f] : t.open) ::close(f.fd);
  t.open.clear();
  t.handle_count = kDefaultHandleCount;
}

}  // namespace vyr::kernel

using namespace vyr::kernel;

HFILE _lopen(LPCSTR lpszFileName, int fnOpenMode) {
  VYR_PREEMPT();
  if (lpszFileName == nullptr) return HFILE_ERROR;
  Located where;
  UINT error = 0;
  if (!Locate(lpszFileName, false, where, error)) return HFILE_ERROR;
  return OpenLocated(where, fnOpenMode, error);
}

HFILE _lcreat(LPCSTR lpszFileName, int fnAttribute) {
  VYR_PREEMPT();
  if (lpszFileName == nullptr) return HFILE_ERROR;
  Located where;
  UINT error = 0;
  if (!Locate(lpszFileName, false, where, error)) return HFILE_ERROR;
  return CreateLocated(where, fnAttribute, error);
}

UINT _lread(HFILE hf, LPVOID hpvBuffer, UINT cbBuffer) {
  VYR_PREEMPT();
  const long n = ReadFile(hf, hpvBuffer, cbBuffer);
  return n < 0 ? kFailedCount : static_cast<UINT>(n);
}

UINT _lwrite(HFILE hf, LPCSTR hpvBuffer, UINT cbBuffer) {
  VYR_PREEMPT();
  const long n = WriteFile(hf, hpvBuffer, cbBuffer);
  return n < 0 ? kFailedCount : static_cast<UINT>(n);
}

long _hread(HFILE hf, LPVOID hpvBuffer, long cbBuffer) {
  VYR_PREEMPT();
  if (cbBuffer < 0) return -1;
  return ReadFile(hf, hpvBuffer, static_cast<uint64_t>(cbBuffer));
}

long _hwrite(HFILE hf, LPCSTR hpvBuffer, long cbBuffer) {
  VYR_PREEMPT();
  if (cbBuffer < 0) return -1;
  return WriteFile(hf, hpvBuffer, static_cast<uint64_t>(cbBuffer));
}

LONG _llseek(HFILE hf, LONG lOffset, int nOrigin) {
  VYR_PREEMPT();
  OpenDosFile* f = Find(hf);
  if (f == nullptr || nOrigin < 0 || nOrigin > 2) return HFILE_ERROR;
  static constexpr int kWhence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
  const off_t cur = ::lseek(f->fd, 0, SEEK_CUR);
  const off_t base = nOrigin == 0 ? 0 : nOrigin == 1 ? cur : ::lseek(f->fd, 0, SEEK_END);
  const int64_t target = static_cast<int64_t>(base) + lOffset;
  if (target < 0 || target > INT32_MAX) {
    ::lseek(f->fd, cur, SEEK_SET);
    return HFILE_ERROR;
  }
  const off_t at = ::lseek(f->fd, lOffset, kWhence[nOrigin]);
  return at < 0 ? HFILE_ERROR : static_cast<LONG>(at);
}

HFILE _lclose(HFILE hf) {
  VYR_PREEMPT();
  auto& open = Files().open;
  auto it = open.find(hf);
  if (it == open.end()) return HFILE_ERROR;
  const int rc = ::close(it->second.fd);
  open.erase(it);
  return rc == 0 ? 0 : HFILE_ERROR;
}

HFILE OpenFile(LPCSTR lpszFileName, OFSTRUCT* lpOpenBuff, UINT fuMode) {
  VYR_PREEMPT();
  if (lpOpenBuff == nullptr) return HFILE_ERROR;
  OFSTRUCT& of = *lpOpenBuff;
  std::string name = (fuMode & OF_REOPEN) ? std::string(of.szPathName, strnlen(of.szPathName, sizeof of.szPathName))
                                          : (lpszFileName ? std::string(lpszFileName) : std::string());
  of.cBytes = 136;
  of.fFixedDisk = 1;
  of.nErrCode = 0;
  Located where;
  UINT error = 0;
  const bool search = !(fuMode & (OF_CREATE | OF_PARSE));
  if (!Locate(name, search, where, error)) {
    of.nErrCode = error;
    return HFILE_ERROR;
  }
  lstrcpyn(of.szPathName, where.dos.c_str(), sizeof of.szPathName);
  if (fuMode & OF_PARSE) return 0;
  if (fuMode & OF_DELETE) {
    std::error_code ec;
    if (!where.exists || !fs::remove(where.host, ec)) {
      of.nErrCode = where.parent_exists ? DOSERR_FILE_NOT_FOUND : DOSERR_PATH_NOT_FOUND;
      return HFILE_ERROR;
    }
    return 1;
  }
  const HFILE h = (fuMode & OF_CREATE) ? CreateLocated(where, ATTR_NORMAL, error)
                                       : OpenLocated(where, static_cast<int>(fuMode & 3), error);
  if (h == HFILE_ERROR) {
    of.nErrCode = error;
    return HFILE_ERROR;
  }
  FillDateTime(Find(h)->fd, of);
  if (fuMode & OF_EXIST) _lclose(h);
  return h;
}

UINT SetHandleCount(UINT cHandles) {
  VYR_PREEMPT();
  FileTable& t = Files();
  t.handle_count = std::clamp<UINT>(cHandles, kDefaultHandleCount, kMaxHandleCount);
  return t.handle_count;
}
