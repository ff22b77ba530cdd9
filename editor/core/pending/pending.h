// Routines and state of units not yet built, as start-up, the main loop, the command table and
// shutdown call them: one pair of files per unit. A unit that is built takes its own over: its
// pending_<unit>.h then only includes the unit's real header and its pending_<unit>.cpp goes.
// Until then each stand-in does nothing, so the editor runs with the feature absent.
#pragma once

#include "core/pending/pending_transport.h"
#include "core/pending/pending_soundfile.h"
#include "core/pending/pending_views.h"
#include "core/pending/pending_timeview.h"
#include "core/pending/pending_popups.h"
#include "core/pending/pending_filedialogs.h"
#include "core/pending/pending_later.h"
