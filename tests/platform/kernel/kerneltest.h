// What the kernel's tests share: a machine of their own with drives C: and D: in a fresh
// folder per test (tests run in parallel processes), fresh memory, no open files, no faults.
#pragma once

#include "harness/faults.h"
#include "kernel/dosfs.h"
#include "kernel/memory.h"
#include "machine/clock.h"
#include "machine/config.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace vyr::kernel::testing {

class KernelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* tmp = std::getenv("VYR_TEST_TMP");
    const std::string parent = tmp ? std::string(tmp) : std::filesystem::temp_directory_path().string();
    std::filesystem::create_directories(parent);
    std::string base = parent + "/kernel-XXXXXX";
    ASSERT_NE(mkdtemp(base.data()), nullptr);
    root_ = base;
    machine::MachineConfig config = machine::Config();
    config.drives.clear();
    config.drives['C'] = machine::DriveConfig{root_ + "/c", std::nullopt};
    config.drives['D'] = machine::DriveConfig{root_ + "/d", std::nullopt};
    Configure(config);
  }
  void TearDown() override {
    ResetFileTable();
    harness::ClearFaults();
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }

  void Configure(const machine::MachineConfig& config) {
    machine::SetConfig(config);
    harness::ClearFaults();
    ResetFileTable();
    ResetMemory();
    ResetDosFileSystem();
  }

  // A host file under drive C:'s folder, made with the given bytes.
  std::string MakeHostFile(const std::string& rel, const std::string& bytes = "") {
    const std::filesystem::path p = std::filesystem::path(root_) / "c" / rel;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
    return p.string();
  }
  std::string HostText(const std::string& rel) {
    std::ifstream in(std::filesystem::path(root_) / "c" / rel, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::string root_;
};

}  // namespace vyr::kernel::testing
