// The MultiSound back-end: the 58 entries in slot order, with the card's own routines: the
// shared-memory window mapped at the memory base, the job tables and queue descriptors the DSP
// plays and records by, the DSP and host command ports, the level, gain and monitor words, the
// card's input peak words and its sample rate.
#include "cards/backend.h"

#include "cards/cardbuild.h"
#include "cards/cardrecord.h"
#include "cards/cardsetup.h"
#include "core/pending/pending.h"
#include "core/record/recordreadouts.h"
#include "isa.h"
#include "kernel/bytes.h"
#include "vyrisr.h"

#include <array>
#include <cstring>

namespace {

constexpr CARDBUILD kBuild = CardBuildMS;
constexpr const char kInvalidAddressText[] = "Invalid Turtle Beach Board Address!\nCheck Setup Options";

// Board registers.
constexpr uint16_t kControl = 0, kHostPort = 1, kDspStatusPort = 2, kCommandHigh = 5, kCommandMid = 6, kCommandLow = 7,
                   kIrqIndexPort = 9, kBankPort = 0x0C;
constexpr uint8_t kInterruptEnable = 0x01, kIrqIndexWrite = 0x02, kDspAccepts = 0x02, kHostBusy = 0x80;
constexpr uint32_t kPolls = 65535;

// DSP and host commands.
constexpr uint8_t kDspPeaks = 1, kDspLevels = 2, kDspRate = 4, kDspStatus = 5;
constexpr uint8_t kHostStartPlay = 0x92, kHostStopPlay = 0x93, kHostStartRecord = 0x96, kHostStopRecord = 0x97,
                  kHostTakeCommand = 0x9C;

// The shared memory: its size, and the byte offsets of bank 0 the program uses.
constexpr DWORD kSharedMemLimit = 0x8000;
constexpr uint32_t kPlayJobs = 0x6C00, kRecordJobs = 0x6C30, kJobBytes = 16;
constexpr uint32_t kPlayQueue = 0x7F00, kRecordQueue = 0x7F08, kMessageQueue = 0x7F20;
constexpr uint32_t kQueueHead = 4, kQueueTail = 6;
constexpr uint32_t kPlayLevels = 0x7F44, kMonitorLevels = 0x7F48, kRateChanged = 0x7F6C, kPeaks = 0x7F70,
                   kStatusWord = 0x7F74, kGains = 0x7F78, kRateWord = 0x7F86;
constexpr uint16_t kFullLevel = 0x7FFF;
constexpr uint16_t kMicGainOffset = 109;

// The descriptors and jobs start-up writes: DSP address of the queue, its last index; each job's
// buffer address and id.
struct QUEUEDESC {
  uint32_t offset;
  uint16_t start, last;
};
constexpr std::array<QUEUEDESC, 3> kQueues = {{{kPlayQueue, 0x7600, 23}, {kRecordQueue, 0x7618, 23}, {kMessageQueue, 0x7930, 31}}};
struct JOB {
  uint16_t address, id;
};
constexpr std::array<JOB, 3> kPlayJobTable = {{{0x4000, 3}, {0x5200, 1}, {0x6400, 2}}};
constexpr std::array<JOB, 3> kRecordJobTable = {{{0x8000, 0x101}, {0x9000, 0x102}, {0xA000, 0x103}}};
// The buffers of the two jobs a start queues, by the pair the DSP's head gives, and the tail.
struct JOBPAIR {
  uint16_t tail;
  uint32_t first, second;
};
constexpr std::array<JOBPAIR, 3> kPlayPairs = {{{16, 0x0000, 0x2400}, {0, 0x2400, 0x4800}, {8, 0x4800, 0x0000}}};
constexpr std::array<JOBPAIR, 3> kRecordPairs = {{{16, 0x0000, 0x2000}, {0, 0x2000, 0x4000}, {8, 0x4000, 0x0000}}};

// The saved parameter area: the four queue descriptors, then the six jobs.
constexpr uint32_t kSavedDescriptorWords = 20, kSavedJobWords = 48;

// The memory bases the setup window offers; the window must lie in the upper memory area.
constexpr uint16_t kMemoryBases[] = {0xC800, 0xD000, 0xD800, 0xE000, 0xE800};

UINT SharedMemSelector = 0;
DWORD SharedMemBase = 0;
uint8_t* PtrSharedMem = nullptr;
uint16_t PlayBufferPair = 1;
std::array<uint8_t, 3> DspCommand{};
uint8_t HostCommand = 0;
std::array<uint16_t, kSavedDescriptorWords + kSavedJobWords> DspParamSave{};

// Once shutdown has freed the window (the card stays marked usable until the next start-up), the
// card's words read 0 and take nothing.
uint16_t Word(uint32_t offset) { return PtrSharedMem ? GetLe16(PtrSharedMem + offset) : 0; }
void SetWord(uint32_t offset, uint16_t value) {
  if (PtrSharedMem) PutLe16(PtrSharedMem + offset, value);
}
void SetBothWords(uint32_t offset, uint16_t value) {
  SetWord(offset, value);
  SetWord(offset + 2, value);
}
void SelectBank(uint8_t bank) { outp(CardPort + kBankPort, bank); }

uint16_t WaitDspReady() {
  for (uint32_t i = 0; i < kPolls; ++i)
    if (inp(CardPort + kDspStatusPort) & kDspAccepts) return 0;
  return 1;
}

uint16_t SendDspCommand() {
  if (WaitDspReady()) return 1;
  outp(CardPort + kCommandHigh, DspCommand[0]);
  outp(CardPort + kCommandMid, DspCommand[1]);
  outp(CardPort + kCommandLow, DspCommand[2]);
  return 0;
}

uint16_t WaitHostCommandFree() {
  for (uint32_t i = 0; i < kPolls; ++i)
    if ((inp(CardPort + kHostPort) & kHostBusy) == 0) return 0;
  return 1;
}

// With interrupts off, so that the write cannot fall between the interrupt handler's accesses.
uint16_t SendHostCommand() {
  InterruptFlagGuard cli;
  if (WaitHostCommandFree()) return 1;
  outp(CardPort + kHostPort, HostCommand);
  return 0;
}

uint16_t Dsp(uint8_t command) {
  DspCommand = {0, 0, command};
  return SendDspCommand();
}

uint16_t Host(uint8_t command) {
  HostCommand = command;
  return SendHostCommand();
}

void LevelUpdate() {
  if (Dsp(kDspLevels) == 0) Host(kHostTakeCommand);
}

uint16_t SetDspSampleRate() {
  constexpr uint16_t kTimedOut = 4;
  SetWord(kRateWord, SampleRate);
  SetWord(kRateChanged, 1);
  if (Dsp(kDspRate) || Host(kHostTakeCommand)) return kTimedOut;
  // A DSP that stops taking commands ends the wait too, rather than a time-out per status read.
  for (uint32_t i = 0; i < kPolls; ++i) {
    if (Dsp(kDspStatus)) return kTimedOut;
    Host(kHostTakeCommand);
    if ((Word(kStatusWord) & 1) == 0) return 0;
  }
  return kTimedOut;
}

void WriteJob(uint32_t offset, const JOB& job) {
  const uint16_t words[8] = {job.address, BlockBytes, 1, 16, 2, SampleRate, job.id, 0};
  for (uint32_t i = 0; i < 8; ++i) SetWord(offset + 2 * i, words[i]);
}

// Words 1 to 5 of the three jobs of a table: byte count, format and rate.
void WriteJobFormats(uint32_t table) {
  const uint16_t words[5] = {BlockBytes, 1, 16, 2, SampleRate};
  for (uint32_t j = 0; j < 3; ++j)
    for (uint32_t i = 0; i < 5; ++i) SetWord(table + j * kJobBytes + 2 * (i + 1), words[i]);
}

void StoreJobSampleRate() {
  for (uint32_t j = 0; j < 6; ++j) SetWord(kPlayJobs + j * kJobBytes + 10, SampleRate);
}

void SaveDspParameters() {
  SelectBank(0);
  for (uint32_t i = 0; i < kSavedDescriptorWords; ++i) DspParamSave[i] = Word(kPlayQueue + 2 * i);
  for (uint32_t i = 0; i < kSavedJobWords; ++i) DspParamSave[kSavedDescriptorWords + i] = Word(kPlayJobs + 2 * i);
}

void RestoreDspParameters() {
  SelectBank(0);
  for (uint32_t i = 0; i < kSavedDescriptorWords; ++i) SetWord(kPlayQueue + 2 * i, DspParamSave[i]);
  for (uint32_t i = 0; i < kSavedJobWords; ++i) SetWord(kPlayJobs + 2 * i, DspParamSave[kSavedDescriptorWords + i]);
}

// The two jobs from the DSP's head on are queued; their buffers are the ones primed first.
const JOBPAIR& QueueTwoJobs(uint32_t queue, const std::array<JOBPAIR, 3>& pairs) {
  const uint16_t head = Word(queue + kQueueHead);
  PlayBufferPair = head == 0 ? 1 : head == 8 ? 2 : 3;
  const JOBPAIR& pair = pairs[PlayBufferPair - 1];
  SetWord(queue + kQueueTail, pair.tail);
  SetWord(kMessageQueue + kQueueHead, Word(kMessageQueue + kQueueTail));
  PtrPcmBuffer1 = PtrSharedMem + pair.first;
  PtrPcmBuffer2 = PtrSharedMem + pair.second;
  return pair;
}

uint8_t InputGain() {
  return static_cast<uint8_t>(RecordInput == 0 ? RecordLevel : RecordLevel + kMicGainOffset);
}

void SetGains(uint8_t gain) {
  if (!PtrSharedMem) return;
  PtrSharedMem[kGains] = gain;
  PtrSharedMem[kGains + 1] = gain;
}

bool MemoryBaseListed(uint16_t segment) {
  for (uint16_t b : kMemoryBases)
    if (b == segment) return true;
  return false;
}

// The window over the card's memory, taken once the settings are known. A base outside the
// setup window's list (0 from another build's preferences, say) would map the card's tables
// over whatever memory lies there: it is refused with the board message and nothing written.
uint16_t MapSharedMemory() {
  if (!MemoryBaseListed(CardMemSegment)) {
    CardMessage(kInvalidAddressText);
    return 1;
  }
  SharedMemSelector = AllocSelector(SELECTOROF(&SharedMemSelector));
  if (SharedMemSelector == 0) return 1;
  SharedMemBase = DWORD{CardMemSegment} * 16;
  SetSelectorBase(SharedMemSelector, SharedMemBase);
  SetSelectorLimit(SharedMemSelector, kSharedMemLimit);
  PtrSharedMem = static_cast<uint8_t*>(MAKELP(static_cast<WORD>(SharedMemSelector), 0));
  ISRINITDSPBASEPTR(PtrSharedMem);
  return PtrSharedMem != nullptr ? 0 : 1;
}

void FreeSharedMemory() {
  if (SharedMemSelector) FreeSelector(SharedMemSelector);
  SharedMemSelector = 0;
  PtrSharedMem = nullptr;
}

void AckCard() { inp(CardPort + kCommandLow); }

void StopCommands() {
  if (PlayModeFlag == 1) Host(kHostStopPlay);
  if (RecordModeFlag == 2) Host(kHostStopRecord);
}

void QuietAtShutdown() { CardRestoreMixer(); }

// A card whose memory is not at the base set (its jumpers differ) never sees the jobs and never
// interrupts: the play's stop gives up its drain, stops the card and says so.
const CARDBUILDSTEPS kSteps = {kBuild,       kInvalidAddressText, false,        nullptr, AckCard, StopCommands,
                               QuietAtShutdown, StopCommands,     nullptr, MapSharedMemory};

}  // namespace

