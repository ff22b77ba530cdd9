/*
 * Checks how sound files are recognised, opened, refused and given their headers. Small builders
 * make WAVE images in memory, well formed or damaged, and the first tests pass them straight to
 * ParseSoundFileHeader. The OpenSound tests write files to disk, open them through the global
 * szSoundFileName and read the outcome from the global handles, lengths and titles and from the
 * harness's event log. A message box takes its reply from a queue, so answers are pushed before
 * the call that shows it. The last tests run WriteSoundFileHeader over finished recordings and
 * compare the bytes.
 */
#include "core/files/soundfile.h"

#include "cards/cardcaps.h"
#include "core/files/peakfile.h"
#include "core/program/mainwnd.h"
#include "core/program/startup.h"
#include "editor/sound_fixture.h"

#include "kernel/dosfs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include <cstring>
#include <string>
#include <vector>

namespace {

using vyr::soundtest::DosFileExists;
using vyr::soundtest::PatternFrames;
using vyr::soundtest::ReadDosFile;
using vyr::soundtest::WriteDosFile;

// One RIFF chunk to be written. The size field is separate from the body so that a test can store
// a size that does not match, such as 0 or FFFFFFFF for a recording that was cut off.
struct Chunk {
  std::string id;
  std::vector<uint8_t> body;
  uint32_t sizeField;  // as stored; the body may be shorter or longer
};

// Builds the 16-byte body of a fmt chunk. The byte rate and frame size follow from the other
// values: 44,100 Hz, 2 channels and 16 bits give 176,400 bytes a second and 4 bytes a frame.
std::vector<uint8_t> Fmt(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits) {
  std::vector<uint8_t> f(16);
  PutLe16(&f[0], tag);
  PutLe16(&f[2], channels);
  PutLe32(&f[4], rate);
  PutLe32(&f[8], rate * channels * bits / 8);
  PutLe16(&f[12], static_cast<uint16_t>(channels * bits / 8));
  PutLe16(&f[14], bits);
  return f;
}

Chunk Body(const std::string& id, std::vector<uint8_t> body) {
  // Taken before the move below, which leaves the vector without its contents.
  const uint32_t size = static_cast<uint32_t>(body.size());
  return {id, std::move(body), size};
}

// A RIFF file of the chunks in order, each padded to an even length as RIFF wants (unless
// `padded` is false, as some writers do).
std::vector<uint8_t> Riff(const std::vector<Chunk>& chunks, bool padded = true) {
  // The four zero bytes hold the place of the RIFF size, which is known once the chunks are in.
  std::vector<uint8_t> b = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
  for (const Chunk& c : chunks) {
    b.insert(b.end(), c.id.begin(), c.id.end());
    uint8_t size[4];
    PutLe32(size, c.sizeField);
    b.insert(b.end(), size, size + 4);
    b.insert(b.end(), c.body.begin(), c.body.end());
    // The pad byte follows the body but is not counted in the chunk's size field, so a reader has
    // to round an odd size up to find the next chunk.
    if (padded && (c.body.size() & 1)) b.push_back(0);
  }
  PutLe32(&b[4], static_cast<uint32_t>(b.size() - 8));
  return b;
}

// PatternFrames works in frames of 4 bytes, so a size that is no multiple of 4 is filled up with
// zeros: 5 bytes are one frame and one zero.
std::vector<uint8_t> Samples(uint32_t bytes) {
  std::vector<uint8_t> s = PatternFrames(bytes / 4);
  s.resize(bytes);
  return s;
}

Chunk Data(uint32_t bytes, uint32_t sizeField) { return {"data", Samples(bytes), sizeField}; }

// Finds the first sample byte by a plain search for the id, without walking the chunks, so the
// parser's result is checked by a different method. The search starts after the 12-byte RIFF lead,
// and 0 means there is no data chunk.
uint16_t DataOffset(const std::vector<uint8_t>& file) {
  for (size_t i = 12; i + 4 <= file.size(); ++i)
    if (std::memcmp(&file[i], "data", 4) == 0) return static_cast<uint16_t>(i + 8);
  return 0;
}

TEST(SoundFileHeader, LayoutsAsRead) {
  const auto stereo = Fmt(1, 2, 44100, 16);
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    SOUNDLAYOUT layout;
    uint16_t rate;
  };
  // The rate is stored low byte first: 22 56 is 0x5622, or 22,050. The four bytes after the 8-byte
  // header are one frame.
  std::vector<uint8_t> snd = {'V', 'Y', 'R', ' ', 0x22, 0x56, 0, 0, 1, 2, 3, 4};
  std::vector<uint8_t> raw = Samples(300);
  // The two rows about byte 250 mark how far the data id may lie. The lead and fmt chunk take 36
  // bytes and the LIST header 8, so a body of 202 puts the id at 246 to 249, and one of 204 puts
  // it at 248 to 251, which is too late. Odd chunks must be followed with or without their pad
  // byte, and a data size of 0 or FFFFFFFF does not make a file damaged.
  const Case cases[] = {
      {"canonical", Riff({Body("fmt ", stereo), Data(64, 64)}), SOUNDLAYOUT::Wave, 44100},
      {"chunk of odd size before fmt", Riff({Body("LIST", Samples(5)), Body("fmt ", stereo), Data(64, 64)}),
       SOUNDLAYOUT::Wave, 44100},
      {"chunk between fmt and data", Riff({Body("fmt ", stereo), Body("fact", Samples(4)), Data(64, 64)}),
       SOUNDLAYOUT::Wave, 44100},
      {"odd chunk before fmt without its pad byte",
       Riff({Body("LIST", Samples(5)), Body("fmt ", stereo), Data(64, 64)}, false), SOUNDLAYOUT::Wave, 44100},
      {"odd chunk before data without its pad byte",
       Riff({Body("fmt ", stereo), Body("LIST", Samples(7)), Data(64, 64)}, false), SOUNDLAYOUT::Wave, 44100},
      {"longer fmt", Riff({Body("fmt ", [&] { auto f = stereo; f.resize(18); return f; }()), Data(64, 64)}),
       SOUNDLAYOUT::Wave, 44100},
      {"data size 0 of a cut-off recording", Riff({Body("fmt ", Fmt(1, 2, 22050, 16)), Data(64, 0)}),
       SOUNDLAYOUT::Wave, 22050},
      {"data size FFFFFFFF", Riff({Body("fmt ", stereo), Data(64, 0xFFFFFFFFu)}), SOUNDLAYOUT::Wave, 44100},
      {"mono", Riff({Body("fmt ", Fmt(1, 1, 44100, 16)), Data(64, 64)}), SOUNDLAYOUT::WaveUnusable, 0},
      {"8 bit", Riff({Body("fmt ", Fmt(1, 2, 44100, 8)), Data(64, 64)}), SOUNDLAYOUT::WaveUnusable, 0},
      {"not PCM", Riff({Body("fmt ", Fmt(3, 2, 44100, 16)), Data(64, 64)}), SOUNDLAYOUT::WaveUnusable, 0},
      {"truncated fmt", Riff({Body("fmt ", Samples(10)), Data(64, 64)}), SOUNDLAYOUT::WaveDamaged, 0},
      {"no data chunk", Riff({Body("fmt ", stereo)}), SOUNDLAYOUT::WaveDamaged, 0},
      {"no fmt chunk", Riff({Data(64, 64)}), SOUNDLAYOUT::WaveDamaged, 0},
      {"data id ending at byte 250", Riff({Body("fmt ", stereo), Body("LIST", Samples(202)), Data(64, 64)}),
       SOUNDLAYOUT::Wave, 44100},
      {"data id past byte 250", Riff({Body("fmt ", stereo), Body("LIST", Samples(204)), Data(64, 64)}),
       SOUNDLAYOUT::WaveDamaged, 0},
      {"VYR header", snd, SOUNDLAYOUT::Snd, 22050},
      {"no header", raw, SOUNDLAYOUT::Raw, 0},
  };
  for (const Case& c : cases) {
    // The parser is given no more than the opening code would probe, so a long image cannot pass
    // thanks to bytes beyond that.
    const uint16_t count = static_cast<uint16_t>(std::min<size_t>(c.bytes.size(), kHeaderProbeBytes));
    const SOUNDHEADERINFO info = ParseSoundFileHeader(c.bytes.data(), count);
    EXPECT_EQ(info.layout, c.layout) << c.what;
    if (c.layout == SOUNDLAYOUT::Wave) {
      EXPECT_EQ(info.headerSize, DataOffset(c.bytes)) << c.what;
      EXPECT_EQ(info.rate, c.rate) << c.what;
    }
    if (c.layout == SOUNDLAYOUT::Snd) { EXPECT_EQ(info.headerSize, 8) << c.what; }
  }
}

