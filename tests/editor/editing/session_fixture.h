// The started editor with its EditList View, sound files of a known pattern in the test's own
// folder, and helpers that run the session commands as the menu does and read back the tables.
#pragma once

#include "core/files/soundfile.h"
#include "core/pending/pending.h"
#include "core/program/startup.h"
#include "core/transport/playback.h"
#include "editing/regions.h"
#include "editing/seqlist.h"
#include "editing/tables.h"
#include "harness/eventlog.h"
#include "harness/idle.h"
#include "harness/testapi.h"
#include "kernel/bytes.h"
#include "multitrack/tracks.h"
#include "editor/view_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace vyr::sessiontest {

// Serves for sequence entries and for mixer steps; in a step `region` carries the level and
// `value` the time. The defaulted == lets a test compare whole vectors.
struct Entry {
  uint16_t region;
  uint32_t value;
  bool operator==(const Entry&) const = default;
};

class SessionTest : public viewtest::ViewTest {
 protected:
  // The editor's 8-byte sound file of `frames` pattern frames, by its full path.
  std::string MakeSoundFile(const char* name, uint32_t frames) {
    // Eight header bytes come before the samples and a frame takes 4 bytes, so 100 frames make a
    // file of 408 bytes.
    std::vector<uint8_t> bytes = {'V', 'Y', 'R', ' ', 0x22, 0x56, 0, 0};
    const auto samples = soundtest::PatternFrames(frames);
    bytes.insert(bytes.end(), samples.begin(), samples.end());
    const std::string path = soundtest::TestFolder() + "\\" + name;
    soundtest::WriteDosFile(path.c_str(), bytes);
    return path;
  }
  // OpenSoundFile takes no argument, so the path has to be in szSoundFileName before the call. A
  // failed ASSERT returns only from this helper; the calling test runs on.
  void OpenSound(const std::string& path) {
    lstrcpy(szSoundFileName, path.c_str());
    OpenSoundFile();
    ASSERT_GT(HandleSoundFile, 0) << path;
  }

  // A menu command run from the message loop, with `keys` typed into the dialog it opens.
  void Command(UINT id, const std::string& typed = "", const std::string& keys = "enter") {
    // Posted, not sent: SendMessage would not return while a modal dialog was open, and the script
    // that answers it would never start. The text goes in before the closing key, and empty `keys`
    // presses none.
    PostMessage(hWndMain, WM_COMMAND, id, 0);
    harness::Script s;
    if (!typed.empty()) s.Type(typed);
    if (!keys.empty()) s.Key(keys);
    ASSERT_TRUE(s.RunUntilIdle()) << s.Error();
  }
  void CreateRegionNamed(uint32_t begin, uint32_t end, const std::string& name) {
    MarkBegin = begin;
    MarkEnd = end;
    Command(1210, name);
  }

