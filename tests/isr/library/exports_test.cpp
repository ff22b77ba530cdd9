// A built card library as the editor loads it: its table of ordinals, and every ordinal reaching
// its export. Every card's build links the same table.
#include "vyrisr.h"

#include "kernel/ordinals.h"
#include "win.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

// The table the library publishes for GetProcAddress.
extern "C" const VyrExportOrdinal* VyrExportOrdinals();

namespace {

// The interface: ordinal to export, in the order the editor imports them.
const std::map<uint16_t, std::string> kInterface = {
    {1, "WEP"},
    {10, "ISRSETVECTOR"},
    {15, "ISRRESETVECTOR"},
    {20, "ISRSETMODE"},
    {25, "_ISRINTHANDLER"},
    {30, "ISRLOADPCMBUFFERS"},
    {35, "ISRDRIVERCALLBACK"},
    {40, "ISRINITFIFOPTR"},
    {45, "ISRGETBUFFERHEAD"},
    {50, "ISRGETBUFFERTAIL"},
    {55, "ISRSETBUFFERHEAD"},
    {60, "ISRSETBUFFERTAIL"},
    {65, "ISRGETBUFFERRECHEAD"},
    {70, "ISRGETBUFFERRECTAIL"},
    {75, "ISRSETBUFFERRECHEAD"},
    {80, "ISRSETBUFFERRECTAIL"},
    {85, "ISRCHECKSTOPPLAYFLAG"},
    {90, "ISRCHECKSTOPRECFLAG"},
    {95, "ISRGETPLAYSTATUS"},
    {100, "ISRGETRECSTATUS"},
    {105, "ISRALLOCPCMBUFFERS"},
    {110, "ISRDEALLOCPCMBUFFERS"},
    {115, "ISRGETBUFFER1WINADDR"},
    {120, "ISRGETBUFFER2WINADDR"},
    {125, "ISRGETBUFFER1LINEAR"},
    {130, "ISRGETBUFFER2LINEAR"},
    {135, "ISRSETMIDIVECTOR"},
    {140, "ISRRESETMIDIVECTOR"},
    {145, "_ISRMIDIINTHANDLER"},
    {150, "ISRALLOCMIDIBUFFERS"},
    {155, "ISRDEALLOCMIDIBUFFERS"},
    {160, "ISRCHKMIDIIN"},
    {165, "ISRGETMIDIIN"},
    {170, "ISRSENDMCCCOMMAND"},
    {175, "ISRSENDMCCCOMMANDR"},
    {180, "ISRGETMCCRESPONSE"},
    {185, "ISRSENDMIDIOUT"},
    {190, "ISRSETPCMACTIVEFLAG"},
    {195, "ISRCLEARPCMACTIVEFLAG"},
    {200, "ISRGETBUFFSTATUS"},
    {205, "ISRINITDSPBASEPTR"},
    {210, "ISRGETLASTRECBUFFADDR"},
};

// The host path of the library this program is linked against, from the build.
const char* const kLinkedLibrary = VYR_ISR_LIBRARY;

TEST(IsrExports, TableListsTheInterfaceOnce) {
  std::map<uint16_t, std::string> table;
  for (const VyrExportOrdinal* e = VyrExportOrdinals(); e->name != nullptr; ++e) {
    EXPECT_TRUE(table.emplace(e->ordinal, e->name).second) << "ordinal " << e->ordinal << " twice";
  }
  EXPECT_EQ(table, kInterface);
}

TEST(IsrExports, EveryOrdinalReachesItsExport) {
  const HINSTANCE lib = LoadLibrary(kLinkedLibrary);
  ASSERT_GE(lib, HINSTANCE_ERROR);
  for (const auto& [ordinal, name] : kInterface) {
    const FARPROC byOrdinal = GetProcAddress(lib, MAKEINTRESOURCE(ordinal));
    EXPECT_NE(byOrdinal, nullptr) << name;
    EXPECT_EQ(byOrdinal, GetProcAddress(lib, name.c_str())) << name;
  }
  for (uint16_t unused : {2, 12, 137, 215}) {
    EXPECT_EQ(GetProcAddress(lib, MAKEINTRESOURCE(unused)), nullptr) << unused;
  }
  FreeLibrary(lib);
}

TEST(IsrExports, OrdinalIsTheFunctionTheEditorCallsByName) {
  const HINSTANCE lib = LoadLibrary(kLinkedLibrary);
  ASSERT_GE(lib, HINSTANCE_ERROR);
  EXPECT_EQ(reinterpret_cast<void*>(GetProcAddress(lib, MAKEINTRESOURCE(20))),
            reinterpret_cast<void*>(ISRSETMODE));
  EXPECT_EQ(reinterpret_cast<void*>(GetProcAddress(lib, MAKEINTRESOURCE(210))),
            reinterpret_cast<void*>(ISRGETLASTRECBUFFADDR));
  FreeLibrary(lib);
}

}  // namespace
