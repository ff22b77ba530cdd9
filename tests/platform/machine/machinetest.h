// What the machine's tests share: a fresh machine per test and a trace that interrupt handlers
// (plain functions, as real ones are) write into.
#pragma once

#include "machine/machine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vyr::machine::testing {

inline std::vector<std::string>& Trace() {
  static std::vector<std::string> trace;
  return trace;
}

class MachineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetMachine();
    Trace().clear();
  }
  void TearDown() override { ResetMachine(); }
};

}  // namespace vyr::machine::testing
