// The popup classes VYRMESSAGE (WNDMESSAGEPROC) and VYRSETUP (WNDSETUPPROC). They tell their
// popups apart only by the owners' handle globals, so each owner plugs its popup in by adding
// routes: what to paint, what its close box does, its buttons, its value and spin bars. An
// owner adds them once, before its popup first opens (from its create routine, or from a
// static registrar in its own file); adding again with the same handle global or the same
// command number replaces the earlier entry. The progress popup, the message popup, the About
// box and Directory Path Setup are built in.
#pragma once

#include "win.h"

#include <cstdint>

// One popup of a class: its handle global (0 while the popup is closed) and its behaviour.
struct POPUPROUTE {
  HWND* handle;
  void (*paint)(HDC dc);  // called between BeginPaint and EndPaint; nullptr: nothing drawn
  bool (*close)();        // the close box; false lets the default processing destroy the window
  bool pinned;            // presses on its caption and frame are swallowed, so it cannot move
};

// A button of a popup: WM_COMMAND `id` calls `action`; `idleOnly` ignores it while a transport runs.
struct POPUPCOMMAND {
  UINT id;
  void (*action)();
  bool idleOnly;
};

// A horizontal scroll bar whose value belongs to its owner. The class keeps the value within
// [minimum, *maximum], moves the thumb to it and redraws it, centred at (*textX, *textY), as
// " %-u " in the bold font on light grey. Ignored while a transport runs.
struct POPUPVALUEBAR {
  HWND* scroll;
  uint16_t* value;
  uint16_t minimum;            // a line left stops here; a thumb dragged below it gives it
  const uint16_t* maximum;     // a line right stops here
  const uint16_t* pageLeft;    // the value a page left gives
  const uint16_t* pageRight;   // the value a page right gives
  const int16_t* textX;
  const int16_t* textY;
  void (*changed)();           // after every change of the value, or nullptr
};

// A vertical spin bar: its arrows call `up` and `down`; other codes do nothing. Ignored while a
// transport runs.
struct POPUPSPINBAR {
  HWND* scroll;
  void (*up)();
  void (*down)();
};

void AddPopupRoute(const POPUPROUTE& route);
void AddPopupCommand(const POPUPCOMMAND& command);
void AddPopupValueBar(const POPUPVALUEBAR& bar);
void AddPopupSpinBar(const POPUPSPINBAR& bar);
// Called with the virtual key of every key press in a popup of VYRMESSAGE (the confirmation
// question answers Enter and Escape this way).
void AddPopupKeyHook(void (*hook)(WPARAM vk));

// The setup windows of VYRSETUP.
void AddSetupRoute(const POPUPROUTE& route);
void AddSetupCommand(const POPUPCOMMAND& command);
constexpr char kSetupClassName[] = "VYRSETUP";
// Each setup window registers VYRSETUP as it opens (a class registered already is kept) and
// unregisters it as it closes.
void RegisterSetupClass();
void UnregisterSetupClass();
// While a setup window is open the Full View, SoundFile View, EditList View, Time View and
// MultiTrack View are disabled and the command lock is set; false undoes both.
void LockViewsForSetup(bool lock);
// The device context a setup window keeps while it is open: light grey background, text centred
// on its x, the bold font.
HDC GetSetupDC(HWND popup);
// A visible child control of a setup window in the bold font.
HWND CreateSetupChild(HWND popup, const char* cls, const char* text, DWORD style, int x, int y, int w, int h, UINT id);

// True for a key message to an edit field of a popup of these classes that carries neither Ctrl
// nor Alt: the main loop then passes it to the field instead of the accelerators.
bool IsPopupTypingKey(const MSG* msg);

LRESULT WNDSETUPPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