TEST(SoundFileHeader, LooksOnlyAtTheBytesRead) {
  const auto canonical = Riff({Body("fmt ", Fmt(1, 2, 44100, 16)), Data(64, 64)});
  EXPECT_EQ(ParseSoundFileHeader(canonical.data(), 44).layout, SOUNDLAYOUT::Wave);
  // In the 44-byte header the data id fills bytes 36 to 39. A count of 39 therefore cuts off its
  // last letter, although the whole header lies in memory behind the count. The smaller counts end
  // before the id, inside fmt, after the lead and after "RIFF".
  for (uint16_t count : {39, 36, 30, 12, 4})
    EXPECT_NE(ParseSoundFileHeader(canonical.data(), count).layout, SOUNDLAYOUT::Wave) << count;
  // The LIST body starts at 44, and adding FFFFFFF0 in 32 bits would wrap round to 28, back inside
  // the fmt chunk. The walk has to end there as damaged instead.
  const auto hugeChunk = Riff({Body("fmt ", Fmt(1, 2, 44100, 16)), Chunk{"LIST", Samples(4), 0xFFFFFFF0u}, Data(8, 8)});
  EXPECT_EQ(ParseSoundFileHeader(hugeChunk.data(), static_cast<uint16_t>(hugeChunk.size())).layout,
            SOUNDLAYOUT::WaveDamaged);
}

