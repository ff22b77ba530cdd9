// What the tests that run the MultiMedia card share: its wave devices chosen, and the program's
// main loop while a transport runs.
#pragma once

#include "cards/backend.h"
#include "core/program/preferences.h"
#include "core/transport/transport.h"
#include "machine/clock.h"
#include "win.h"

#include <functional>

// The card started again with the first wave devices chosen, as saved preferences would have it.
inline bool ChooseWaveDevices() {
  Prefs.WaveOutDevice = 0;
  Prefs.WaveInDevice = 0;
  CardShutdown();
  return CardInitialize() == 0;
}

// Messages first, the transport on every idle pass (then `watch`), until the transport stops or
// `span` of machine time has passed.
inline void RunTransportWatching(vyr::machine::Nanos span, const std::function<void()>& watch) {
  const vyr::machine::Nanos end = vyr::machine::Now() + span;
  MSG msg{};
  while (PcmActiveFlag && vyr::machine::Now() < end) {
    if (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    } else {
      ServiceTransport();
      watch();
    }
  }
}

inline void RunTransportFor(vyr::machine::Nanos span) {
  RunTransportWatching(span, [] {});
}

// The program's main loop: messages first, the transport's idle step when there are none and
// `watch` after it, until `done` or `limit` of machine time has passed.
inline void RunMainLoopUntil(const std::function<bool()>& done, vyr::machine::Nanos limit,
                             const std::function<void()>& watch = {}) {
  const vyr::machine::Nanos end = vyr::machine::Now() + limit;
  MSG msg{};
  while (!done() && vyr::machine::Now() < end) {
    if (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    } else {
      ServiceTransport();
      if (watch) watch();
    }
  }
}
