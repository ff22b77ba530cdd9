// The Pro Audio 16 back-end: the 58 entries in slot order, with the card's own routines: the
// board's sample-rate timers and converter control registers, a 16-bit auto-initialise transfer
// over the two halves of the one card buffer, and the mixer (play level, input selection,
// record level) through the maker's mixer library MMMIXER, imported by ordinal.
#include "cards/backend.h"

#include "cards/cardbuild.h"
#include "cards/cardrecord.h"
#include "cards/cardsetup.h"
#include "core/pending/pending.h"
#include "core/popups/drawroutines.h"
#include "isa.h"
#include "vyrisr.h"

#include <array>
#include <cstring>

namespace {

// The key the shared setup and record routines take, so that they act for this board.
constexpr CARDBUILD kBuild = CardBuildPA;

// Board registers, offsets from the board address.
constexpr uint16_t kIntStatus = 0x801, kTransfer = 0x802, kInterrupts = 0x803, kControl = 0xC02, kRateCount = 0x1000,
                   kBlockCount = 0x1001, kTimerControl = 0x1003, kPrescaler = 0xBC02, kConfig = 0x8000;
// The test in CardInitHardware is "greater than", so a reading of 0xE0 still passes as a board and
// 0xFF does not.
constexpr uint8_t kAbsentBoard = 0xE0;
// Written to four successive ports from kConfig on; SavedConfig keeps what each port held, under
// the same index.
constexpr std::array<uint8_t, 4> kConfigValues = {0x03, 0x84, 0x19, 0x49};
std::array<uint8_t, 4> SavedConfig{};
// Modes for the 8237 DMA controller. Both have the auto-initialise bit (0x10) set, so the channel
// starts over at the end of the buffer; they differ in the direction bits, 0x08 for memory to card
// and 0x04 for card to memory.
constexpr uint8_t kPlayDmaMode = 0x58, kRecordDmaMode = 0x54;
// Port reads made after a control write for the time they take.
constexpr int kSettleReads = 3;
constexpr uint32_t kInputSettleMs = 100;

// One row per rate the board's timers can be set to. The pairs fit rate = 441000 * prescaler /
// count: 441000 * 2 / 80 = 11025 and 441000 * 16 / 147 = 48000, while the 32000 row comes out near
// 32008.
struct RATETIMER {
  uint16_t rate;
  uint8_t prescaler;
  uint16_t count;
};
constexpr RATETIMER kRateTimers[] = {{11025, 2, 80}, {22050, 2, 40}, {32000, 9, 124}, {44100, 2, 20}, {48000, 16, 147}};
// Taken by CardStartTransfer when SampleRate is in no row of the table.
constexpr RATETIMER kDefaultTimer = {44100, 2, 20};

// The mixer library, by ordinal.
constexpr uint16_t kCardMaker = 3;
// The size of MixerCaps, also told to the library as the room it may fill; the two must stay
// equal.
constexpr UINT kCapsBytes = 54;
constexpr UINT kPlayLevelControl = 5, kLineControl = 2, kCdControl = 3, kMicControl = 4, kRecordLevelControl = 0x101;
// SavedControls runs parallel to this list. The play level, control 5, is not in it because
// InitialPlayLevel holds it.
constexpr std::array<UINT, 7> kSavedControls = {2, 4, 3, 6, 1, 0x100, 0x101};
// A level value carries the same 16-bit level in its high and low halves, as RecordLevelValue also
// builds it.
constexpr uint32_t kInputOnLevel = 0xD000D000, kDefaultPlayLevel = 0xD000D000;
constexpr UINT kRouteRecord = 16, kRouteOutput = 1;
constexpr uint16_t kLineIn = 0, kMicIn = 2, kCdIn = 3;

using MIXNUMDEVS = UINT (*)();
using MIXCAPS = UINT (*)(UINT, LPVOID, UINT);
using MIXOPEN = UINT (*)(WORD*, UINT, DWORD);
using MIXCLOSE = UINT (*)(WORD);
using MIXROUTE = UINT (*)(WORD, UINT, UINT, UINT);
using MIXGET = UINT (*)(WORD, UINT, UINT, UINT, DWORD*);
using MIXSET = UINT (*)(WORD, UINT, UINT, UINT, DWORD);
// The numDevs pointer doubles as the mark of a complete library: it is null unless all seven
// routines were found.
struct MIXERLIB {
  HINSTANCE module = 0;
  MIXNUMDEVS numDevs = nullptr;
  MIXCAPS caps = nullptr;
  MIXOPEN open = nullptr;
  MIXCLOSE close = nullptr;
  MIXROUTE route = nullptr;
  MIXGET get = nullptr;
  MIXSET set = nullptr;
};
MIXERLIB Mixer;
// Stays -1 without a library or a matching device; the routines below that open the mixer return
// at once on a negative value.
int16_t MixerDevice = -1;
// Meaningful only between OpenMixer and CloseMixer.
WORD hMixer = 0;
uint8_t MixerCaps[kCapsBytes];
std::array<DWORD, kSavedControls.size()> SavedControls{};

template <typename F>
F Ordinal(HINSTANCE module, uintptr_t n) {
  // MAKEINTRESOURCE makes GetProcAddress look the routine up by number. A missing ordinal gives
  // null, which LoadMixerLibrary tests for.
  return reinterpret_cast<F>(GetProcAddress(module, MAKEINTRESOURCE(n)));
}

// Loaded once, from the program's own folder, and kept until the program ends.
bool LoadMixerLibrary() {
  // A library that loaded but lacked a routine ends here with false and is not loaded again; one
  // that failed to load left the module at 0, so the next call tries anew.
  if (Mixer.module >= HINSTANCE_ERROR) return Mixer.numDevs != nullptr;
  const HINSTANCE module = LoadLibrary("MMMIXER.DLL");
  if (module < HINSTANCE_ERROR) return false;
  Mixer.module = module;
  Mixer.numDevs = Ordinal<MIXNUMDEVS>(module, 1);
  Mixer.caps = Ordinal<MIXCAPS>(module, 2);
  Mixer.open = Ordinal<MIXOPEN>(module, 3);
  Mixer.close = Ordinal<MIXCLOSE>(module, 4);
  Mixer.route = Ordinal<MIXROUTE>(module, 11);
  Mixer.get = Ordinal<MIXGET>(module, 12);
  Mixer.set = Ordinal<MIXSET>(module, 13);
  const bool whole = Mixer.numDevs && Mixer.caps && Mixer.open && Mixer.close && Mixer.route && Mixer.get && Mixer.set;
  if (!whole) Mixer.numDevs = nullptr;
  return whole;
}

// Takes the first device whose capabilities start with the maker's number, low byte first: bytes
// 03 00 match. The reset to -1 comes before the load, so a missing library cannot leave an earlier
// device selected.
void FindMixerDevice() {
  MixerDevice = -1;
  if (!LoadMixerLibrary()) return;
  const UINT devices = Mixer.numDevs();
  for (UINT i = 0; i < devices; ++i) {
    Mixer.caps(i, MixerCaps, kCapsBytes);
    if (static_cast<uint16_t>(MixerCaps[0] | MixerCaps[1] << 8) == kCardMaker) {
      MixerDevice = static_cast<int16_t>(i);
      return;
    }
  }
}

// Every mixer routine opens the device, works and closes it again; the library's results are
// not checked.
void OpenMixer() { Mixer.open(&hMixer, static_cast<UINT>(MixerDevice), 0); }
void CloseMixer() { Mixer.close(hMixer); }
// Needs an open mixer. The value starts at 0, so a read that fills nothing in gives 0, which
// CardInitMixer replaces by the default play level.
DWORD GetControl(UINT control) {
  DWORD v = 0;
  Mixer.get(hMixer, control, 0, 2, &v);
  return v;
}
void SetControl(UINT control, DWORD value) { Mixer.set(hMixer, control, 0, 2, value); }

// Scales the level to 16 bits and puts it in both halves: 31 gives 0xF800F800. The level must stay
// below 32, since 32 * 2048 is 65536 and the mask turns it into 0.
DWORD RecordLevelValue() {
  const DWORD r = static_cast<DWORD>(RecordLevel * 2048u) & 0xFFFF;
  return r << 16 | r;
}

// The input control of RecordInput; 0 for a value that is not one of the card's inputs.
UINT InputControl() {
  switch (RecordInput) {
    case kLineIn: return kLineControl;
    case kCdIn: return kCdControl;
    case kMicIn: return kMicControl;
    default: return 0;
  }
}

uint8_t In(uint16_t offset) { return static_cast<uint8_t>(inp(CardPort + offset)); }
void Out(uint16_t offset, int value) { outp(CardPort + offset, value & 0xFF); }
// The values read are dropped; the reads only put bus time between one control write and the next.
void SettleReads(uint16_t offset) {
  for (int i = 0; i < kSettleReads; ++i) In(offset);
}

void AckCard() { Out(kIntStatus, 0); }

// Clears a pending interrupt, then sets the DMA channel over both halves of the buffer, while
// CardStartTransfer gives the block counter one half, PlayDmaWords. Twice that count has to fit in
// 16 bits. Any play value other than 1 selects the record direction.
void ProgramCard(uint16_t play, uint16_t /*record*/) {
  AckCard();
  ProgramDmaChannel(DmaChannelOfSetting(kBuild, CardDma), PcmBuffer1Linear, static_cast<uint16_t>(2 * PlayDmaWords),
                    play == 1 ? kPlayDmaMode : kRecordDmaMode);
  ReadDmaStatus();
}

// Undoes CardStartTransfer: the transfer bits (0xC0) go first, then control bit 0x40, then
// interrupt bits 0x08 and 0x04. Each mask leaves the port's other bits as read, so control bit
// 0x80, set by CardInitHardware, stays on for the next start.
void EndTransfer() {
  Out(kTransfer, In(kTransfer) & 0x3F);
  SettleReads(kTransfer);
  Out(kControl, In(kControl) & 0xBF);
  SettleReads(kControl);
  Out(kInterrupts, In(kInterrupts) & 0xF3);
}

void QuietAtShutdown() {
  AckCard();
  CardRestoreMixer();
}

// The initialisers are matched by position, so their order must follow CARDBUILDSTEPS; AckCard
// fills two different slots.
const CARDBUILDSTEPS kSteps = {kBuild,  "Invalid Pro Audio Board Address!\nCheck Setup Options",
                               true,    ProgramCard,
                               AckCard, EndTransfer,
                               QuietAtShutdown, AckCard,
                               FindMixerDevice};

}  // namespace

