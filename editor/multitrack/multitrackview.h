// The MultiTrack View: the four tracks on one timeline with their name panels, select and mute
// buttons, entry bars, volume envelopes, time ruler and cursor line; its zoom and scrolling,
// and the mouse and keys that set the cursor, select tracks, play and hand drags to the entry
// moves and the marked mixer area.
#pragma once

#include "win.h"

#include <cstdint>

constexpr int kSelectTrackId = 5930;  // 5930, 5934, 5938, 5942; the mute buttons follow each
constexpr int kZoomInId = 5946, kZoomOutId = 5948;
constexpr int16_t kTrackAreaX = 130;
constexpr int16_t kTrackBarTop = 4, kTrackBarHeight = 30;
constexpr int16_t kRulerHeight = 18;
constexpr uint16_t kMultiTrkStartZoom = 4096, kMultiTrkFinestZoom = 4, kMultiTrkCoarsestZoom = 60000;
// Below this many bytes per pixel the cursor line stands still during play.
constexpr uint16_t kMultiTrkFollowZoom = 256;

extern HWND hWndMultiTrk;
extern HDC MultiTrkDC;
extern RECT rRectMultiTrk;
extern uint16_t MultiTrkZoom;
extern uint32_t MultiTrkScrollPos, MultiTrkCursor, MultiTrkPos, MultiTrkLength;
extern uint16_t MultiTrkCursorX;
extern int16_t MultiTrkCursorDrawnX;
extern int16_t TrackAreaX, TrackAreaRight;
extern int16_t TrackHeight;
extern uint16_t EntryDragFlag, FirstClickFlag, MultiTrkRegionEdit;
extern uint32_t MultiTrkRegionOffset, MultiTrkRegionEntryPos;

uint16_t CreateMultiTrackWindow();
void ResetMultiTrackView();
int16_t TrackTop(uint16_t track);

void PaintMultiTrackFrame(HDC dc);
void PaintTrackSequences();
void PaintMultiTrackRuler();
void PaintMuteIndicators();
// A ruler label: "m:ss.mmm" of a position, of which the returned count of characters is drawn
// (all but the last).
int FormatRulerClock(uint32_t position, char* text);
void RefreshMultiTrackView();
void CalcLongestTrackLength();

void SetCursorFromMouse(int16_t x);
void UpdateMultiTrackCursor();
void CenterMultiTrackOnCursor();
void EraseMultiTrackCursor();
void DrawMultiTrackCursor();
void ScrollMultiTrackLeft();
void ScrollMultiTrackRight();
// The timeline position under client x (the scroll position left of the track area).
uint32_t PositionAtX(int16_t x);
// The client x of a timeline position, from the track area's left edge; may lie past the right.
int64_t XOfPosition(uint32_t position);

// The "#" on the active track's select button (the list itself: ShowTrackSequence).
void UpdateSelectedTrackMark();

// A region entry's name (room for 24 characters), length and file handle (0 for a Break region,
// -1 for a lost file). False for anything but a live region.
bool GetEntryRegionInfo(const uint8_t* entry, char* name, uint32_t& length, int16_t& handle);
