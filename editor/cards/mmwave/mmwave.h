// The MultiMedia wave back-end's own state: the wave headers of each direction, pointed straight
// at ring slots, and the record format.
#pragma once

#include "mmsystem.h"
#include "win.h"

#include <array>
#include <cstdint>

constexpr uint16_t kMaxWaveHeaders = 16;
constexpr uint16_t kFewWaveHeaders = 6;
constexpr UINT kWaveHeaderBytes = 32;
constexpr uint16_t kNoWaveDevice = 0xFFFF;
// Tries of waveOutUnprepareHeader / waveInUnprepareHeader before the stop goes on regardless.
constexpr uint16_t kUnprepareTries = 64;

extern uint16_t WaveHeaderCount;
extern std::array<HGLOBAL, kMaxWaveHeaders> hPlayWaveHdr, hRecWaveHdr;
extern std::array<WAVEHDR*, kMaxWaveHeaders> PtrPlayWaveHdr, PtrRecWaveHdr;
extern PCMWAVEFORMAT CardWaveInFormat;

// The header count the message queue allows: each returned header is one posted message.
uint16_t WaveHeadersForQueue(int16_t queueSize);
