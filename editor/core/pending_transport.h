#pragma once

#include "win.h"

#include <array>
#include <cstdint>

// Block ring and transport engine.
extern uint8_t* PtrFifoStart;
extern uint8_t* PtrFifoHalf;
extern HGLOBAL hFifoBuff;
uint16_t AllocFifoBuffer();  // 0, or non-zero when the ring cannot be had
void ServiceTransport();
void StopTransport();

// Card state the back-ends share with the common code.
extern uint16_t PcmActiveFlag;
extern uint16_t PcmBufferWords;
extern uint8_t* PtrPcmBuffer1;
extern uint8_t* PtrPcmBuffer2;
extern uint32_t PcmBuffer1Linear, PcmBuffer2Linear;
extern uint16_t MonitorFlag;

// Wave devices of the MultiMedia back-end, relayed by the main window.
extern HANDLE hWaveOut, hWaveIn;
