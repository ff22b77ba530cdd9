// Sound files: the editor's 8-byte header, the RIFF/WAVE header as written and as read, and
// the current sound file with its peak data file.
#pragma once

#include "core/files/soundheader.h"
#include "win.h"

#include <cstdint>

// The current sound file.
extern char szSoundFileName[128];
extern HFILE HandleSoundFile;     // opened read-only; 0 = no current file
extern uint16_t SoundHeaderSize;  // 0, 8 or the WAVE data offset
extern uint32_t SoundFileLength;  // bytes of sample data, whole frames
extern uint32_t SoundFilePos;
// The file being written (a take, a mixdown, a restored archive file): 0 while it has no header.
extern uint16_t RecordHeaderSize;
// The extension of the last file dialog (".snd", ".wav"), kept by the file dialogs: decides
// which header a new file gets.
extern char szAppendExt[8];
// Set by "Open And Refresh SoundFile": the next OpenSoundFile builds the peak file anew.
extern uint16_t RefreshPeaksFlag;

constexpr uint16_t kSoundFileRefused = 0xFFFF;

// The header size of an open file (the card set to the file's rate when it has a header), or
// kSoundFileRefused after the refusal message.
uint16_t ReadSoundFileHeader(HFILE file);
// Writes the new header of a file just written, or refreshes the sizes of its WAVE header.
void WriteSoundFileHeader(HFILE file);
// The size of the sound file `path` open in `file`, or HFILE_ERROR after telling the user that it
// is larger than the 2 GB the editor can address.
LONG SoundFileSize(HFILE file, const char* path);
// The header szAppendExt gives a new file of `fileSize` bytes, built into `out` (room for 44
// bytes); its length, or 0 for an extension that gets no header.
uint16_t BuildNewFileHeader(uint8_t* out, uint32_t fileSize);
// Opens szSoundFileName as the current sound file with its peak file (HandleSoundFile nonzero
// on success).
void OpenSoundFile();
// Closes the current sound file and its peak file.
void CloseSoundFiles();
