// A tiny library for the module tests: exports by name and by ordinal, and a string table of
// its own registered while it loads.
#include "kernel/ordinals.h"
#include "kernel/resources.h"

extern "C" int WEP(int) { return 1; }
extern "C" int TestLibAdd(int a, int b) { return a + b; }
extern "C" int TestLibVersion() { return 7; }

VYR_EXPORT_ORDINALS({1, "WEP"}, {10, "TestLibAdd"}, {15, "TestLibVersion"});

namespace {
constexpr StringResource kStrings[] = {{1, "From the library"}};
const vyr::kernel::StaticStringTable kStringReg(kStrings);
}  // namespace
