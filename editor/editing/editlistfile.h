// Edit list files: the session saved as one EDLFILE image and loaded back, with every image
// checked whole before it touches the session, and Close EditListFile and Close SoundFile.
#pragma once

#include "win.h"

#include <cstdint>

// The last edit list opened or saved (0: none; -1: the last open or create failed).
extern HFILE HandleEdlFile;
extern char szEditListName[128];

void SaveEditListFile();
uint16_t OpenEditListFile();  // 1 when the dialog was cancelled, else 0
void CloseEditList();
void CloseSoundFile();

// The session built into `image` (room for EdlReadBytes); its length.
uint32_t BuildEditListImage(uint8_t* image);
// Loads a checked image into the session; false (with the message shown and the session as it
// was) when the image is refused.
bool LoadEditListImage(const uint8_t* image, uint32_t length);
// Writes `length` bytes over `path` through a file beside it, so that a failed write leaves the
// old file whole; false after the message.
bool ReplaceFileWith(const char* path, const uint8_t* image, uint32_t length);
