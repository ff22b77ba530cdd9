// The machine file: one INI file describing the simulated PC and its bridges to the host.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vyr::machine {

enum class Cpu { i286, i386 };
enum class WinMode { Standard, Enhanced };
enum class ClockMode { Real, Virtual };
enum class DisplayBackend { Sdl, Headless };
enum class CardType { None, MultiSound, ProAudio, CardD, CardDPlus, Sb16 };

struct DriveConfig {
  std::string host_folder;            // absolute host path, '~' already expanded
  std::optional<uint64_t> capacity;   // bytes, for tests of a full disk
};

struct WaveDeviceConfig {
  std::string name;
  uint16_t manufacturer_id = 1;
  uint16_t product_id = 1;
  std::string endpoint;  // where it streams ("sdl", "null", "file:PATH"); empty: [audio] out or in
};

struct MachineConfig {
  // [machine]
  Cpu cpu = Cpu::i386;
  WinMode mode = WinMode::Standard;
  bool paging = false;
  uint32_t conventional_kb = 640;
  uint32_t memory_kb = 16384;          // all physical memory, conventional included
  uint32_t message_queue_max = 120;    // the largest SetMessageQueue size that succeeds
  // [clock]
  ClockMode clock = ClockMode::Real;
  // [display]
  DisplayBackend display = DisplayBackend::Sdl;
  uint16_t width = 1024;
  uint16_t height = 768;
  // [drives]: letter 'A'..'Z' to its folder
  std::map<char, DriveConfig> drives;
  // [audio]: "sdl", "null" or "file:PATH"
  std::string audio_out = "sdl";
  std::string audio_in = "sdl";
  // [wave]: the wave devices the wave functions list; out0 = NAME,MID,PID[,ENDPOINT] ...
  std::vector<WaveDeviceConfig> wave_out;
  std::vector<WaveDeviceConfig> wave_in;
  // [card]
  CardType card = CardType::None;
  uint16_t card_port = 0;
  uint16_t card_irq = 0;
  uint16_t card_dma = 0;
  uint32_t card_mem = 0;                // the linear base of a card's shared-memory window
  bool card_driver = true;              // the card maker's wave driver is installed
  // The CardD boards: their digital I/O card (absent, present, or one that fails its echo test)
  // and whether the converters' calibration ever ends.
  enum class DigitalIo { None, Present, Faulty };
  DigitalIo card_digital_io = DigitalIo::Present;
  bool card_calibration_stuck = false;
  // [midi]
  bool midi_card = true;
  uint16_t midi_port = 0x330;
  uint16_t midi_irq = 9;
  std::string midi_in = "none";
  std::string midi_out = "none";
  // [tape]: a tape machine with an SMPTE track striped from tape_smpte (hours, minutes, seconds,
  // frames from the top byte down) at tape_rate (0x00 24, 0x20 25, 0x40 30 drop, 0x60 30)
  std::optional<uint32_t> tape_smpte;
  uint8_t tape_rate = 0x60;
  bool tape_roll = false;
  // [joystick]: "sdl" or "none"
  std::string joystick = "sdl";
  // [shell]: whether the Program Manager peer runs beside the programs that carry it
  bool progman = true;
  // [harness]
  std::string script;
  std::string log;
  // [faults]: free-form keys read by the fault-injection registry (harness/faults.h)
  std::map<std::string, std::string> faults;

  std::string source;                  // the file it was read from, for messages
  std::vector<std::string> unknown_keys;  // "section.key" of lines that were ignored
};

// Where the machine file is: $VYR_MACHINE, else $XDG_CONFIG_HOME/vyr/machine.ini
// (XDG_CONFIG_HOME defaulting to ~/.config).
std::string MachineFilePath();

// The text of a machine file with every default, as written on first use.
std::string DefaultMachineFileText();

// Parses machine-file text. On a bad value returns false and sets error to the one-line
// message "FILE:LINE: key: reason". Unknown keys are collected in `unknown` as "section.key".
bool ParseMachineFile(const std::string& text, const std::string& file_name, MachineConfig& out,
                      std::string& error, std::vector<std::string>* unknown = nullptr);

// The configuration in force for this process. The first call loads the machine file (writing
// it with defaults when missing); on a bad file it prints the error to stderr and exits with
// status 2, as a misconfigured machine cannot run at all.
const MachineConfig& Config();

// Tests replace the configuration before any subsystem reads it, or between resets.
void SetConfig(const MachineConfig& config);

}  // namespace vyr::machine