TEST(SoundFileHeader, WrittenHeadersHoldTheirSizes) {
  uint8_t wave[kWaveFileHeaderBytes];
  // A fill that is not zero shows up any byte the builder leaves unset.
  std::memset(wave, 0x55, sizeof wave);
  // The last argument is the length of the whole file, header included. From 10,044 the RIFF size
  // is 10,036, 8 less, and the data size is 10,000, 44 less. The byte rate is 48,000 times 4.
  BuildWaveHeader(wave, 48000, 10044);
  const SOUNDHEADERINFO info = ParseSoundFileHeader(wave, sizeof wave);
  EXPECT_EQ(info.layout, SOUNDLAYOUT::Wave);
  EXPECT_EQ(info.headerSize, 44);
  EXPECT_EQ(info.rate, 48000);
  EXPECT_EQ(GetLe32(wave + 4), 10036u);
  EXPECT_EQ(GetLe32(wave + 28), 192000u);
  EXPECT_EQ(GetLe32(wave + 40), 10000u);
  uint8_t snd[kSndFileHeaderBytes];
  BuildSndHeader(snd, 32000);
  EXPECT_EQ(std::memcmp(snd, "VYR ", 4), 0);
  EXPECT_EQ(GetLe16(snd + 4), 32000);
  EXPECT_EQ(GetLe16(snd + 6), 0);
}

// Opens files in a started editor. The sound and peak files are held in globals, so they are
// closed before the base class takes the editor down.
class OpenSound : public vyr::soundtest::StartedEditor {
 protected:
  void TearDown() override {
    CloseSoundFiles();
    StartedEditor::TearDown();
  }
  // OpenSoundFile takes no argument and reports nothing here: the name goes in through
  // szSoundFileName, and callers look at HandleSoundFile, which is 0 after a refusal.
  void Open(const char* name) {
    lstrcpy(szSoundFileName, name);
    OpenSoundFile();
  }
  static std::string Title(HWND hwnd) {
    char text[256] = "";
    GetWindowText(hwnd, text, sizeof text);
    return text;
  }
};

TEST_F(OpenSound, ACutOffWaveRecordingOpensWithItsLengthFromTheFile) {
  // The padded LIST chunk moves the samples to byte 60, so neither a fixed 44-byte header nor the
  // stored size could give the right length.
  const auto file = Riff({Body("fmt ", Fmt(1, 2, 44100, 16)), Body("LIST", Samples(7)), Data(8192, 0xFFFFFFFFu)});
  WriteDosFile("CUT.WAV", file);
  Open("CUT.WAV");
  ASSERT_NE(HandleSoundFile, 0);
  EXPECT_EQ(SoundHeaderSize, DataOffset(file));
  EXPECT_EQ(SoundFileLength, 8192u);
  EXPECT_EQ(SoundFilePos, 0u);
  EXPECT_TRUE(DosFileExists("CUT.WPD"));
  // One 4-byte entry for each 1,024 bytes of samples: 8,192 bytes give 8 entries.
  EXPECT_EQ(PeakFileLength, 32u);
  EXPECT_NE(HandlePeakFile, 0);
  EXPECT_EQ(GetMenuState(hMenuMain, 1120, MF_BYCOMMAND) & MF_GRAYED, 0u);
  EXPECT_EQ(Count("messagebox"), 0);
}