  static HWND Regions() { return RegionsList(); }
  static HWND Sequence() { return SequenceList(); }
  static std::string LineText(HWND list, int line) {
    char text[64] = "";
    // LB_GETTEXT takes no buffer size, so the length is asked first: 63 characters and the
    // terminator just fill `text`, and a longer line comes back as an empty string.
    if (SendMessage(list, LB_GETTEXTLEN, static_cast<WPARAM>(line), 0) < 64)
      SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(line), reinterpret_cast<LPARAM>(text));
    return text;
  }
  static std::vector<std::string> Lines(HWND list) {
    std::vector<std::string> lines;
    for (int i = 0; i < ListLineCount(list); ++i) lines.push_back(LineText(list, i));
    return lines;
  }
  // LB_SETCURSEL sends the parent no LBN_SELCHANGE, so a handler waiting for that notice does not
  // run. Line -1, RegionLine's answer for an unknown name, clears the selection.
  static void SelectLine(HWND list, int line) { SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(line), 0); }
  // The Regions line showing `name`.
  static int RegionLine(const std::string& name) {
    // The whole line must equal the name; of several equal lines the first one counts.
    const auto lines = Lines(Regions());
    for (size_t i = 0; i < lines.size(); ++i)
      if (lines[i] == name) return static_cast<int>(i);
    return -1;
  }

  struct Region {
    std::string name;
    uint32_t begin, end;
    uint16_t file;
  };
  static Region RegionRec(uint16_t region) {
    // The pointer holds only until GlobalUnlock, so everything is copied into `r` before it.
    auto* t = static_cast<uint8_t*>(GlobalLock(hRegionTable));
    const uint8_t* rec = RegionRecord(t, region);
    // strnlen stops at 24 bytes, so a name that fills its field needs no terminator.
    Region r{std::string(reinterpret_cast<const char*>(rec), strnlen(reinterpret_cast<const char*>(rec), 24)),
             RegionRecBegin(rec), RegionRecEnd(rec), RegionRecFile(rec)};
    GlobalUnlock(hRegionTable);
    return r;
  }
  static uint16_t RegionMark(uint16_t region) {
    auto* t = static_cast<uint8_t*>(GlobalLock(hRegionTable));
    // The mark overlaps the start of the name that RegionRec reads: a name beginning with "AB"
    // gives 0x4241.
    const uint16_t mark = GetLe16(RegionRecord(t, region));
    GlobalUnlock(hRegionTable);
    return mark;
  }
  static std::string FilePath(uint16_t slot) {
    auto* t = static_cast<uint8_t*>(GlobalLock(hFileTable));
    std::string p(reinterpret_cast<const char*>(FileRecord(t, slot)), strnlen(reinterpret_cast<const char*>(FileRecord(t, slot)), 128));
    GlobalUnlock(hFileTable);
    return p;
  }
  static uint16_t FileMark(uint16_t slot) {
    auto* t = static_cast<uint8_t*>(GlobalLock(hFileTable));
    // Here the mark overlaps the path, so a slot whose path begins with "C:" gives 0x3A43.
    const uint16_t mark = GetLe16(FileRecord(t, slot));
    GlobalUnlock(hFileTable);
    return mark;
  }
  static int16_t FileHandle(uint16_t slot) {
    auto* t = static_cast<uint8_t*>(GlobalLock(hFileTable));
    const int16_t h = FileRecHandle(FileRecord(t, slot));
    GlobalUnlock(hFileTable);
    return h;
  }

  // A track's entries before its end entry.
  static std::vector<Entry> Track(int track) {
    // The SeqEntryMax limit ends the walk in a full table that has no end entry.
    auto* seq = static_cast<uint8_t*>(GlobalLock(hTrackSeqTable[track]));
    std::vector<Entry> out;
    for (uint16_t i = 0; i < SeqEntryMax && SeqEntryRegion(SeqEntry(seq, i)) != MARK_END; ++i)
      out.push_back({SeqEntryRegion(SeqEntry(seq, i)), SeqEntryValue(SeqEntry(seq, i))});
    GlobalUnlock(hTrackSeqTable[track]);
    return out;
  }
  // Sets a track's entries; the shown track's list follows.
  static void SetTrack(int track, const std::vector<Entry>& entries) {
    auto* seq = static_cast<uint8_t*>(GlobalLock(hTrackSeqTable[track]));
    // No end entry is written after the last one: the 0xFF fill stands there instead, and it also
    // wipes what a longer earlier list left. `entries` must hold at most SeqEntryMax.
    std::memset(seq, 0xFF, uint32_t{SeqEntryMax} * SeqEntrySize);
    for (size_t i = 0; i < entries.size(); ++i)
      SetSeqEntry(SeqEntry(seq, static_cast<uint16_t>(i)), entries[i].region, entries[i].value);
    GlobalUnlock(hTrackSeqTable[track]);
    if (track == ActiveTrack) FillSequenceList();
  }
  // Mixer steps (level, time) of a track.
  static std::vector<Entry> Mix(int track) {
    auto* mix = static_cast<uint8_t*>(GlobalLock(hTrackMixTable[track]));
    std::vector<Entry> out;
    for (uint16_t i = 0; i < SeqEntryMax && SeqEntryRegion(SeqEntry(mix, i)) != MARK_END; ++i)
      out.push_back({SeqEntryRegion(SeqEntry(mix, i)), SeqEntryValue(SeqEntry(mix, i))});
    GlobalUnlock(hTrackMixTable[track]);
    return out;
  }
  // Same fill and limit as SetTrack, but no list is refreshed afterwards.
  static void SetMix(int track, const std::vector<Entry>& steps) {
    auto* mix = static_cast<uint8_t*>(GlobalLock(hTrackMixTable[track]));
    std::memset(mix, 0xFF, uint32_t{SeqEntryMax} * SeqEntrySize);
    for (size_t i = 0; i < steps.size(); ++i)
      SetSeqEntry(SeqEntry(mix, static_cast<uint16_t>(i)), steps[i].region, steps[i].value);
    GlobalUnlock(hTrackMixTable[track]);
  }

  // The message boxes logged since the last clear.
  static std::vector<std::string> Boxes() {
    std::vector<std::string> out;
    // rfind from position 0 matches only at the start of the line, so a line that merely contains
    // the word is left out.
    for (const std::string& l : harness::EventLines())
      if (l.rfind("messagebox ", 0) == 0) out.push_back(l);
    return out;
  }
  static bool SawBox(const std::string& text) {
    for (const std::string& b : Boxes())
      if (b.find(harness::Quote(text)) != std::string::npos) return true;
    return false;
  }
};

}  // namespace vyr::sessiontest
