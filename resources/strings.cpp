// The editor's string table: the start-up results 1 to 8.
#include "kernel/resources.h"

namespace {

// Pairs each message text with the number that identifies it, and passes the whole table to a
// StaticStringTable object.
constexpr StringResource kStrings[] = {
    {1, "Error Registering Window Class!"},
    {2, "Window Creation Failed!"},
    {3, "VYR - Telvane Is Already Active!"},
    {4, "Initialization Error... Application Can Not Run!"},
    {5, "VYR Needs a 386 Processor Or Higher To Run!"},
    {6, "Memory Allocation Error!"},
    {7, "Lo Buffer Memory Allocation Error!\nFor Maximum Performance, Try Closing Other Applications\n"
        "And Loading VYR Again."},
    {8, "DMA Buffer Allocation Error!\nTry Closing Other Applications And Loading VYR Again."},
};
// Numbers are stored in the entries, so a text's number does not depend on its position.
const vyr::kernel::StaticStringTable kStringReg(kStrings);

}  // namespace
