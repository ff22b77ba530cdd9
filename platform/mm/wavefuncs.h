// The MultiMedia wave functions: wave-out and wave-in devices whose sound comes from and goes
// to the machine's audio endpoints (host/audio.h), played and recorded on the machine clock.
// A header's bytes are read as they are played, so a slot refilled while queued is heard so.
#pragma once

#include "wintypes.h"

// Callback targets and parameters hold a window handle or a function pointer, so they are
// pointer-sized here.
using DWORD_PTR = uintptr_t;

using HWAVE = uint16_t;
using HWAVEOUT = uint16_t;
using HWAVEIN = uint16_t;
using LPHWAVEOUT = HWAVEOUT*;
using LPHWAVEIN = HWAVEIN*;
using VERSION = UINT;
using MMVERSION = UINT;

using WAVECALLBACK = void (*)(HWAVE hWave, UINT uMsg, DWORD_PTR dwInstance, DWORD_PTR dwParam1, DWORD_PTR dwParam2);
using LPWAVECALLBACK = WAVECALLBACK;

// ---- Error values ----
constexpr UINT MMSYSERR_NOERROR = 0;
constexpr UINT MMSYSERR_ERROR = 1;
constexpr UINT MMSYSERR_BADDEVICEID = 2;
constexpr UINT MMSYSERR_NOTENABLED = 3;
constexpr UINT MMSYSERR_ALLOCATED = 4;
constexpr UINT MMSYSERR_INVALHANDLE = 5;
constexpr UINT MMSYSERR_NODRIVER = 6;
constexpr UINT MMSYSERR_NOMEM = 7;
constexpr UINT MMSYSERR_NOTSUPPORTED = 8;
constexpr UINT MMSYSERR_BADERRNUM = 9;
constexpr UINT MMSYSERR_INVALFLAG = 10;
constexpr UINT MMSYSERR_INVALPARAM = 11;
constexpr UINT WAVERR_BASE = 32;
constexpr UINT WAVERR_BADFORMAT = WAVERR_BASE + 0;
constexpr UINT WAVERR_STILLPLAYING = WAVERR_BASE + 1;
constexpr UINT WAVERR_UNPREPARED = WAVERR_BASE + 2;
constexpr UINT WAVERR_SYNC = WAVERR_BASE + 3;

// ---- Messages: posted to a callback window (wParam = device handle, lParam = header) ----
constexpr UINT MM_WOM_OPEN = 0x3BB;
constexpr UINT MM_WOM_CLOSE = 0x3BC;
constexpr UINT MM_WOM_DONE = 0x3BD;
constexpr UINT MM_WIM_OPEN = 0x3BE;
constexpr UINT MM_WIM_CLOSE = 0x3BF;
constexpr UINT MM_WIM_DATA = 0x3C0;
// the same values as a callback function sees them (dwParam1 = header)
constexpr UINT WOM_OPEN = MM_WOM_OPEN;
constexpr UINT WOM_CLOSE = MM_WOM_CLOSE;
constexpr UINT WOM_DONE = MM_WOM_DONE;
constexpr UINT WIM_OPEN = MM_WIM_OPEN;
constexpr UINT WIM_CLOSE = MM_WIM_CLOSE;
constexpr UINT WIM_DATA = MM_WIM_DATA;

// ---- Open flags ----
constexpr UINT WAVE_MAPPER = 0xFFFF;
constexpr DWORD WAVE_FORMAT_QUERY = 0x0001;
constexpr DWORD WAVE_ALLOWSYNC = 0x0002;
constexpr DWORD CALLBACK_TYPEMASK = 0x00070000;
constexpr DWORD CALLBACK_NULL = 0x00000000;
constexpr DWORD CALLBACK_WINDOW = 0x00010000;
constexpr DWORD CALLBACK_TASK = 0x00020000;
constexpr DWORD CALLBACK_FUNCTION = 0x00030000;

// ---- Wave headers ----
constexpr DWORD WHDR_DONE = 0x00000001;
constexpr DWORD WHDR_PREPARED = 0x00000002;
constexpr DWORD WHDR_BEGINLOOP = 0x00000004;
constexpr DWORD WHDR_ENDLOOP = 0x00000008;
constexpr DWORD WHDR_INQUEUE = 0x00000010;

// The 32-byte header record. The driver's next pointer and reserved word of the 16-bit record
// are one 32-bit driver word here, so that the record keeps its size with a flat data pointer.
struct WAVEHDR {
  LPSTR lpData;
  DWORD dwBufferLength;
  DWORD dwBytesRecorded;
  DWORD dwUser;
  DWORD dwFlags;
  DWORD dwLoops;
  DWORD reserved;
};
static_assert(sizeof(WAVEHDR) == 32);
using LPWAVEHDR = WAVEHDR*;

// ---- Formats and capabilities ----
constexpr UINT MAXPNAMELEN = 32;
constexpr WORD WAVE_FORMAT_PCM = 1;
constexpr DWORD WAVE_INVALIDFORMAT = 0x00000000;
constexpr DWORD WAVE_FORMAT_1M08 = 0x00000001;
constexpr DWORD WAVE_FORMAT_1S08 = 0x00000002;
constexpr DWORD WAVE_FORMAT_1M16 = 0x00000004;
constexpr DWORD WAVE_FORMAT_1S16 = 0x00000008;
constexpr DWORD WAVE_FORMAT_2M08 = 0x00000010;
constexpr DWORD WAVE_FORMAT_2S08 = 0x00000020;
constexpr DWORD WAVE_FORMAT_2M16 = 0x00000040;
constexpr DWORD WAVE_FORMAT_2S16 = 0x00000080;
constexpr DWORD WAVE_FORMAT_4M08 = 0x00000100;
constexpr DWORD WAVE_FORMAT_4S08 = 0x00000200;
constexpr DWORD WAVE_FORMAT_4M16 = 0x00000400;
constexpr DWORD WAVE_FORMAT_4S16 = 0x00000800;
constexpr DWORD WAVECAPS_PITCH = 0x0001;
constexpr DWORD WAVECAPS_PLAYBACKRATE = 0x0002;
constexpr DWORD WAVECAPS_VOLUME = 0x0004;
constexpr DWORD WAVECAPS_LRVOLUME = 0x0008;
constexpr DWORD WAVECAPS_SYNC = 0x0010;