TEST_F(OpenSound, TitlesShowThePathTheRateAndTheLengthRoundedUp) {
  struct Case {
    uint16_t rate;
    uint32_t bytes;
    const char* rateText;
    const char* lengthText;
  };
  // The length shown is the whole seconds plus one: 44,100 bytes at 11,025 Hz last exactly one
  // second and show 0:00:02, and 59 seconds show 0:01:00. The 8000 row expects the 44.1 KHz text,
  // which is what a rate without a text of its own gets.
  const Case cases[] = {
      {11025, 11025 * 4, " - 11.025 KHz]", " - 0:00:02]"},
      {22050, 4096, " - 22.05 KHz]", " - 0:00:01]"},
      {32000, 4096, " - 32 KHz]", " - 0:00:01]"},
      {48000, 4096, " - 48 KHz]", " - 0:00:01]"},
      {44100, 4096, " - 44.1 KHz]", " - 0:00:01]"},
      {8000, 4096, " - 44.1 KHz]", " - 0:00:01]"},
      {11025, 11025u * 4 * 59, " - 11.025 KHz]", " - 0:01:00]"},
      {22050, 22050u * 4 * 61, " - 22.05 KHz]", " - 0:01:02]"},
  };
  for (const Case& c : cases) {
    // A file without a header carries no rate, so the title shows the one already in SampleRate.
    SampleRate = c.rate;
    WriteDosFile("RAW.PCM", Samples(c.bytes));
    Open("RAW.PCM");
    ASSERT_NE(HandleSoundFile, 0) << c.rate;
    EXPECT_EQ(SoundHeaderSize, 0);
    EXPECT_EQ(Title(hWndSoundFile), std::string("SoundFile View [RAW.PCM") + c.rateText);
    EXPECT_EQ(Title(hWndFull), std::string("Full View [RAW.PCM") + c.lengthText);
    EXPECT_EQ(PeakFileLength, PeakFileBytes(c.bytes)) << c.rate;
    CloseSoundFiles();
    OFSTRUCT of;
    // The rows share one file name, so each row's peak file is deleted to make the next row build
    // its own.
    OpenFile("RAW.PPD", &of, OF_DELETE);
  }
}

TEST_F(OpenSound, AFileThatCannotBeReadIsRefusedWithOurOwnMessage) {
  WriteDosFile("LOCKED.WAV", Riff({Body("fmt ", Fmt(1, 2, 44100, 16)), Data(64, 64)}));
  // A handle opened for writing makes the header read fail although the file itself is a good
  // WAVE.
  const HFILE writeOnly = _lopen("LOCKED.WAV", OF_WRITE);
  ASSERT_GT(writeOnly, 0);
  vyr::harness::ClearEventLines();
  vyr::harness::PushAnswer("OK");
  EXPECT_EQ(ReadSoundFileHeader(writeOnly), kSoundFileRefused);
  _lclose(writeOnly);
  EXPECT_EQ(Count("messagebox \"WARNING!\" \"VYR Can Not Read This SoundFile!\""), 1);
}

