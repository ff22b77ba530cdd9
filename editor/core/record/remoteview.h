// The Remote Transport View: a tape-machine remote face that winds, stops, plays and locates the
// multitrack timeline, with a latch that returns the cursor to where play began.
#pragma once

#include "win.h"

#include <cstdint>

extern HWND hWndRemote;
extern HDC RemoteDC;
extern uint16_t nRemoteFlag;        // the view is shown
extern uint16_t nRemotePlayFlag;    // multitrack play started from the remote or the foot switch
extern uint16_t nRemoteReturnFlag;  // the return latch
extern uint32_t RemotePlayStart;    // the multitrack cursor when that play started
extern uint32_t RemoteCuePos;
extern uint32_t RemoteLocatePos1, RemoteLocatePos2, RemoteLocatePos3;
extern RECT RemotePressedRect;      // the button held down, all zero when none
extern UINT RemoteRewindTimer, RemoteFastFwdTimer;
// The window that was active before a remote view was clicked; it gets the focus back.
extern HWND hWndRemoteFocus;
// WM_ACTIVATE of either remote view: the window that was active gets the focus back at each press.
void NoteRemoteFocus(HWND hwnd, WPARAM wParam, LPARAM lParam);

constexpr uint32_t RemoteWindStep = 240000;
constexpr UINT kRemoteRewindTimerId = 100;
constexpr UINT kRemoteFastFwdTimerId = 200;
constexpr UINT kRemoteWindMs = 80;

// The button faces, client pixels; a point on the border is inside.
inline constexpr RECT kRemoteRewindRect{10, 67, 47, 92};
inline constexpr RECT kRemoteFastFwdRect{55, 67, 92, 92};
inline constexpr RECT kRemoteStopRect{100, 67, 137, 92};
inline constexpr RECT kRemotePlayRect{145, 67, 182, 92};
inline constexpr RECT kRemoteLocateRect[3]{{193, 7, 239, 23}, {193, 26, 239, 42}, {193, 45, 239, 61}};
inline constexpr RECT kRemoteStoreRect[3]{{248, 7, 294, 23}, {248, 26, 294, 42}, {248, 45, 294, 61}};
inline constexpr RECT kRemoteReturnRect{248, 67, 294, 92};
inline constexpr RECT kRemoteZeroRect{193, 72, 239, 88};

void CreateRemoteWindow();
// 1 when MouseXCurrent, MouseYCurrent lie inside `rect`, borders included.
uint16_t MouseInRect(const RECT& rect);
void RemoteButtonDown();
// Draws a button down and holds it until the mouse or the foot switch is released.
void HoldRemoteButton(const RECT& rect);
// Draws the held button up and forgets it (the mouse or the foot switch was released).
void ReleaseRemotePressedButton();
// Remote play begins: the Play button stays down until multitrack play stops, or, when the start
// was refused, until the mouse or the foot switch is released.
void StartRemotePlay();
// A transport stopped from the remote: with the latch on, the cursor returns to where play began.
void ReturnRemoteToPlayStart();
