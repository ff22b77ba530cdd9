/*
 * Defines the transport's shared state at rest, with null buffers and zero handles, and an
 * AllocFifoBuffer that answers 0 without allocating.
 */
#include "core/pending_transport.h"

uint8_t* PtrFifoStart = nullptr;
uint8_t* PtrFifoHalf = nullptr;
HGLOBAL hFifoBuff = 0;
uint16_t AllocFifoBuffer() { return 0; }
void ServiceTransport() {}
void StopTransport() {}

uint16_t PcmActiveFlag = 0;
uint16_t PcmBufferWords = 4096;
uint8_t* PtrPcmBuffer1 = nullptr;
uint8_t* PtrPcmBuffer2 = nullptr;
uint32_t PcmBuffer1Linear = 0, PcmBuffer2Linear = 0;
uint16_t MonitorFlag = 0;
HANDLE hWaveOut = 0, hWaveIn = 0;
