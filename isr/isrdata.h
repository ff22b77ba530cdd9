// The library's globals: one instance for the whole system, as the editor is a single instance.
//
// Indices and counters that the interrupt side and the editor both touch are atomic words. Each
// index has one writer; the writer publishes with release after the block it covers is in
// place, and the reader acquires before touching that block, so the code stays correct should
// delivery ever move to another thread. The remaining fields are written only while the card
// interrupt is not being serviced (IsrPcmActive 0) or only by the interrupt side.
#pragma once

#include "isa.h"
#include "wintypes.h"

#include <atomic>
#include <cstdint>

namespace vyr::isr {

// Interrupt controller ports and the end-of-interrupt command.
constexpr uint16_t kMasterPicPort = 0x20;
constexpr uint16_t kSlavePicPort = 0xA0;
constexpr uint8_t kEoiCommand = 0x20;

struct IsrData {
  // The ring as the editor gave it; flat pointers into the machine's memory, so stepping a
  // block across a 64 KB boundary is plain addition.
  uint8_t* lpIsrFifo1 = nullptr;
  uint8_t* lpIsrFifo2 = nullptr;

  uint16_t IsrModeFlags = 0;
  uint16_t IsrPlayOn = 0;
  uint16_t IsrRecordOn = 0;
  uint16_t IsrBlockBytes = 0;
  uint16_t IsrBlockCount = 0;

  std::atomic<uint16_t> IsrPlayHead{0};  // written by the editor
  std::atomic<uint16_t> IsrPlayTail{0};  // written by the library
  std::atomic<uint16_t> IsrRecHead{0};   // written by the library
  std::atomic<uint16_t> IsrRecTail{0};   // written by the editor

  uint8_t* lpIsrPlayPtr = nullptr;
  uint8_t* lpIsrRecPtr = nullptr;
  uint8_t* lpIsrRecFifo = nullptr;
  std::atomic<uint8_t*> lpIsrLastRecBlock{nullptr};

  std::atomic<uint16_t> IsrUnderrunCount{0};
  std::atomic<uint16_t> IsrRecStopCount{0};
  std::atomic<uint16_t> IsrPlayedCount{0};
  std::atomic<uint16_t> IsrRecordedCount{0};
  std::atomic<uint16_t> IsrBufferFlag{0};
  std::atomic<uint16_t> IsrPcmActive{0};

  INTERRUPTPROC lpfnOldPcmVector = nullptr;
  uint8_t PcmVectorNum = 0;
  uint16_t PcmEoiPort = 0;
  uint16_t CardBasePort = 0;
  uint8_t* lpDspWindow = nullptr;

  uint16_t SelectorIncrement = 0;
  uint16_t EnhancedModeFlag = 0;
  uint16_t PagingFlag = 0;

  // The card buffers every build has; which are filled depends on the card. A handle is the
  // buffer block's selector, 0 when none is held.
  uint16_t hIsrBuffer1 = 0;
  uint16_t hIsrBuffer2 = 0;
  DDS DmaDescriptor1;
  DDS DmaDescriptor2;
  uint8_t* lpIsrBuffer1 = nullptr;
  uint8_t* lpIsrBuffer2 = nullptr;
  uint32_t IsrBuffer1Linear = 0;
  uint32_t IsrBuffer2Linear = 0;
};

extern IsrData Isr;

// The library's start-up, run when the library is loaded: every global at its loaded state,
// then what Windows reports about itself. Returns 1: loading succeeds.
int16_t IsrLibInit();

// Get and Set Interrupt Vector through DOS (35h, 25h).
INTERRUPTPROC GetInterruptVector(BYTE vector);
void SetInterruptVector(BYTE vector, INTERRUPTPROC handler);

}  // namespace vyr::isr
