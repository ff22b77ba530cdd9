/*
 * Turns INI text into a MachineConfig and holds the one configuration the process runs on.
 * Config() finds or creates the file and passes its text to ParseMachineFile, where inih pulls
 * lines through ReadLine and hands each setting to Handler, which has Apply check and store it. A
 * refused value, an overlong line or a malformed one rejects the whole text, while unknown keys
 * are only collected. Current() and Loaded() carry the result between calls, and SetConfig fills
 * them without a file.
 */
#include "machine/config.h"

#include "harness/faults.h"
#include "host/midi.h"

#include <ini.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace vyr::machine {
namespace {

std::string HomeDir() {
  const char* home = std::getenv("HOME");
  return home && *home ? home : "/tmp";
}

// Only a bare ~ or a leading ~/ is expanded: with HOME at /home/u, ~/vyr becomes /home/u/vyr,
// while ~name/x stays as written.
std::string ExpandHome(const std::string& path) {
  if (path == "~") return HomeDir();
  if (path.rfind("~/", 0) == 0) return HomeDir() + path.substr(1);
  return path;
}

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

// Takes the whole text or nothing, and leaves out untouched on refusal: 12x stops at the x, and a
// leading minus is refused because strtoull would wrap -1 round to a huge number.
bool ParseUnsigned(const std::string& text, uint64_t max, uint64_t& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  // strtoull sets errno on overflow but does not clear it on success, so an old error would
  // otherwise refuse a good number.
  errno = 0;
  unsigned long long v = std::strtoull(text.c_str(), &end, 0);  // 0x.. hex and decimal
  if (errno || *end || text[0] == '-' || v > max) return false;
  out = v;
  return true;
}

bool IsEndpoint(const std::string& v, bool allow_sdl) {
  // The prefix alone is five characters, so at least one character of path must follow it.
  return (allow_sdl && v == "sdl") || v == "null" || (v.rfind("file:", 0) == 0 && v.size() > 5);
}

bool IsMidiEndpoint(const std::string& v) {
  return host::IsMidiEndpointName(v);
}

// inih reads the text line by line through this reader, which counts the lines so that an
// error can name the line the handler was called for.
struct Reader {
  std::istringstream in;
  int line = 0;
  int too_long = 0;  // the first line longer than the reader's buffer, 0 for none
};

struct ParseState {
  Reader* reader = nullptr;
  MachineConfig* config = nullptr;
  std::vector<std::string>* unknown = nullptr;
  std::string file_name;
  std::string error;
  // Set together with error, so that ParseMachineFile can tell whether an overlong line came
  // before it.
  int error_line = 0;
};

// The folder a file named by `path` would be created in exists.
bool FolderExists(const std::string& path) {
  std::error_code ec;
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  // A bare file name has an empty parent, which means the current folder.
  return parent.empty() || std::filesystem::is_directory(parent, ec);
}

bool Readable(const std::string& path) {
  std::error_code ec;
  // On some hosts a folder opens as a stream without error, so folders are ruled out first.
  if (std::filesystem::is_directory(path, ec)) return false;
  std::ifstream in(path, std::ios::binary);
  return in.good();
}

char* ReadLine(char* str, int num, void* stream) {
  auto* r = static_cast<Reader*>(stream);
  std::string line;
  if (!std::getline(r->in, line)) return nullptr;
  ++r->line;
  // The newline counts towards the limit: with num at 200, a line of 198 characters fits and one
  // of 199 is too long.
  line += '\n';
  // A line cut at the buffer would be taken as a shorter value: it is refused instead.
  if (line.size() > static_cast<size_t>(num - 1)) {
    if (!r->too_long) r->too_long = r->line;
    // A blank line in its place lets inih read on without seeing a setting; ParseMachineFile
    // refuses the text afterwards.
    line = "\n";
  }
  std::strncpy(str, line.c_str(), static_cast<size_t>(num - 1));
  str[num - 1] = 0;
  return str;
}

// Splits at the first three commas only, so an endpoint path may contain commas itself.
// Card,2,0x10,file:~/a.wav gives the name Card, the ids 2 and 16, and the path with its home
// folder filled in. The name must have 1 to 31 characters. On refusal dev may be partly changed,
// but the caller's error then discards the whole parse.
bool ParseWaveDevice(const std::string& value, WaveDeviceConfig& dev) {
  // NAME,MID,PID[,ENDPOINT]
  auto c1 = value.find(',');
  if (c1 == std::string::npos) return false;
  auto c2 = value.find(',', c1 + 1);
  if (c2 == std::string::npos) return false;
  auto c3 = value.find(',', c2 + 1);
  uint64_t mid = 0, pid = 0;
  if (!ParseUnsigned(value.substr(c1 + 1, c2 - c1 - 1), 0xFFFF, mid)) return false;
  if (!ParseUnsigned(value.substr(c2 + 1, c3 == std::string::npos ? std::string::npos : c3 - c2 - 1), 0xFFFF, pid))
    return false;
  // A second line for the same device replaces the first, so an endpoint it omits must not linger.
  dev.endpoint.clear();
  if (c3 != std::string::npos) {
    const std::string endpoint = value.substr(c3 + 1);
    if (!IsEndpoint(endpoint, true)) return false;
    dev.endpoint = endpoint.rfind("file:", 0) == 0 ? "file:" + ExpandHome(endpoint.substr(5)) : endpoint;
  }
  dev.name = value.substr(0, c1);
  dev.manufacturer_id = static_cast<uint16_t>(mid);
  dev.product_id = static_cast<uint16_t>(pid);
  return !dev.name.empty() && dev.name.size() < 32;
}

// Returns "" when the value was taken, else the reason it was refused; "?" for an unknown key.
std::string Apply(MachineConfig& c, const std::string& section, const std::string& key,
                  const std::string& value) {
  const std::string v = value;
  const std::string lv = Lower(value);
  uint64_t n = 0;
  // Compares with the lower-cased value, so the names given must be lower case. assign receives
  // the position in the list, and callers that cast or shift it depend on the order of the names.
  auto choose = [&](std::initializer_list<const char*> names, auto assign) -> std::string {
    int i = 0;
    for (const char* name : names) {
      if (lv == name) {
        assign(i);
        return "";
      }
      ++i;
    }
    std::string list;
    for (const char* name : names) list += (list.empty() ? "" : " | ") + std::string(name);
    return "expected " + list + ", got \"" + v + "\"";
  };
  auto number = [&](uint64_t min, uint64_t max, auto assign) -> std::string {
    // ParseUnsigned enforces max and sets n only on success, so the test against min has to come
    // second.
    if (!ParseUnsigned(v, max, n) || n < min)
      return "expected a number from " + std::to_string(min) + " to " + std::to_string(max) +
             ", got \"" + v + "\"";
    assign(n);
    return "";
  };
  auto yesno = [&](bool& field) {
    return choose({"no", "yes"}, [&](int i) { field = i == 1; });
  };

  if (section == "machine") {
    if (key == "cpu") return choose({"286", "386"}, [&](int i) { c.cpu = i ? Cpu::i386 : Cpu::i286; });
    if (key == "mode")
      return choose({"standard", "enhanced"}, [&](int i) { c.mode = i ? WinMode::Enhanced : WinMode::Standard; });
    if (key == "paging") return yesno(c.paging);
    if (key == "conventional_kb") return number(64, 640, [&](uint64_t x) { c.conventional_kb = static_cast<uint32_t>(x); });
    if (key == "memory_kb") return number(2048, 262144, [&](uint64_t x) { c.memory_kb = static_cast<uint32_t>(x); });
    if (key == "message_queue_max")
      return number(1, 120, [&](uint64_t x) { c.message_queue_max = static_cast<uint32_t>(x); });
  } else if (section == "clock") {
    if (key == "mode") return choose({"real", "virtual"}, [&](int i) { c.clock = i ? ClockMode::Virtual : ClockMode::Real; });
  } else if (section == "display") {
    if (key == "backend")
      return choose({"sdl", "headless"}, [&](int i) { c.display = i ? DisplayBackend::Headless : DisplayBackend::Sdl; });
    if (key == "width") return number(640, 4096, [&](uint64_t x) { c.width = static_cast<uint16_t>(x); });
    if (key == "height") return number(480, 4096, [&](uint64_t x) { c.height = static_cast<uint16_t>(x); });
  } else if (section == "drives") {
    if (key.size() == 1 && std::isalpha(static_cast<unsigned char>(key[0]))) {
      if (v.empty()) return "expected a host folder";
      // Handler has lower-cased the key, while the map is keyed by capitals. Folder and capacity
      // fill separate fields of one entry, so their lines may come in either order.
      c.drives[static_cast<char>(std::toupper(static_cast<unsigned char>(key[0])))].host_folder = ExpandHome(v);
      return "";
    }
    if (key.size() == 10 && key.rfind("capacity_", 0) == 0 && std::isalpha(static_cast<unsigned char>(key[9]))) {
      return number(0, UINT64_MAX, [&](uint64_t x) {
        c.drives[static_cast<char>(std::toupper(static_cast<unsigned char>(key[9])))].capacity = x;
      });
    }
  } else if (section == "audio") {
    if (key == "out" || key == "in") {
      if (!IsEndpoint(v, true)) return "expected sdl | null | file:PATH, got \"" + v + "\"";
      const bool file = v.rfind("file:", 0) == 0;
      // An input file must already exist when the setting is read; an output file need not.
      if (file && key == "in" && !Readable(ExpandHome(v.substr(5))))
        return "the input file \"" + ExpandHome(v.substr(5)) + "\" cannot be read";
      (key == "out" ? c.audio_out : c.audio_in) = file ? "file:" + ExpandHome(v.substr(5)) : lv;
      return "";
    }
  } else if (section == "wave") {
    // out0 = NAME,MID,PID ; in0 = ...
    bool out = key.rfind("out", 0) == 0, in = key.rfind("in", 0) == 0;
    if ((out || in) && key.size() > (out ? 3u : 2u)) {
      uint64_t idx = 0;
      // An index above 15, or a suffix that is not a number, falls through to the unknown-key
      // result instead of being an error.
      if (ParseUnsigned(key.substr(out ? 3 : 2), 15, idx)) {
        auto& list = out ? c.wave_out : c.wave_in;
        // out2 on its own makes a list of three, with entries 0 and 1 left at their defaults until
        // lines of their own fill them.
        if (list.size() <= idx) list.resize(idx + 1);
        if (!ParseWaveDevice(v, list[idx])) return "expected NAME,MANUFACTURER,PRODUCT[,ENDPOINT], got \"" + v + "\"";
        return "";
      }
    }
  } else if (section == "card") {
    // The cast needs these names in the order of CardType: cardd is at position 3, as CardD is in
    // the enum.
    if (key == "type")
      return choose({"none", "multisound", "proaudio", "cardd", "carddplus", "sb16"},
                    [&](int i) { c.card = static_cast<CardType>(i); });
    if (key == "port") return number(0, 0xFFFF, [&](uint64_t x) { c.card_port = static_cast<uint16_t>(x); });
    if (key == "irq") return number(0, 15, [&](uint64_t x) { c.card_irq = static_cast<uint16_t>(x); });
    if (key == "dma") return number(0, 7, [&](uint64_t x) { c.card_dma = static_cast<uint16_t>(x); });
    if (key == "mem") return number(0, 0xFFFFF, [&](uint64_t x) { c.card_mem = static_cast<uint32_t>(x); });
    if (key == "driver") return yesno(c.card_driver);
    // The position is cast to DigitalIo, so yes must stand where Present does.
    if (key == "digital_io")
      return choose({"none", "yes", "faulty"},
                    [&](int i) { c.card_digital_io = static_cast<MachineConfig::DigitalIo>(i); });
    if (key == "calibration")
      return choose({"ok", "stuck"}, [&](int i) { c.card_calibration_stuck = i == 1; });
  } else if (section == "midi") {
    if (key == "card") return yesno(c.midi_card);
    if (key == "port") return number(0, 0xFFFF, [&](uint64_t x) { c.midi_port = static_cast<uint16_t>(x); });
    if (key == "irq") return number(0, 15, [&](uint64_t x) { c.midi_irq = static_cast<uint16_t>(x); });
    if (key == "in" || key == "out") {
      if (!IsMidiEndpoint(v)) return "expected none | script | rtmidi:jack:NAME | rtmidi:alsa:NAME, got \"" + v + "\"";
      (key == "in" ? c.midi_in : c.midi_out) = v;
      return "";
    }
  } else if (section == "tape") {
    if (key == "smpte") {
      unsigned h = 0, m = 0, sec = 0, f = 0;
      char end = 0;
      // The final %c catches leftovers: 10:00:00:15 converts four fields, while 10:00:00:15x
      // converts five and is refused. The frame limit is 29 whatever the tape rate.
      if (std::sscanf(v.c_str(), "%2u:%2u:%2u:%2u%c", &h, &m, &sec, &f, &end) != 4 || h > 23 || m > 59 || sec > 59 ||
          f > 29)
        return "expected HH:MM:SS:FF, got \"" + v + "\"";
      // One byte for each field: 10:00:00:15 becomes 0x0A00000F.
      c.tape_smpte = h << 24 | m << 16 | sec << 8 | f;
      return "";
    }
    // The position times 32 is the stored code, so 30drop at position 2 gives 0x40; reordering the
    // names would change the codes.
    if (key == "rate")
      return choose({"24", "25", "30drop", "30"}, [&](int i) { c.tape_rate = static_cast<uint8_t>(i << 5); });
    if (key == "roll") return yesno(c.tape_roll);
  } else if (section == "joystick") {
    if (key == "backend") return choose({"sdl", "none"}, [&](int i) { c.joystick = i ? "none" : "sdl"; });
  } else if (section == "shell") {
    if (key == "progman") return yesno(c.progman);
  } else if (section == "harness") {
    if (key == "script") {
      c.script = ExpandHome(v);
      return "";
    }
    if (key == "log") {
      c.log = ExpandHome(v);
      // Checked while the line number is still known, so the message can point at the setting.
      if (!FolderExists(c.log)) return "the folder of \"" + c.log + "\" does not exist";
      return "";
    }
  } else if (section == "faults") {
    if (!harness::IsFaultName(key)) {
      std::string names;
      for (std::string_view n : harness::kFaultNames) names += (names.empty() ? "" : " | ") + std::string(n);
      return "no fault of this name; expected " + names;
    }
    if (!harness::IsFaultSpec(lv)) return "expected always | never | N | N+, got \"" + v + "\"";
    c.faults[key] = lv;
    return "";
  }
  return "?";
}

int Handler(void* user, const char* section, const char* name, const char* value) {
  auto* st = static_cast<ParseState*>(user);
  // Once a value has been refused the remaining settings are skipped, which keeps the first error
  // as the one reported.
  if (!st->error.empty()) return 1;
  std::string why = Apply(*st->config, Lower(section), Lower(name), value);
  if (why == "?") {
    if (st->unknown) st->unknown->push_back(Lower(section) + "." + Lower(name));
  } else if (!why.empty()) {
    st->error = st->file_name + ":" + std::to_string(st->reader->line) + ": " + name + ": " + why;
    st->error_line = st->reader->line;
  }
  // inih takes 0 from a handler as an error on that line; returning 1 even after a refusal keeps
  // its own result for malformed lines.
  return 1;
}

// A function-local static is built on first use, so the configuration can be asked for even while
// other static objects are being initialised.
MachineConfig& Current() {
  static MachineConfig config;
  return config;
}

bool& Loaded() {
  static bool loaded = false;
  return loaded;
}

}  // namespace

