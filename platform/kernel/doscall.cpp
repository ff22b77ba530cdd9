// The DOS-call entry and its wrappers.
#include "harness/faults.h"
#include "kernel/dosfs.h"
#include "kernel/windos.h"
#include "kernel/winkernel.h"
#include "machine/clock.h"
#include "machine/config.h"

#include <algorithm>
#include <cstring>

using namespace vyr::kernel;

namespace {

constexpr WORD kInvalidFunction = 1;
constexpr UINT kMinLastDrive = 5;  // DOS's default LASTDRIVE=E

void Fail(DOSREGS& r, UINT error) {
  r.cflag = 1;
  r.ax = static_cast<WORD>(error);
}

void Result(DOSREGS& r, UINT error) {
  if (error) Fail(r, error);
}

UINT DriveCount() {
  UINT last = kMinLastDrive;
  for (char d : DosDrives()) last = std::max<UINT>(last, static_cast<UINT>(d - 'A' + 1));
  return last;
}

}  // namespace

void DOS3Call(DOSREGS& r) {
  VYR_PREEMPT();
  r.cflag = 0;
  const BYTE function = HIBYTE(r.ax);
  const BYTE al = LOBYTE(r.ax);
  const BYTE dl = LOBYTE(r.dx);
  switch (function) {
    case 0x0E:
      SetCurrentDrive(dl);
      r.ax = MAKEWORD(static_cast<BYTE>(DriveCount()), function);
      break;
    case 0x19:
      r.ax = MAKEWORD(CurrentDrive(), function);
      break;
    case 0x25:
      vyr::machine::SetVector(al, r.handler);
      break;
    case 0x35:
      r.handler = vyr::machine::GetVector(al);
      break;
    case 0x2E:
      SetVerifyFlag(al != 0);
      break;
    case 0x54:
      r.ax = MAKEWORD(VerifyFlag() ? 1 : 0, function);
      break;
    case 0x36: {
      DiskFree f;
      if (!GetDiskFree(dl, f)) {
        r.ax = 0xFFFF;
        break;
      }
      r.ax = f.sectors_per_cluster;
      r.bx = f.free_clusters;
      r.cx = f.bytes_per_sector;
      r.dx = f.total_clusters;
      break;
    }
    case 0x39:
    case 0x3A:
    case 0x3B:
    case 0x41:
      if (r.ds_dx == nullptr) {
        Fail(r, 3);
        break;
      }
      Result(r, function == 0x39   ? MakeDirectory(r.ds_dx)
                : function == 0x3A ? RemoveDirectory(r.ds_dx)
                : function == 0x3B ? ChangeDirectory(r.ds_dx)
                                   : DeleteFile(r.ds_dx));
      break;
    case 0x56:
      if (r.ds_dx == nullptr || r.es_di == nullptr) {
        Fail(r, 3);
        break;
      }
      if (vyr::harness::FaultFires("file.rename")) {
        Fail(r, 5);  // access denied
        break;
      }
      Result(r, RenameFile(r.ds_dx, r.es_di));
      break;
    case 0x47: {
      const char letter = static_cast<char>(dl == 0 ? 'A' + CurrentDrive() : 'A' + dl - 1);
      if (dl > 26 || DriveFolder(letter).empty() || r.ds_si == nullptr) {
        Fail(r, 15);
        break;
      }
      const std::string dir = CurrentDirectory(letter);
      const size_t n = std::min(dir.size(), kMaxDosDirectory);
      std::memcpy(r.ds_si, dir.data(), n);
      r.ds_si[n] = '\0';
      r.ax = 0x0100;  // DOS leaves this in AX on success
      break;
    }
    default:
      Fail(r, kInvalidFunction);
      break;
  }
}

UINT DosSelectDrive(UINT drive) {
  DOSREGS r;
  r.ax = 0x0E00;
  r.dx = static_cast<WORD>(drive & 0xFF);
  DOS3Call(r);
  return LOBYTE(r.ax);
}

UINT DosGetCurrentDrive() {
  DOSREGS r;
  r.ax = 0x1900;
  DOS3Call(r);
  return LOBYTE(r.ax);
}

BOOL DosGetCurrentDirectory(UINT drive, LPSTR buffer64) {
  DOSREGS r;
  r.ax = 0x4700;
  r.dx = static_cast<WORD>(drive & 0xFF);
  r.ds_si = buffer64;
  DOS3Call(r);
  return r.cflag ? FALSE : TRUE;
}

vyr::machine::InterruptHandler DosGetVector(BYTE vector) {
  DOSREGS r;
  r.ax = MAKEWORD(vector, 0x35);
  DOS3Call(r);
  return r.handler;
}

void DosSetVector(BYTE vector, vyr::machine::InterruptHandler handler) {
  DOSREGS r;
  r.ax = MAKEWORD(vector, 0x25);
  r.handler = handler;
  DOS3Call(r);
}

void DosSetVerify(BOOL on) {
  DOSREGS r;
  r.ax = MAKEWORD(on ? 1 : 0, 0x2E);
  DOS3Call(r);
}

BOOL DosGetVerify() {
  DOSREGS r;
  r.ax = 0x5400;
  DOS3Call(r);
  return LOBYTE(r.ax) ? TRUE : FALSE;
}

BOOL DosGetFreeSpace(UINT drive, DOSFREESPACE* out) {
  DOSREGS r;
  r.ax = 0x3600;
  r.dx = static_cast<WORD>(drive & 0xFF);
  DOS3Call(r);
  if (r.ax == 0xFFFF) return FALSE;
  if (out) *out = DOSFREESPACE{r.ax, r.bx, r.cx, r.dx};
  return TRUE;
}

namespace {
UINT PathCall(BYTE function, LPCSTR path, LPCSTR to = nullptr) {
  DOSREGS r;
  r.ax = MAKEWORD(0, function);
  r.ds_dx = path;
  r.es_di = to;
  DOS3Call(r);
  return r.cflag ? r.ax : 0;
}
}  // namespace

UINT DosMakeDirectory(LPCSTR path) { return PathCall(0x39, path); }
UINT DosRemoveDirectory(LPCSTR path) { return PathCall(0x3A, path); }
UINT DosChangeDirectory(LPCSTR path) { return PathCall(0x3B, path); }
UINT DosDeleteFile(LPCSTR path) { return PathCall(0x41, path); }
UINT DosRenameFile(LPCSTR from, LPCSTR to) { return PathCall(0x56, from, to); }
