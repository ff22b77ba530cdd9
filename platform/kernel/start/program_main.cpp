// main() of every program: the kernel's start-up, then the program's WinMain.
#include "kernel/startup.h"

int PASCAL WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow);

int main(int argc, char** argv) { return vyr::kernel::RunProgram(argc, argv, WinMain); }
