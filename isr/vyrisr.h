// VYRISR.DLL: the interrupt service library that owns the sound card's interrupt and moves audio
// blocks between the editor's ring and the card. The editor and its card back-end call these
// exports; their ordinals are in isr/exports.cpp. Far pointers are flat pointers into the
// machine's memory.
#pragma once

#include "wintypes.h"

#define ISRAPI extern "C" __attribute__((visibility("default")))

// ISRSETMODE's mode: bit 0 play, bit 1 record.
constexpr WORD ISRMODE_PLAY = 1;
constexpr WORD ISRMODE_RECORD = 2;
constexpr WORD ISRMODE_PLAYRECORD = 3;

// What ISRALLOCPCMBUFFERS returns when the card's buffers cannot be had.
constexpr WORD ISR_ERR_NOBUFFERS = 18;

ISRAPI int16_t WEP(int16_t nExitCode);

// Vector of the card interrupt.
ISRAPI void ISRSETVECTOR(BYTE VectorNum, WORD EoiPort, WORD BasePort);
ISRAPI void ISRRESETVECTOR();
ISRAPI void _ISRINTHANDLER();

// Transport start and the ring.
ISRAPI void ISRSETMODE(WORD Mode, WORD BlockBytes, WORD BlockCount);
ISRAPI void ISRLOADPCMBUFFERS(LPVOID lpFirstBuffer, LPVOID lpSecondBuffer);
ISRAPI void ISRINITFIFOPTR(LPVOID lpFifoStart, LPVOID lpFifoMiddle);

// The wave-driver notifications the main window relays (MM_WOM_DONE, MM_WIM_DATA); lParam1 is
// the wave header.
ISRAPI void ISRDRIVERCALLBACK(HANDLE hDevice, WORD wMsg, DWORD dwInstance, LPARAM lParam1,
                              LPARAM lParam2);

// Heads, tails and counters.
ISRAPI WORD ISRGETBUFFERHEAD();
ISRAPI WORD ISRGETBUFFERTAIL();
ISRAPI void ISRSETBUFFERHEAD(WORD Index);
ISRAPI void ISRSETBUFFERTAIL(WORD Index);
ISRAPI WORD ISRGETBUFFERRECHEAD();
ISRAPI WORD ISRGETBUFFERRECTAIL();
ISRAPI void ISRSETBUFFERRECHEAD(WORD Index);
ISRAPI void ISRSETBUFFERRECTAIL(WORD Index);
ISRAPI WORD ISRCHECKSTOPPLAYFLAG();
ISRAPI WORD ISRCHECKSTOPRECFLAG();
ISRAPI WORD ISRGETPLAYSTATUS();
ISRAPI WORD ISRGETRECSTATUS();

// The card's buffers.
ISRAPI WORD ISRALLOCPCMBUFFERS(WORD BufferWords);
ISRAPI void ISRDEALLOCPCMBUFFERS();
ISRAPI LPVOID ISRGETBUFFER1WINADDR();
ISRAPI LPVOID ISRGETBUFFER2WINADDR();
ISRAPI DWORD ISRGETBUFFER1LINEAR();
ISRAPI DWORD ISRGETBUFFER2LINEAR();

// The MIDI/SMPTE card: its vector, the MIDI-in ring, the command exchange and MIDI out.
constexpr WORD ISR_MCC_ACKNOWLEDGED = 0;
constexpr WORD ISR_MCC_TIMEOUT = 1;
ISRAPI void ISRSETMIDIVECTOR(BYTE VectorNum, WORD EoiPort, WORD BasePort);
ISRAPI void ISRRESETMIDIVECTOR();
ISRAPI void _ISRMIDIINTHANDLER();
ISRAPI WORD ISRALLOCMIDIBUFFERS();
ISRAPI void ISRDEALLOCMIDIBUFFERS();
ISRAPI BYTE ISRCHKMIDIIN();
ISRAPI BYTE ISRGETMIDIIN();
ISRAPI WORD ISRSENDMCCCOMMAND(BYTE Command);
ISRAPI WORD ISRSENDMCCCOMMANDR(BYTE Command, BYTE Count);
ISRAPI BYTE ISRGETMCCRESPONSE();
ISRAPI void ISRSENDMIDIOUT(BYTE Data);

ISRAPI void ISRSETPCMACTIVEFLAG();
ISRAPI void ISRCLEARPCMACTIVEFLAG();
ISRAPI WORD ISRGETBUFFSTATUS();
ISRAPI void ISRINITDSPBASEPTR(LPVOID lpDspWindow);
ISRAPI LPVOID ISRGETLASTRECBUFFADDR();