TEST_F(OpenSound, RefusalsLeaveNoCurrentFile) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* message;  // the start of the message shown, or nullptr for none
  };
  // The first two rows hold less than one 4-byte frame, 0 and 3 bytes after the header, and are
  // refused without a message. The others have a header that cannot be used, and each shows the
  // same warning once.
  const Case cases[] = {
      {"EMPTY.WAV", Riff({Body("fmt ", Fmt(1, 2, 44100, 16)), Data(0, 0)}), nullptr},
      {"TINY.SND", {'V', 'Y', 'R', ' ', 0x44, 0xAC, 0, 0, 1, 2, 3}, nullptr},
      {"MONO.WAV", Riff({Body("fmt ", Fmt(1, 1, 44100, 16)), Data(64, 64)}),
       "messagebox \"WARNING!\" \"VYR Can Not Use This WAVE Format!"},
      {"BROKEN.WAV", Riff({Body("fmt ", Samples(6)), Data(64, 64)}),
       "messagebox \"WARNING!\" \"VYR Can Not Use This WAVE Format!"},
      {"NOCHUNK.WAV", Riff({Body("fmt ", Fmt(1, 2, 44100, 16))}),
       "messagebox \"WARNING!\" \"VYR Can Not Use This WAVE Format!"},
  };
  for (const Case& c : cases) {
    WriteDosFile(c.name, c.bytes);
    vyr::harness::ClearEventLines();
    if (c.message) vyr::harness::PushAnswer("OK");
    Open(c.name);
    EXPECT_EQ(HandleSoundFile, 0) << c.name;
    EXPECT_EQ(HandlePeakFile, 0) << c.name;
    EXPECT_EQ(Count("messagebox"), c.message ? 1 : 0) << c.name;
    if (c.message) { EXPECT_EQ(Count(c.message), 1) << c.name; }
  }
  vyr::harness::ClearEventLines();
  vyr::harness::PushAnswer("OK");
  Open("C:\\NOWHERE\\GONE.SND");
  EXPECT_EQ(HandleSoundFile, 0);
  ASSERT_EQ(Count("messagebox \"WARNING!\" \"The File "), 1);
  // The message box must be the last event logged: after a file is not found, nothing more is
  // opened or created.
  const std::string& shown = vyr::harness::EventLines().back();
  EXPECT_NE(shown.find("GONE.SND"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Referenced By This Region Cannot Be Found!"), std::string::npos) << shown;
}

// A rate the card refuses: the back-end says so first, then the WAVE message, for both headers.
TEST_F(OpenSound, ARefusedRateShowsTheBackEndsMessageThenTheWaveMessage) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* rateText;
  };
  std::vector<uint8_t> snd = {'V', 'Y', 'R', ' ', 0x40, 0x1F, 0, 0};  // 8000 Hz
  const auto samples = Samples(4096);
  snd.insert(snd.end(), samples.begin(), samples.end());
  const Case cases[] = {
      {"RATE.SND", snd, "The Sample Rate Of 8000 Is Not Supported By This SoundCard"},
      {"RATE.WAV", Riff({Body("fmt ", Fmt(1, 2, 16000, 16)), Data(4096, 4096)}),
       "The Sample Rate Of 16000 Is Not Supported By This SoundCard"},
  };
  for (const Case& c : cases) {
    WriteDosFile(c.name, c.bytes);
    vyr::harness::ClearEventLines();
    // One answer for each of the two boxes expected below.
    vyr::harness::PushAnswer("OK");
    vyr::harness::PushAnswer("OK");
    Open(c.name);
    EXPECT_EQ(HandleSoundFile, 0) << c.name;
    std::vector<std::string> boxes;
    // The log keeps the order of events, so boxes[0] is the message shown first.
    for (const std::string& l : vyr::harness::EventLines())
      if (l.rfind("messagebox", 0) == 0) boxes.push_back(l);
    ASSERT_EQ(boxes.size(), 2u) << c.name << "\n" << Events();
    EXPECT_NE(boxes[0].find(c.rateText), std::string::npos) << boxes[0];
    EXPECT_NE(boxes[1].find("\"WARNING!\" \"VYR Can Not Use This WAVE Format!"), std::string::npos) << boxes[1];
  }
}

TEST_F(OpenSound, OpeningAFileMakesTheFullViewActive) {
  // Starts from the other view, so that the check at the end cannot pass on the state left by the
  // start-up.
  ActivateView(hWndSoundFile);
  ASSERT_EQ(hWndActiveView, hWndSoundFile);
  WriteDosFile("ACTIVE.PCM", Samples(4096));
  Open("ACTIVE.PCM");
  ASSERT_NE(HandleSoundFile, 0);
  EXPECT_EQ(hWndActiveView, hWndFull);
}

