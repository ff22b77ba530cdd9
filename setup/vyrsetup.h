// VYRSETUP, the installer: its start-up, the four panels, the copying of the card's files and
// the Program Manager group.
#pragma once

#include "win.h"

#include <cstdint>

enum SETUPINIT : uint16_t {
  SetupInitOk = 0,
  SetupInitClassFailed = 1,
  SetupInitWindowFailed = 2,
  SetupInitAlreadyActive = 3,
  SetupInitBitmapFailed = 4,
  SetupInitNeeds386 = 5,
  SetupInitMemoryFailed = 6,
};

// Panel controls and commands.
constexpr UINT IDC_CARDOK = 500, IDC_CARDCANCEL = 502, IDC_DIROK = 504, IDC_DIRCANCEL = 506, IDC_GROUPOK = 510,
               IDC_GROUPCANCEL = 512, IDC_FINISHOK = 520, IDC_DIREDIT = 550, IDC_GROUPEDIT = 560,
               IDC_CARDLIST = 570;

constexpr int kCardCount = 6;
constexpr int kCopySlots = 4;
constexpr uint16_t CopyChunkSize = 8192;
constexpr uint16_t kCopyBufferBytes = 0xFF20;

struct COPYSLOT {
  const char* source;
  const char* target;
};
struct CARDROW {
  const char* listText;
  COPYSLOT slots[kCopySlots];  // editor, interrupt library, utility, release notes
};
extern const CARDROW CardTable[kCardCount];

extern char szSourcePath[128];
extern char szTargetPath[128];
extern char szGroupName[128];
extern uint16_t CardIndex;
extern COPYSLOT CopySlots[kCopySlots];
extern HGLOBAL hCopyBuffer;
extern uint16_t nAbortFlag;
extern HMODULE hProgman;
extern HGLOBAL hDdeCommand1, hDdeCommand2, hDdeCommand3, hDdeCommand4;
extern HWND hWndDdeServer;
extern HWND hWndCardPanel, hWndDirPanel, hWndGroupPanel, hWndFinishPanel;
extern HWND hWndCardList, hWndDirEdit, hWndGroupEdit;
extern HBITMAP VyrTitle;
extern BITMAP VyrTitleInfo;

int PASCAL WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow);
uint16_t InitializeProc();
uint16_t ShutdownProc();
LRESULT WNDMAINPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT WNDMESSAGEPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Enter and Escape typed in a panel become its OK and Cancel; true when the key was taken.
bool CharFilter(WPARAM character, HWND hwnd);
void PaintTitleBitmap(HWND hwnd, HDC dc);

// panels.cpp
bool CreateCardSelectPanel();
void ConfirmCardSelection();
void CreateDirectoryPanel();
void CreateGroupPanel();
void CreateFinishPanel();
void PaintPanel(HWND hwnd, HDC dc);
void DestroyPanel(HWND& panel);
void NotDetectedNotice();

// installfiles.cpp
void InstallFiles();
void AdjUpdateBarCount(const char* path);
void CopyInstallFile(const COPYSLOT& slot);

// progmangroup.cpp
void CreateProgmanGroup();
void DdeAcknowledged(HWND server, LPARAM lParam);
