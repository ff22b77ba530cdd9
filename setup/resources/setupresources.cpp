// VYRSETUP's string table; the title bitmap VyrTitle is embedded by setup/CMakeLists.txt.
#include "kernel/resources.h"

namespace {

constexpr StringResource kStrings[] = {
    {1, "Error Registering Window Class!"},
    {2, "Window Creation Failed!"},
    {3, "VYR - Telvane Setup Is Already Active!"},
    {4, "Initialization Error... Application Can Not Run!"},
    {5, "VYR Needs a 386 Processor Or Higher To Run!"},
    {6, "Memory Allocation Error!"},
};
const vyr::kernel::StaticStringTable kStringReg(kStrings);

}  // namespace
