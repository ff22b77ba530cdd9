// What the CardD and CardD Plus back-end tests share: the card model installed with its digital
// I/O card, a main window for the calibration's timer, and the card shut down and removed after.
#pragma once

#include "cards/backend.h"
#include "core/program/preferences.h"
#include "core/program/startup.h"
#include "devices/carddcard.h"
#include "harness/eventlog.h"
#include "win.h"

#include <gtest/gtest.h>

namespace vyr::carddtest {

class CardDFixture : public ::testing::Test {
 protected:
  explicit CardDFixture(bool plus) : plus_(plus) {}
  void SetUp() override {
    harness::ClearEventLines();
    // The calibration's time limit is a timer of the main window.
    hWndMain = CreateWindow("STATIC", "main", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
    Install(0x1C8, devices::DIGITALIO::Present);
    Prefs.CardRateCode = 128;
    Prefs.MonitorMode = 1;
  }
  void TearDown() override {
    CardShutdown();
    devices::RemoveCardDCard();
    DestroyWindow(hWndMain);
    hWndMain = 0;
  }
  void Install(uint16_t port, devices::DIGITALIO dio) {
    card_ = devices::InstallCardDCard(devices::CARDDOPTIONS{plus_, port, dio, false}, "null", "null");
    Prefs.CardPort = port;
  }
  const bool plus_;
  devices::CardDCard* card_ = nullptr;
};

}  // namespace vyr::carddtest