uint16_t CardInitialize() { return CardBuildInitialize(kSteps); }
void CardShutdown() { CardBuildShutdown(kSteps); }
// A board that is not there reads all ones.
uint16_t CardInitHardware() {
  // Tested before anything is written, so an absent board is left alone and the caller gets 1.
  if (In(kInterrupts) > kAbsentBoard) {
    CardMessage("Pro Audio Board Inititialization Failure!\nCheck Setup Options");
    return 1;
  }
  // Bit 0x80 turns the board on and stays set until CardRestoreHardware clears it.
  Out(kControl, In(kControl) | 0x80);
  for (uint16_t i = 0; i < kConfigValues.size(); ++i) {
    // Each port is read before it is overwritten; the other way round, the exit would write back
    // the program's own values.
    SavedConfig[i] = In(static_cast<uint16_t>(kConfig + i));
    Out(static_cast<uint16_t>(kConfig + i), kConfigValues[i]);
  }
  return 0;
}
// The board's configuration as found, and the board off again.
void CardRestoreHardware() {
  // The reverse of CardInitHardware: the configuration goes back while the board is still on, and
  // only then is bit 0x80 cleared.
  for (uint16_t i = 0; i < kConfigValues.size(); ++i) Out(static_cast<uint16_t>(kConfig + i), SavedConfig[i]);
  Out(kControl, In(kControl) & 0x7F);
}
void CardSetInterrupt() { CardBuildSetInterrupt(kSteps); }
void CardClearRecordBuffers() {
  // The two halves lie next to each other in one buffer, so a single clear from the first half's
  // start covers both.
  if (SoundCardAccessFlag == 1 && PtrPcmBuffer1) std::memset(PtrPcmBuffer1, 0, 2u * BlockBytes);
}
uint16_t CardLockWaveDriver() { return CardBuildLockWaveDriver(); }
void CardUnlockWaveDriver() { CardBuildUnlockWaveDriver(); }
void CardTestFullDuplex() { }
uint16_t CardOpenPlayDevice() { return 0; }
void CardClosePlayDevice() { }
void CardSubmitPlayBuffers() { }
uint16_t CardOpenRecordDevice() { return 0; }
void CardCloseRecordDevice() { }
void CardReservedEntry() { }
uint16_t CardStartTransport(uint16_t playFlag, uint16_t recordFlag) {
  return CardBuildStartTransport(kSteps, playFlag, recordFlag);
}
void CardStopTransport() { CardBuildStopTransport(kSteps); }
void CardRequeuePlayBuffers() { }
void CardStartTransfer() {
  // A rate without a row keeps the 44100 timing.
  RATETIMER t = kDefaultTimer;
  for (const RATETIMER& r : kRateTimers)
    if (r.rate == SampleRate) t = r;
  // Each count follows its control byte and goes through one port, low byte first: a count of 80
  // is sent as 0x50, then 0x00.
  Out(kTimerControl, 0x36);
  Out(kPrescaler, t.prescaler);
  Out(kRateCount, t.count & 0xFF);
  Out(kRateCount, t.count >> 8);
  Out(kTimerControl, 0x74);
  // The length of one half, not of the whole buffer that ProgramCard gave the DMA controller.
  Out(kBlockCount, PlayDmaWords & 0xFF);
  Out(kBlockCount, PlayDmaWords >> 8);
  Out(kInterrupts, (In(kInterrupts) | 0x08) & 0xFB);
  // Bit 0x10 is what differs: with 0x80 read back, play writes 0xD0 and record writes 0xC0. Bit
  // 0x20 is cleared both ways.
  if (RecordModeFlag != 2)
    Out(kControl, (In(kControl) & 0xDF) | 0x50);
  else
    Out(kControl, (In(kControl) & 0xCF) | 0x40);
  // Last of the port writes, so rate, block length, interrupts and direction are in place before
  // the transfer bits go on.
  Out(kTransfer, In(kTransfer) | 0xC0);
  TransferRunning = 1;
}
void CardStopTransfer() { CardBuildStopTransfer(kSteps); }
void CardInitMixer() {
  if (MixerDevice < 0) return;
  OpenMixer();
  InitialPlayLevel = GetControl(kPlayLevelControl);
  // Has to come before the zeroing below, or CardRestoreMixer would write back silence.
  for (size_t i = 0; i < kSavedControls.size(); ++i) SavedControls[i] = GetControl(kSavedControls[i]);
  for (UINT c : {2u, 4u, 3u, 6u, 1u, 0x101u}) SetControl(c, 0);
  Mixer.route(hMixer, kPlayLevelControl, 0, kRouteOutput);
  // A play level found at 0 is raised to the default for the session, but InitialPlayLevel keeps
  // the 0 and the exit restores it.
  SavedPlayLevel = InitialPlayLevel != 0 ? InitialPlayLevel : kDefaultPlayLevel;
  SetControl(kPlayLevelControl, SavedPlayLevel);
  CloseMixer();
  nPlayOutputFlag = 1;
  nRecordInputFlag = 0;
}
// Needs the values CardInitMixer saved, and also routes the CD input to the output.
void CardRestoreMixer() {
  if (MixerDevice < 0) return;
  OpenMixer();
  SetControl(kPlayLevelControl, InitialPlayLevel);
  for (size_t i = 0; i < kSavedControls.size(); ++i) SetControl(kSavedControls[i], SavedControls[i]);
  Mixer.route(hMixer, kCdControl, 0, kRouteOutput);
  CloseMixer();
}
// Does nothing while the input mixer window is open or when the input is already on. The input's
// own control gets a fixed level and the user's setting goes to the record level control. The 100
// ms wait lets the input settle before the caller goes on.
void CardRecordInputOn() {
  if (MixerDevice < 0 || hWndInputMixer || nRecordInputFlag == 1) return;
  nRecordInputFlag = 1;
  OpenMixer();
  if (const UINT c = InputControl()) {
    Mixer.route(hMixer, c, 0, kRouteRecord);
    SetControl(c, kInputOnLevel);
  }
  SetControl(kRecordLevelControl, RecordLevelValue());
  CloseMixer();
  TimerDelay(kInputSettleMs);
}
// Closes the control that RecordInput names at this moment, so the input has to be switched off
// before RecordInput changes, or the former one stays open.
void CardRecordInputOff() {
  if (MixerDevice < 0 || hWndInputMixer || nRecordInputFlag != 1) return;
  nRecordInputFlag = 0;
  OpenMixer();
  SetControl(kRecordLevelControl, 0);
  if (const UINT c = InputControl()) SetControl(c, 0);
  CloseMixer();
  TimerDelay(kInputSettleMs);
}
void CardSetRecordLevel() {
  if (MixerDevice < 0) return;
  OpenMixer();
  SetControl(kRecordLevelControl, RecordLevelValue());
  CloseMixer();
}
// On this card the monitor is the play output: Monitor Off mutes it and keeps its level.
void CardMonitorOn() {
  MonitorFlag = 1;
  SetMonitorButtonText();
  CardUnmutePlayOutput();
}
void CardMonitorOff() {
  MonitorFlag = 0;
  SetMonitorButtonText();
  CardMutePlayOutput();
}
void CardRefreshMonitor() { CardRecordRefreshMonitor(); }
// The flag limits this to a muted output, so a repeated call does not write the level again.
void CardUnmutePlayOutput() {
  if (MixerDevice < 0 || nPlayOutputFlag == 1) return;
  nPlayOutputFlag = 1;
  OpenMixer();
  SetControl(kPlayLevelControl, SavedPlayLevel);
  CloseMixer();
}
// Reads the level just before zeroing it, so a change made in another mixer program is what comes
// back. Without the flag test a second mute would save 0 as the level to return to.
void CardMutePlayOutput() {
  if (MixerDevice < 0 || nPlayOutputFlag != 1) return;
  nPlayOutputFlag = 0;
  OpenMixer();
  SavedPlayLevel = GetControl(kPlayLevelControl);
  SetControl(kPlayLevelControl, 0);
  CloseMixer();
}
void CardRunInputMixer() { CardRecordRunInputMixer(kBuild); }
void CardCloseInputMixer() { CardRecordCloseInputMixer(kBuild); }
void CardPreparePlayBuffers() { CardBuildPreparePlayBuffers(); }
// The buffers are cleared after the input has settled, just before recording.
uint16_t CardPrepareRecord() {
  CardRecordInputOn();
  CardClearRecordBuffers();
  return 0;
}
void CardPollStatus() { }
void CardGetBufferStatus() { BufferStatus = ISRGETBUFFSTATUS(); }
void CardReadDmaPosition() { }
void CardRelocatePlay() { CardRecordRelocatePlay(kBuild); }
void CardRelocateTakePlay() { CardRecordRelocateTakePlay(nullptr); }
void CardRelocateLoopPlay() { CardRecordRelocateLoopPlay(nullptr); }
void CardUpdatePeakMeters() { CardRecordUpdatePeakMeters(); }
void CardScanBufferPeaks(const uint8_t* lpBlock) { CardRecordScanBufferPeaks(lpBlock); }
void CardCreateSetupWindow() { CardSetupCreateWindow(kBuild); }
void CardDestroySetupWindow() { CardSetupDestroyWindow(); }
void CardPaintSetupWindow(HDC) { CardSetupPaintWindow(kBuild); }
void CardNextInterrupt() { CardSetupStep(kBuild, SetupInterrupt); }
void CardNextDmaChannel() { CardSetupStep(kBuild, SetupDmaChannel); }
void CardNextBoardAddress() { CardSetupStep(kBuild, SetupBoardAddress); }
void CardNextMemoryBase() { }
void CardToggleDmaCascade() { CardSetupStep(kBuild, SetupCascade); }
void CardNextRecordInput() { CardRecordNextInput(kBuild); }
// Nothing goes to the board here or in CardSetSampleRate: CardStartTransfer sets the timers from
// SampleRate at each start.
void CardNextSampleRate() { CardRecordNextSampleRate(kBuild); }
void CardUpdateRecordButtons() { CardRecordUpdateButtons(kBuild); }
void CardPaintRecordSettings() { CardRecordPaintSettings(kBuild); }
void CardResetRecordMeters() { CardRecordResetMeters(kBuild); }
uint16_t CardSetSampleRate(uint16_t rate) { return CardRecordSetSampleRate(kBuild, rate); }
void CardNextConvertRateIn() { CardRecordNextConvertRate(kBuild, ConvertRateIn, kConvRateInButton); }
void CardNextConvertRateOut() { CardRecordNextConvertRate(kBuild, ConvertRateOut, kConvRateOutButton); }
