// The two lists of the EditList View as the session commands use them: the Regions list (sorted
// by name; REGIONMAP gives each line's region number) and the Play Sequence list (line i is
// entry i of the active track, the last line its end).
#pragma once

#include "win.h"

#include <cstdint>

constexpr int kRegionsListId = 5300;
constexpr int kSequenceListId = 5310;
constexpr const char kEndOfSequenceText[] = "[End Of Sequence]";
constexpr const char kBlankLineText[] = "- - -";

HWND RegionsList();
HWND SequenceList();
// The selected line, or -1.
int SelectedListLine(HWND list);
int ListLineCount(HWND list);

// The selected Play Sequence entry for a delete or a blank replace; -1 after the message when the
// sequence is empty or nothing is selected, and -1 silently on the end line.
int SelectedEntryToEdit();

// The text of a Play Sequence line for `entry` (room for RegionNameBytes characters).
void SequenceLineText(const uint8_t* entry, const uint8_t* regions, char* text);
// Line `line` of the Play Sequence list shown anew for entry `line` of the active track.
void RedrawSequenceLine(HWND list, int line, const uint8_t* seq, const uint8_t* regions);
// The Play Sequence list filled from the active track's table.
void FillSequenceList();

// REGIONMAP: the region number on a Regions line, and the map opened at a new line or closed
// at a removed one (`lines` = the list's line count before the change).
uint16_t RegionAtLine(int line);
void OpenRegionMap(int line, int lines, uint16_t region);
void CloseRegionMap(int line, int lines);
