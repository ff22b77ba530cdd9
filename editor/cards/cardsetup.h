// The audio card hardware setup window every back-end opens from Options / Audio Hardware Setup:
// the edit copies of the board settings, the popup and its controls, the stepping of each
// setting through its build's list, and OK, which restarts the card with the new settings.
// Nothing takes effect before OK; Save Preferences then keeps the choice.
#pragma once

#include "cards/cardcaps.h"
#include "win.h"

#include <cstdint>

enum SETUPSETTING : uint16_t { SetupInterrupt, SetupDmaChannel, SetupBoardAddress, SetupMemoryBase, SetupCascade };

// Edit copies, filled from the live values when the popup opens and written back by OK.
extern uint16_t SetupCardIrq, SetupCardDma, SetupCardPort, SetupCardMemSegment, SetupDmaCascade;
extern HWND hWndCardSetup, hWndSetupInterrupt, hWndSetupDma, hWndSetupBoardAddr, hWndSetupMemBase, hWndSetupCascade,
    hWndSetupOk, hWndSetupCancel, hWndDeviceOutList, hWndDeviceInList;
extern HDC SetupDC;

constexpr UINT IDC_SETUP_CANCEL = 5900, IDC_SETUP_OK = 5902, IDC_SETUP_INTERRUPT = 5904, IDC_SETUP_DMA = 5906,
               IDC_SETUP_BOARDADDR = 5908, IDC_SETUP_MEMBASE = 5910, IDC_SETUP_CASCADE = 5912,
               IDC_SETUP_DEVICEOUT = 5916, IDC_SETUP_DEVICEIN = 5918;
// The lists show at most this many devices.
constexpr UINT kSetupMaxDevices = 12;

// Steps `value` to the next one of the build's list for the setting. False, with `value` left
// as it was, when it is not in the list.
bool NextSetupValue(CARDBUILD build, SETUPSETTING setting, uint16_t& value);
// The text the popup shows for a value, in `text` (room for 12 characters); its length, 0 when
// nothing is shown for it.
int SetupValueText(CARDBUILD build, SETUPSETTING setting, uint16_t value, char* text);

// The back-ends' setup entries call these with their build.
void CardSetupCreateWindow(CARDBUILD build);
void CardSetupDestroyWindow();
void CardSetupPaintWindow(CARDBUILD build);
// A row button: step the edit copy and draw its new text.
void CardSetupStep(CARDBUILD build, SETUPSETTING setting);
// OK: the card shut down, the edit copies (and in the MultiMedia build the chosen devices)
// stored in the live values and the preferences, the card started again; the popup closes
// only when the start succeeded, and otherwise stays open for another try.
void CardSetupOk();