TEST_F(OpenSound, SampleLengthIsWholeFramesAndTheVyrHeaderIsSkipped) {
  std::vector<uint8_t> snd = {'V', 'Y', 'R', ' ', 0x44, 0xAC, 0, 0};
  // 2,050 bytes are 512 whole frames and 2 bytes over, which are not counted. The 2,048 left give
  // two peak entries of 4 bytes.
  const auto samples = Samples(2050);
  snd.insert(snd.end(), samples.begin(), samples.end());
  WriteDosFile("ODD.SND", snd);
  Open("ODD.SND");
  ASSERT_NE(HandleSoundFile, 0);
  EXPECT_EQ(SoundHeaderSize, 8);
  EXPECT_EQ(SoundFileLength, 2048u);
  EXPECT_EQ(PeakFileLength, 8u);
}

TEST_F(OpenSound, AnExistingPeakFileIsUsedUnlessARefreshIsAsked) {
  WriteDosFile("KEEP.SND", Samples(4096));
  // Has the right size for 4,096 bytes of samples, 4 entries of 4 bytes, but contents that real
  // peaks would not give, so a rebuild can be told from reuse.
  WriteDosFile("KEEP.SPD", std::vector<uint8_t>(16, 0x11));
  Open("KEEP.SND");
  ASSERT_NE(HandleSoundFile, 0);
  EXPECT_EQ(Count("create \"VYRMESSAGE\" \"Standby...\""), 0);
  CloseSoundFiles();
  EXPECT_EQ(ReadDosFile("KEEP.SPD"), std::vector<uint8_t>(16, 0x11));
  // The request holds for one opening: OpenSoundFile clears the flag once it has acted on it.
  RefreshPeaksFlag = 1;
  Open("KEEP.SND");
  EXPECT_EQ(RefreshPeaksFlag, 0);
  EXPECT_EQ(Count("create \"VYRMESSAGE\" \"Standby...\""), 1);
  CloseSoundFiles();
  EXPECT_NE(ReadDosFile("KEEP.SPD"), std::vector<uint8_t>(16, 0x11));
  // An empty peak file of a file long enough to have entries is built again.
  WriteDosFile("KEEP.SPD", {});
  Open("KEEP.SND");
  EXPECT_EQ(PeakFileLength, 16u);
  // A file of fewer than 256 frames opens with its empty peak file, built once.
  WriteDosFile("SHORT.SND", Samples(1020));
  // 1,020 bytes are 255 frames, too few for one entry, so an empty peak file is the correct result
  // here and must not count as a reason for another build.
  vyr::harness::ClearEventLines();
  Open("SHORT.SND");
  EXPECT_NE(HandleSoundFile, 0);
  EXPECT_EQ(PeakFileLength, 0u);
  EXPECT_EQ(Count("create \"VYRMESSAGE\" \"Standby...\""), 1) << Events();
}

// One entry per whole 1,024 bytes: a peak file of any other size is another file's and is built
// again; the right size is used as it is.
TEST_F(OpenSound, APeakFileOfAnotherSizeIsBuiltAgain) {
  WriteDosFile("SIZE.SND", Samples(4096));
  // 16 is the right size for 4,096 bytes. 12 and 20 are one entry short and one too many, and the
  // last is far too large.
  for (const size_t bytes : {size_t{16}, size_t{12}, size_t{20}, size_t{1} << 20}) {
    WriteDosFile("SIZE.SPD", std::vector<uint8_t>(bytes, 0x11));
    vyr::harness::ClearEventLines();
    Open("SIZE.SND");
    ASSERT_NE(HandleSoundFile, 0) << bytes;
    EXPECT_EQ(PeakFileLength, 16u) << bytes;
    EXPECT_EQ(Count("create \"VYRMESSAGE\" \"Standby...\""), bytes == 16 ? 0 : 1) << bytes;
    CloseSoundFiles();
  }
}

// A sound file named as a peak file would be (found by fuzzing) is opened, never overwritten by
// its own peaks.
TEST_F(OpenSound, ASoundFileNamedLikeAPeakFileIsNotItsOwnPeakFile) {
  const auto samples = Samples(4096);
  WriteDosFile("SONG.SPD", samples);
  // The lower-case name checks that the comparison with the peak file's name ignores case. As the
  // usual name would be the sound file itself, the peaks go to SONG.PD.
  Open("song.spd");
  ASSERT_NE(HandleSoundFile, 0);
  EXPECT_EQ(SoundFileLength, 4096u);
  CloseSoundFiles();
  EXPECT_EQ(ReadDosFile("SONG.SPD"), samples);
  EXPECT_EQ(ReadDosFile("SONG.PD").size(), 16u);
}