// The records below keep the 16-bit layout (2-byte packing), as programs size and read them.
#pragma pack(push, 2)
struct WAVEOUTCAPS {
  WORD wMid;
  WORD wPid;
  VERSION vDriverVersion;
  char szPname[MAXPNAMELEN];
  DWORD dwFormats;
  WORD wChannels;
  DWORD dwSupport;
};
static_assert(sizeof(WAVEOUTCAPS) == 48);

struct WAVEINCAPS {
  WORD wMid;
  WORD wPid;
  VERSION vDriverVersion;
  char szPname[MAXPNAMELEN];
  DWORD dwFormats;
  WORD wChannels;
};
static_assert(sizeof(WAVEINCAPS) == 44);

struct WAVEFORMAT {
  WORD wFormatTag;
  WORD nChannels;
  DWORD nSamplesPerSec;
  DWORD nAvgBytesPerSec;
  WORD nBlockAlign;
};
static_assert(sizeof(WAVEFORMAT) == 14);

struct PCMWAVEFORMAT {
  WAVEFORMAT wf;
  WORD wBitsPerSample;
};
static_assert(sizeof(PCMWAVEFORMAT) == 16);

constexpr UINT TIME_MS = 0x0001;
constexpr UINT TIME_SAMPLES = 0x0002;
constexpr UINT TIME_BYTES = 0x0004;
constexpr UINT TIME_SMPTE = 0x0008;
constexpr UINT TIME_MIDI = 0x0010;

struct MMTIME {
  UINT wType;
  union {
    DWORD ms;
    DWORD sample;
    DWORD cb;
    struct {
      BYTE hour;
      BYTE min;
      BYTE sec;
      BYTE frame;
      BYTE fps;
      BYTE dummy;
    } smpte;
    struct {
      DWORD songptrpos;
    } midi;
  } u;
};
static_assert(sizeof(MMTIME) == 8);
#pragma pack(pop)

using LPWAVEOUTCAPS = WAVEOUTCAPS*;
using LPWAVEINCAPS = WAVEINCAPS*;
using LPWAVEFORMAT = WAVEFORMAT*;
using LPPCMWAVEFORMAT = PCMWAVEFORMAT*;
using LPMMTIME = MMTIME*;

// ---- Wave output ----
UINT waveOutGetNumDevs();
UINT waveOutGetDevCaps(UINT uDeviceID, WAVEOUTCAPS* lpCaps, UINT uSize);
// Volume: left in the low word, right in the high word, 0xFFFF = full. uDeviceID may also be
// an open device's handle.
UINT waveOutGetVolume(UINT uDeviceID, DWORD* lpdwVolume);
UINT waveOutSetVolume(UINT uDeviceID, DWORD dwVolume);
UINT waveOutOpen(HWAVEOUT* lphWaveOut, UINT uDeviceID, const WAVEFORMAT* lpFormat, DWORD_PTR dwCallback,
                 DWORD_PTR dwCallbackInstance, DWORD dwFlags);
UINT waveOutClose(HWAVEOUT hWaveOut);
UINT waveOutPrepareHeader(HWAVEOUT hWaveOut, WAVEHDR* lpWaveOutHdr, UINT uSize);
UINT waveOutUnprepareHeader(HWAVEOUT hWaveOut, WAVEHDR* lpWaveOutHdr, UINT uSize);
UINT waveOutWrite(HWAVEOUT hWaveOut, WAVEHDR* lpWaveOutHdr, UINT uSize);
UINT waveOutPause(HWAVEOUT hWaveOut);
UINT waveOutRestart(HWAVEOUT hWaveOut);
UINT waveOutReset(HWAVEOUT hWaveOut);
UINT waveOutGetPosition(HWAVEOUT hWaveOut, MMTIME* lpInfo, UINT uSize);
UINT waveOutGetID(HWAVEOUT hWaveOut, UINT* lpuDeviceID);

// ---- Wave input ----
UINT waveInGetNumDevs();
UINT waveInGetDevCaps(UINT uDeviceID, WAVEINCAPS* lpCaps, UINT uSize);
UINT waveInOpen(HWAVEIN* lphWaveIn, UINT uDeviceID, const WAVEFORMAT* lpFormat, DWORD_PTR dwCallback,
                DWORD_PTR dwCallbackInstance, DWORD dwFlags);
UINT waveInClose(HWAVEIN hWaveIn);
UINT waveInPrepareHeader(HWAVEIN hWaveIn, WAVEHDR* lpWaveInHdr, UINT uSize);
UINT waveInUnprepareHeader(HWAVEIN hWaveIn, WAVEHDR* lpWaveInHdr, UINT uSize);
UINT waveInAddBuffer(HWAVEIN hWaveIn, WAVEHDR* lpWaveInHdr, UINT uSize);
UINT waveInStart(HWAVEIN hWaveIn);
UINT waveInStop(HWAVEIN hWaveIn);
UINT waveInReset(HWAVEIN hWaveIn);
UINT waveInGetPosition(HWAVEIN hWaveIn, MMTIME* lpInfo, UINT uSize);
UINT waveInGetID(HWAVEIN hWaveIn, UINT* lpuDeviceID);
