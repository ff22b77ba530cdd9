// Edit list files: the session saved as one EDLFILE image and loaded back, with every image
// checked whole before it touches the session, and Close EditListFile and Close SoundFile.
#pragma once

#include "win.h"

#include <cstdint>

// The last edit list opened or saved (0: none; -1: the last open or create failed).
extern HFILE HandleEdlFile;
extern char szEditListName[128];

// The last archive created (its name is the Create Archive dialog's preset).
extern char szArchiveName[128];
// Set by Create Session Archive around its save: the image is written as an archive (each
// archived file's length in its record) and the flag is cleared only once it was written.
extern uint16_t nArchiveFlag;
// The bytes of the files an archive sends, summed by the archive save.
extern uint32_t ArchiveTotalBytes;

void SaveEditListFile();
uint16_t OpenEditListFile();  // 1 when the dialog was cancelled, else 0
// The Open EditListFile dialog and load: what became of it.
enum EDLOPEN : uint16_t { EdlOpenCancelled, EdlOpenLoaded, EdlOpenFailed };
EDLOPEN ChooseAndLoadEditList();
void TitleEditListView(const char* path);

// The session kept as an image in memory while another edit list is borrowed: kept (false when
// there is no memory for it, after the message), loaded back, and let go.
bool KeepSessionImage();
bool ReloadSessionImage();
void DropSessionImage();
void CloseEditList();
void CloseSoundFile();

// The session built into `image` (room for EdlReadBytes); its length.
uint32_t BuildEditListImage(uint8_t* image);
// Loads a checked image into the session; false (with the message shown and the session as it
// was) when the image is refused.
bool LoadEditListImage(const uint8_t* image, uint32_t length);
// Reads up to EdlReadBytes of `path` into `image` (zero-filled first, so that blocks a short file
// lacks read as zero counts): false when the file does not open; `length` is the count read.
bool ReadImageFile(const char* path, uint8_t* image, uint32_t& length);
// Writes `length` bytes over `path` through a file beside it, so that a failed write leaves the
// old file whole; false after the message.
bool ReplaceFileWith(const char* path, const uint8_t* image, uint32_t length);