TEST_F(OpenSound, ADirectoryNamedAsThePeakFileRefusesTheFileWithAMessage) {
  WriteDosFile("DIR.SND", Samples(4096));
  // A directory of that name exists, so the peak file can be neither opened nor created.
  DosMakeDirectory("DIR.SPD");
  vyr::harness::PushAnswer("OK");
  Open("DIR.SND");
  EXPECT_EQ(HandleSoundFile, 0);
  EXPECT_EQ(Count("messagebox \"WARNING!\" \"The Sound Peak Data File\\n"), 1) << Events();
}

// A sound file deep in a copied tree, where its peak file's name would not fit 127 characters,
// is refused with a message naming it, and nothing is written anywhere. Its name used to be cut
// (found by fuzzing): "...\\AAAA\\BB" got its peaks as AAAA.PD in the folder above, and other
// names shortened ones that two sound files could share. A name that just fits is as before.
TEST_F(OpenSound, ASoundFileWithNoRoomForItsPeakFileNameIsRefusedAndNothingIsWritten) {
  struct Case {
    size_t folder;     // characters of its folder's path
    const char* name;
    const char* peak;  // nullptr: refused
  };
  // The peak file takes the first letter of the extension followed by PD, or just PD if there is
  // no extension, and the whole path may have 127 characters. In a folder of 120, ABCD.W would
  // need ABCD.WPD and reach 128, while ABCD needs ABCD.PD and reaches exactly 127. SONG.SPD would
  // be its own peak file, so the shorter SONG.PD is used, at 126.
  const Case cases[] = {
      {125, "BB", nullptr},     {120, "ABCDEFG", nullptr},    {120, "ABCD.W", nullptr},
      {120, "ABCD", "ABCD.PD"}, {120, "ABC.W", "ABC.WPD"},    {120, "ABC.PCM", "ABC.PPD"},
      {119, "SONG.SPD", "SONG.PD"},
  };
  const std::string top = vyr::soundtest::TestFolder();
  const auto samples = Samples(4096);
  for (const Case& c : cases) {
    const std::string folder = vyr::soundtest::DeepDosFolder(top, c.folder);
    ASSERT_EQ(folder.size(), c.folder);
    const std::string path = folder + c.name;
    SCOPED_TRACE(path);
    WriteDosFile(path.c_str(), samples);
    // Taken after the sound file is written, so the peak file is the one addition a successful
    // opening may make.
    std::vector<std::string> expected = vyr::soundtest::TreeOf(top);
    vyr::harness::ClearEventLines();
    if (!c.peak) vyr::harness::PushAnswer("OK");
    Open(path.c_str());
    if (c.peak) {
      EXPECT_NE(HandleSoundFile, 0);
      EXPECT_EQ(szPeakFileName, folder + c.peak);
      EXPECT_EQ(ReadDosFile(szPeakFileName).size(), 16u);
      // TreeOf lists paths relative to the top folder with forward slashes and in sorted order, so
      // the DOS path is brought into the same form.
      std::string own = folder.substr(top.size() + 1) + c.peak;
      std::replace(own.begin(), own.end(), '\\', '/');
      expected.push_back(own);
      std::sort(expected.begin(), expected.end());
    } else {
      EXPECT_EQ(HandleSoundFile, 0);
      const std::string text = "The Sound Peak Data File Of\n" + path +
                               "\nWould Need A Path Longer Than 127 Characters!\nUse A Shorter Path For The SoundFile";
      EXPECT_EQ(Count("messagebox \"WARNING!\" " + vyr::harness::Quote(text) + " -> "), 1) << Events();
      EXPECT_EQ(Count("create \"VYRMESSAGE\""), 0) << "no peak file is built";
    }
    EXPECT_EQ(Count("messagebox"), c.peak ? 0 : 1) << Events();
    CloseSoundFiles();
    EXPECT_EQ(ReadDosFile(path.c_str()), samples);
    EXPECT_EQ(vyr::soundtest::TreeOf(top), expected) << "no file but the peak file of its own name";
  }
}

