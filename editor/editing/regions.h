// The files table and the regions: registering, reopening and releasing the sound files that
// regions refer to, and creating, updating, deleting and showing regions.
#pragma once

#include "editing/tables.h"
#include "win.h"

#include <array>
#include <cstdint>

// Default names count on for the program's whole life, across cleared and loaded sessions.
extern uint16_t RegionNameCounter;
extern int16_t RegionListSel;  // the Regions line the last region operation worked on
extern uint16_t CurFileIndex;  // the slot just registered, or of the region just loaded or deleted
// The current region, as GetRegionRecord loads it.
extern uint32_t CurRegionBegin, CurRegionEnd;
extern uint16_t CurRegionZoom, CurRegionVZoom, CurRegionStoredZoom;
extern HFILE HandleSourceFile;  // 0 for a Break region, LOST_FILE for a lost file
extern uint16_t SourceHeaderSize;
// Set by Create Break Region for the duration of CreateRegion.
extern uint16_t nBreakRegionFlag;
// Set by the MultiTrack View for one GotoRegion of CurRegionSlot with a cursor offset.
extern uint16_t GotoRegionPreset;
// Each file slot's header size (not saved; 0 for a lost file).
extern std::array<uint16_t, FileRecMax> FileHeaderSize;
// The views' restore and repaint requests while a region is shown.
extern uint16_t nForceRedrawFlag, nRestoreViewFlag;

constexpr uint16_t RegionsUsable = RegionRecMax - 1;
constexpr uint16_t FilesUsable = FileRecMax - 1;
constexpr uint16_t RegionNameMax = 22;
constexpr uint16_t BreakNameMax = 16;

// The file's slot (CurFileIndex) found by path or opened into a new one: its handle, which may
// be LOST_FILE; 0 when the table is full (the message has been shown).
HFILE RegisterRegionFile(const char* path);
// Closes and reopens the registered file at `path`, after it was rewritten.
void ReopenRegionFile(const char* path);
// 1 when no live region refers to the file slot.
uint16_t IsRegionFileUnused(uint16_t fileIndex);
// Closes the slot's file and frees its record.
void ReleaseRegionFile(uint16_t fileIndex);

uint16_t CreateRegion();  // 0 created, 1 not
void CreateBreakRegion();
void CreateNewRegion();
void UpdateRegion();
void DeleteRegion();
uint16_t GotoRegion();  // 0 shown with its range marked, 1 not
void GetRegionRecord(uint16_t region);
// The path of file slot `fileIndex` into `path` (128 bytes); empty when the slot holds no file.
void GetFilePath(uint16_t fileIndex, char* path);
