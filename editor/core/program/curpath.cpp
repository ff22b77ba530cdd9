/*
 * Builds the current path from DOS drive number and directory; drive 2 gives C, and a root's
 * backslash isn't doubled.
 */
#include "core/program/carried.h"

#include "dos.h"

#include <cstring>

void GetCurPath(char* buffer) {
  char dir[128] = "";
  UINT drive = DosGetCurrentDrive();
  DosGetCurrentDirectory(0, dir);
  wsprintf(buffer, "%c:\\%s", static_cast<int>('A' + drive), dir);
  size_t n = std::strlen(buffer);
  if (n && buffer[n - 1] != '\\' && n + 1 < 128) {
    buffer[n] = '\\';
    buffer[n + 1] = 0;
  }
}