TEST_F(OpenSound, AFileOver2GBIsRefusedWithAMessage) {
  WriteDosFile("HUGE.SND", Samples(4096));
  UINT error = 0;
  const auto full = vyr::kernel::FullDosPath("HUGE.SND", error);
  ASSERT_TRUE(full);
  // The length is set on the host's file behind the DOS name, to 4,096 bytes beyond 2 GB, so the
  // test need not write that much data.
  std::filesystem::resize_file(vyr::kernel::ResolveHost(*full).path, (uint64_t{1} << 31) + 4096);
  vyr::harness::PushAnswer("OK");
  Open("HUGE.SND");
  EXPECT_EQ(HandleSoundFile, 0);
  EXPECT_EQ(Count("messagebox \"WARNING!\" \"The File HUGE.SND\\nIs Larger Than 2 GB!"), 1) << Events();
  EXPECT_FALSE(DosFileExists("HUGE.SPD")) << "no peak file is built";
}

class WriteHeader : public OpenSound {};

TEST_F(WriteHeader, ANewTakeGetsTheHeaderOfItsExtension) {
  struct Case {
    const char* ext;
    uint16_t headerBytes;
  };
  const uint32_t n = 10000;
  // The extension is matched in either case, and .raw gets no header at all.
  for (const Case& c : {Case{".wav", 44}, Case{".WAV", 44}, Case{".snd", 8}, Case{".raw", 0}}) {
    const auto samples = Samples(n);
    WriteDosFile("TAKE.TMP", samples);
    lstrcpy(szAppendExt, c.ext);
    // Zero marks a new take, whose header is chosen by szAppendExt. The next test sets it to the
    // existing header's size instead.
    RecordHeaderSize = 0;
    SampleRate = 32000;
    HFILE f = _lopen("TAKE.TMP", OF_READWRITE);
    WriteSoundFileHeader(f);
    _lclose(f);
    const auto got = ReadDosFile("TAKE.TMP");
    // The header goes over the first bytes of the take and is not inserted, so the length stays at
    // 10,000 and the samples after the header keep their places.
    ASSERT_EQ(got.size(), n) << c.ext;
    EXPECT_TRUE(std::equal(got.begin() + c.headerBytes, got.end(), samples.begin() + c.headerBytes)) << c.ext;
    const SOUNDHEADERINFO info = ParseSoundFileHeader(got.data(), kHeaderProbeBytes);
    EXPECT_EQ(info.headerSize, c.headerBytes) << c.ext;
    if (c.headerBytes == 44) {
      EXPECT_EQ(GetLe32(&got[4]), n - 8);
      EXPECT_EQ(GetLe32(&got[40]), n - 44);
      EXPECT_EQ(info.rate, 32000);
    }
  }
}

TEST_F(WriteHeader, ARefreshFindsTheDataChunkAsTheReaderDoes) {
  auto file = Riff({Body("fmt ", Fmt(1, 2, 44100, 16)), Body("LIST", Samples(9)), Data(400, 400)});
  const uint16_t data = DataOffset(file);
  const auto more = Samples(600);
  // Samples added to the end, as by recording on into an existing file, leave both stored sizes
  // too small: the data chunk still says 400 where 1,000 bytes now follow its header.
  file.insert(file.end(), more.begin(), more.end());
  WriteDosFile("GROWN.WAV", file);
  lstrcpy(szAppendExt, ".wav");
  RecordHeaderSize = data;
  HFILE f = _lopen("GROWN.WAV", OF_READWRITE);
  WriteSoundFileHeader(f);
  _lclose(f);
  auto got = ReadDosFile("GROWN.WAV");
  ASSERT_EQ(got.size(), file.size());
  EXPECT_EQ(GetLe32(&got[4]), file.size() - 8);
  EXPECT_EQ(GetLe32(&got[data - 4]), file.size() - data);
  // Puts the two old sizes back into the result, so that one comparison of the whole file shows
  // any other change.
  PutLe32(&got[4], GetLe32(&file[4]));
  PutLe32(&got[data - 4], GetLe32(&file[data - 4]));
  EXPECT_EQ(got, file) << "nothing but the two sizes changes";

  // With no data chunk in reach nothing is written.
  auto noData = Riff({Body("fmt ", Fmt(1, 2, 44100, 16)), Body("LIST", Samples(300))});
  WriteDosFile("NODATA.WAV", noData);
  f = _lopen("NODATA.WAV", OF_READWRITE);
  // RecordHeaderSize is still set from above, so this is again a refresh and not a new header.
  WriteSoundFileHeader(f);
  _lclose(f);
  EXPECT_EQ(ReadDosFile("NODATA.WAV"), noData);
}

}  // namespace