uint16_t CardInitialize() { return CardBuildInitialize(kSteps); }
void CardShutdown() {
  CardBuildShutdown(kSteps);
  FreeSharedMemory();
}
uint16_t CardInitHardware() {
  if (hWaveOut == 0) {
    CardMessage("MultiMedia Device Driver Must Be Installed To Run VYR!");
    return 1;
  }
  SaveDspParameters();
  SelectBank(0);
  for (const QUEUEDESC& q : kQueues) {
    const uint16_t words[4] = {q.start, q.last, 0, 0};
    for (uint32_t i = 0; i < 4; ++i) SetWord(q.offset + 2 * i, words[i]);
  }
  for (uint32_t j = 0; j < 3; ++j) {
    WriteJob(kPlayJobs + j * kJobBytes, kPlayJobTable[j]);
    WriteJob(kRecordJobs + j * kJobBytes, kRecordJobTable[j]);
  }
  SetBothWords(kPlayLevels, kFullLevel);
  // The DSP converts at the rate its last rate command gave: start-up gives it the preferences'
  // rate, so that a take recorded before any rate change runs at the rate its file says.
  SetDspSampleRate();
  return 0;
}
void CardRestoreHardware() { RestoreDspParameters(); }
void CardSetInterrupt() {
  const auto irq = IrqOfSetting(kBuild, CardIrq);
  if (!irq || !SetIrqValues(*irq)) return;
  WaitDspReady();
  {
    InterruptFlagGuard cli;
    const uint8_t control = static_cast<uint8_t>(inp(CardPort + kControl));
    outp(CardPort + kControl, (control | kIrqIndexWrite) & ~kInterruptEnable);
    outp(CardPort + kIrqIndexPort, CardIrq);
    outp(CardPort + kControl, inp(CardPort + kControl) & ~kIrqIndexWrite);
  }
  ISRSETVECTOR(static_cast<BYTE>(IrqVector), EoiPort, CardPort);
  // The card interrupts whenever its DSP posts a message, so it is unmasked once, here.
  UnmaskCardInterrupt();
  InterruptFlagGuard cli;
  outp(CardPort + kControl, inp(CardPort + kControl) | kInterruptEnable);
}
void CardClearRecordBuffers() {
  if (SoundCardAccessFlag != 1 || !PtrPcmBuffer1) return;
  SelectBank(1);
  std::memset(PtrPcmBuffer1, 0, BlockBytes);
  std::memset(PtrPcmBuffer2, 0, BlockBytes);
  SelectBank(0);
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
  if (PlayModeFlag == 1) Host(kHostStartPlay);
  if (RecordModeFlag == 2) Host(kHostStartRecord);
  AckCard();
  TransferRunning = 1;
}
void CardStopTransfer() { CardBuildStopTransfer(kSteps); }
void CardInitMixer() {
  const uint16_t left = Word(kPlayLevels), right = Word(kPlayLevels + 2);
  InitialPlayLevel = uint32_t{right} << 16 | left;
  const uint16_t savedLeft = left ? left : kFullLevel, savedRight = right ? right : kFullLevel;
  SavedPlayLevel = uint32_t{savedRight} << 16 | savedLeft;
  SetWord(kPlayLevels, savedLeft);
  SetWord(kPlayLevels + 2, savedRight);
  nPlayOutputFlag = 1;
  LevelUpdate();
  nRecordInputFlag = 0;
  SetGains(0);
  SetBothWords(kMonitorLevels, 0);
  LevelUpdate();
}
void CardRestoreMixer() {
  SetWord(kPlayLevels, static_cast<uint16_t>(InitialPlayLevel & 0xFFFF));
  SetWord(kPlayLevels + 2, static_cast<uint16_t>(InitialPlayLevel >> 16));
}
void CardRecordInputOn() {
  if (SoundCardAccessFlag == 0 || hWndInputMixer || nRecordInputFlag == 1) return;
  nRecordInputFlag = 1;
  SetGains(InputGain());
  if (MonitorFlag == 1) SetBothWords(kMonitorLevels, kFullLevel);
  LevelUpdate();
}
void CardRecordInputOff() {
  if (SoundCardAccessFlag == 0 || hWndInputMixer || nRecordInputFlag != 1) return;
  nRecordInputFlag = 0;
  SetGains(0);
  SetBothWords(kMonitorLevels, 0);
  LevelUpdate();
}
void CardSetRecordLevel() {
  if (SoundCardAccessFlag == 0) return;
  SetGains(InputGain());
  SetBothWords(kMonitorLevels, kFullLevel);
  LevelUpdate();
}
void CardMonitorOn() {
  if (SoundCardAccessFlag == 0) return;
  MonitorFlag = 1;
  SetMonitorButtonText();
  SetBothWords(kMonitorLevels, kFullLevel);
  LevelUpdate();
}
void CardMonitorOff() {
  if (SoundCardAccessFlag == 0) return;
  MonitorFlag = 0;
  SetMonitorButtonText();
  SetBothWords(kMonitorLevels, 0);
  LevelUpdate();
}
void CardRefreshMonitor() { CardRecordRefreshMonitor(); }
void CardUnmutePlayOutput() {
  if (SoundCardAccessFlag == 0 || nPlayOutputFlag == 1) return;
  nPlayOutputFlag = 1;
  SetWord(kPlayLevels, static_cast<uint16_t>(SavedPlayLevel & 0xFFFF));
  SetWord(kPlayLevels + 2, static_cast<uint16_t>(SavedPlayLevel >> 16));
  LevelUpdate();
}
void CardMutePlayOutput() { }
void CardRunInputMixer() { CardRecordRunInputMixer(kBuild); }
void CardCloseInputMixer() { CardRecordCloseInputMixer(kBuild); }
void CardPreparePlayBuffers() {
  if (SoundCardAccessFlag != 1) return;
  WriteJobFormats(kPlayJobs);
  QueueTwoJobs(kPlayQueue, kPlayPairs);
  PlayLoadPtr1 = PtrPcmBuffer1;
  PlayLoadPtr2 = PtrPcmBuffer2;
}
uint16_t CardPrepareRecord() {
  if (SoundCardAccessFlag == 0) return 0;
  WriteJobFormats(kRecordJobs);
  QueueTwoJobs(kRecordQueue, kRecordPairs);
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
// The card's own peak words; the next reading is asked for after these are taken, so the meters
// show the previous request's peaks.
void CardUpdatePeakMeters() {
  if (!PtrSharedMem) return;
  const uint16_t left = Word(kPeaks), right = Word(kPeaks + 2);
  Dsp(kDspPeaks);
  Host(kHostTakeCommand);
  ApplyMeterPeaks(left, right);
}
void CardScanBufferPeaks(const uint8_t* lpBlock) { CardRecordScanBufferPeaks(lpBlock); }
void CardCreateSetupWindow() { CardSetupCreateWindow(kBuild); }
void CardDestroySetupWindow() { CardSetupDestroyWindow(); }
void CardPaintSetupWindow(HDC) { CardSetupPaintWindow(kBuild); }
void CardNextInterrupt() { CardSetupStep(kBuild, SetupInterrupt); }
void CardNextDmaChannel() { }
void CardNextBoardAddress() { CardSetupStep(kBuild, SetupBoardAddress); }
void CardNextMemoryBase() { CardSetupStep(kBuild, SetupMemoryBase); }
void CardToggleDmaCascade() { }
void CardNextRecordInput() { CardRecordNextInput(kBuild); }
// Also for a code outside the card's list, the rate is written to the card and the meters reset.
void CardNextSampleRate() {
  CardRecordNextSampleRate(kBuild);
  if (!PtrSharedMem) return;
  StoreJobSampleRate();
  SetDspSampleRate();
  ResetVuMeters();
}
void CardUpdateRecordButtons() { CardRecordUpdateButtons(kBuild); }
void CardPaintRecordSettings() { CardRecordPaintSettings(kBuild); }
void CardResetRecordMeters() { CardRecordResetMeters(kBuild); }
// The DSP converts at the rate of its last rate command, so a file opened at another rate sends
// it too, as the rate button does.
uint16_t CardSetSampleRate(uint16_t rate) {
  const uint16_t refused = CardRecordSetSampleRate(kBuild, rate);
  if (refused || !PtrSharedMem) return refused;
  StoreJobSampleRate();
  SetDspSampleRate();
  return 0;
}
void CardNextConvertRateIn() { CardRecordNextConvertRate(kBuild, ConvertRateIn, kConvRateInButton); }
void CardNextConvertRateOut() { CardRecordNextConvertRate(kBuild, ConvertRateOut, kConvRateOutButton); }