std::string MachineFilePath() {
  // Taken exactly as given, with no expansion of a leading ~.
  if (const char* p = std::getenv("VYR_MACHINE"); p && *p) return p;
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  std::string base = xdg && *xdg ? std::string(xdg) : HomeDir() + "/.config";
  return base + "/vyr/machine.ini";
}

// Config() parses this same text on a first run, so each setting here must be one that Apply
// accepts. Settings it leaves out keep the initial values in MachineConfig.
std::string DefaultMachineFileText() {
  return "; The simulated PC the VYR programs run on.\n"
         "[machine]\ncpu = 386\nmode = standard\npaging = no\nconventional_kb = 640\n\n"
         "[clock]\nmode = real\n\n"
         "[display]\nbackend = sdl\nwidth = 1024\nheight = 768\n\n"
         "[drives]\nC = ~/vyr\n\n"
         "[audio]\nout = sdl\nin = sdl\n\n"
         "[card]\ntype = none\n\n"
         "[midi]\ncard = yes\nport = 0x330\nirq = 9\nin = none\nout = none\n\n"
         "[joystick]\nbackend = sdl\n\n"
         "[shell]\nprogman = yes\n";
}

bool ParseMachineFile(const std::string& text, const std::string& file_name, MachineConfig& out,
                      std::string& error, std::vector<std::string>* unknown) {
  // Filled apart from out, so a refused text leaves the caller's configuration as it was; unknown
  // may still have gained entries.
  MachineConfig parsed;
  parsed.source = file_name;
  Reader reader;
  reader.in.str(text);
  ParseState st;
  st.reader = &reader;
  st.config = &parsed;
  st.unknown = unknown;
  st.file_name = file_name;
  int rc = ini_parse_stream(ReadLine, &reader, Handler, &st);
  if (reader.too_long && (st.error.empty() || reader.too_long < st.error_line)) {
    error = file_name + ":" + std::to_string(reader.too_long) + ": the line is longer than " +
            std::to_string(INI_MAX_LINE - 2) + " characters";
    return false;
  }
  if (!st.error.empty()) {
    error = st.error;
    return false;
  }
  // A positive result is the first line inih could not parse; it is reported only when neither
  // check above has found anything.
  if (rc > 0) {
    error = file_name + ":" + std::to_string(rc) + ": malformed line";
    return false;
  }
  // Drive C is given a folder when the text does not mention it, so a file listing only D still
  // gets C. An entry made by capacity_c alone counts as mentioned, and the loop below refuses it
  // for want of a folder.
  if (parsed.drives.empty() || !parsed.drives.count('C')) parsed.drives['C'].host_folder = ExpandHome("~/vyr");
  for (auto& [letter, drive] : parsed.drives) {
    if (drive.host_folder.empty()) {
      error = file_name + ": capacity_" + std::string(1, letter) + ": drive " + letter + " has no folder";
      return false;
    }
  }
  out = parsed;
  return true;
}

const MachineConfig& Config() {
  if (!Loaded()) {
    std::string path = MachineFilePath();
    std::string text;
    std::ifstream in(path);
    if (in) {
      std::stringstream ss;
      ss << in.rdbuf();
      text = ss.str();
    } else {
      // The defaults are parsed from memory, so a folder or file that cannot be written does not
      // stop the program from starting.
      text = DefaultMachineFileText();
      std::error_code ec;
      std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
      std::ofstream(path) << text;
    }
    std::string error;
    std::vector<std::string> unknown;
    MachineConfig parsed;
    if (!ParseMachineFile(text, path, parsed, error, &unknown)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      std::exit(2);
    }
    parsed.unknown_keys = unknown;  // the event log reports them when it opens
    Current() = parsed;
    Loaded() = true;
  }
  return Current();
}

// Assigns in place, so references already returned by Config() see the new values. Called before
// the first Config(), it keeps the machine file from being read at all. Values are stored without
// the range checks of Apply.
void SetConfig(const MachineConfig& config) {
  Current() = config;
  Loaded() = true;
}

}  // namespace vyr::machine
