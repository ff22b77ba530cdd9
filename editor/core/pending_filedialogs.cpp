/*
 * Sets where file dialogs start: both drive letters begin as C.
 */
#include "core/pending_filedialogs.h"

char szDefaultPath[128] = "";
char DefaultDrive = 'C', DefaultDriveOld = 'C';
