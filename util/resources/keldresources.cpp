// KELD's menu KeldMainMenu and its string table; the icon and the file dialogs come from the
// shared resources (util/CMakeLists.txt).
#include "kernel/resources.h"
#include "user/menutemplate.h"
#include "win.h"

namespace {

using vyr::user::MenuTemplateItem;

constexpr MenuTemplateItem kKeldMenu[] = {
    {0, MF_POPUP, 0, "&File"},
    {1, MF_SEPARATOR, 0, nullptr},
    {1, MF_STRING, 1010, "Disk Write Test"},
    {1, MF_SEPARATOR, 0, nullptr},
    {1, MF_STRING, 1020, "Disk Read Test"},
    {1, MF_SEPARATOR, 0, nullptr},
    {1, MF_STRING, 1080, "E&xit"},
};
const vyr::kernel::StaticResource kKeldMenuReg(ResType::Menu, "KeldMainMenu", kKeldMenu, sizeof kKeldMenu);

constexpr StringResource kStrings[] = {
    {1, "Error Registering Window Class!"},
    {2, "Window Creation Failed!"},
    {3, "VYR - Telvane Setup Is Already Active!"},
    {4, "Initialization Error... Application Can Not Run!"},
    {5, "VYR Needs a 386 Processor Or Higher To Run!"},
    {6, "Memory Allocation Error!"},
    {7, "Unable To Allocate Lo Memory Buffers!"},
};
const vyr::kernel::StaticStringTable kStringReg(kStrings);

}  // namespace
