#pragma once

#include "core/transport/footswitch.h"
#include "core/record/recordwindow.h"
#include "core/record/remoterecordview.h"
#include "core/record/remoteview.h"
#include "editing/archive.h"
#include "editing/editlistfile.h"
#include "editing/editlistview.h"
#include "editing/preview.h"
#include "editing/edlmaint.h"
#include "editing/getedlregion.h"
#include "editing/regions.h"
#include "editing/sequence.h"
#include "editing/session.h"
#include "editing/transportpopups.h"
#include "editing/undo.h"
#include "multitrack/mixengine.h"
#include "multitrack/mixerview.h"
#include "multitrack/multitrackplay.h"
#include "multitrack/smptetrigger.h"
#include "multitrack/multitrackview.h"
#include "multitrack/trackcue.h"
#include "sync/smptemodes.h"
#include "sync/midiassign.h"
#include "sync/midinoteplay.h"
#include "sync/smptetools.h"
#include "sync/smptesync.h"
#include "win.h"

#include <array>
#include <cstdint>

