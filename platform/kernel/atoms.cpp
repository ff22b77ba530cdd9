// Global atoms and registered window messages: case-insensitive names numbered from 0xC000.
#include "kernel/winkernel.h"
#include "machine/clock.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <string>

namespace {

constexpr ATOM kFirstStringAtom = 0xC000;
constexpr size_t kMaxAtomName = 255;

std::string Key(const char* s) {
  std::string k(s);
  for (char& c : k) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return k;
}

class AtomTable {
 public:
  // 0 when the table is full or the name is no name.
  ATOM Add(const char* name, bool counted) {
    const std::string key = Key(name);
    auto it = by_name_.find(key);
    if (it != by_name_.end()) {
      if (counted) ++entries_[it->second].refs;
      return it->second;
    }
    for (uint32_t a = kFirstStringAtom; a <= 0xFFFF; ++a) {
      if (!entries_.count(static_cast<ATOM>(a))) {
        entries_[static_cast<ATOM>(a)] = Entry{name, 1};
        by_name_[key] = static_cast<ATOM>(a);
        return static_cast<ATOM>(a);
      }
    }
    return 0;
  }
  ATOM Find(const char* name) const {
    auto it = by_name_.find(Key(name));
    return it == by_name_.end() ? 0 : it->second;
  }
  bool Delete(ATOM atom) {
    auto it = entries_.find(atom);
    if (it == entries_.end()) return false;
    if (--it->second.refs == 0) {
      by_name_.erase(Key(it->second.name.c_str()));
      entries_.erase(it);
    }
    return true;
  }
  const std::string* Name(ATOM atom) const {
    auto it = entries_.find(atom);
    return it == entries_.end() ? nullptr : &it->second.name;
  }

 private:
  struct Entry {
    std::string name;  // as first added
    uint32_t refs = 0;
  };
  std::map<ATOM, Entry> entries_;
  std::map<std::string, ATOM> by_name_;
};

AtomTable& GlobalAtoms() {
  static AtomTable table;
  return table;
}

AtomTable& Messages() {
  static AtomTable table;
  return table;
}

// An integer atom: MAKEINTATOM(n) or "#n", with n from 1 to 0xBFFF; 0 if the name is not one.
bool IntegerAtom(LPCSTR s, ATOM& out) {
  uint32_t n = 0;
  if (IS_INTRESOURCE(s)) {
    n = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(s));
  } else if (s[0] == '#' && s[1] != '\0') {
    for (const char* p = s + 1; *p; ++p) {
      if (!std::isdigit(static_cast<unsigned char>(*p)) || n >= kFirstStringAtom) return true;
      n = n * 10 + static_cast<uint32_t>(*p - '0');
    }
  } else {
    return false;
  }
  out = (n > 0 && n < kFirstStringAtom) ? static_cast<ATOM>(n) : 0;
  return true;
}

bool IsName(LPCSTR s) { return s != nullptr && s[0] != '\0' && std::strlen(s) <= kMaxAtomName; }

}  // namespace

ATOM GlobalAddAtom(LPCSTR lpszString) {
  VYR_PREEMPT();
  ATOM atom = 0;
  if (IntegerAtom(lpszString, atom)) return atom;
  return IsName(lpszString) ? GlobalAtoms().Add(lpszString, true) : 0;
}

ATOM GlobalFindAtom(LPCSTR lpszString) {
  VYR_PREEMPT();
  ATOM atom = 0;
  if (IntegerAtom(lpszString, atom)) return atom;
  return IsName(lpszString) ? GlobalAtoms().Find(lpszString) : 0;
}

ATOM GlobalDeleteAtom(ATOM atom) {
  VYR_PREEMPT();
  if (atom > 0 && atom < kFirstStringAtom) return 0;
  return GlobalAtoms().Delete(atom) ? 0 : atom;
}

UINT GlobalGetAtomName(ATOM atom, LPSTR lpszBuffer, int cbBuffer) {
  VYR_PREEMPT();
  if (lpszBuffer == nullptr || cbBuffer <= 0 || atom == 0) return 0;
  std::string name;
  if (atom < kFirstStringAtom) {
    name.assign(1, '#');
    name += std::to_string(atom);
  } else if (const std::string* n = GlobalAtoms().Name(atom)) {
    name = *n;
  } else {
    lpszBuffer[0] = '\0';
    return 0;
  }
  lstrcpyn(lpszBuffer, name.c_str(), cbBuffer);
  return static_cast<UINT>(std::strlen(lpszBuffer));
}

UINT RegisterWindowMessage(LPCSTR lpsz) {
  VYR_PREEMPT();
  if (IS_INTRESOURCE(lpsz) || !IsName(lpsz)) return 0;
  return Messages().Add(lpsz, false);
}
