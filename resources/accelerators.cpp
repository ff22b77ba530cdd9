// The accelerator table VYR: 37 virtual-key entries. Shift+Del (named in item 1354) has none.
#include "kernel/resources.h"
#include "user/menutemplate.h"
#include "win.h"

namespace {

using vyr::user::AccelTemplateEntry;

// Builds the constant table that turns key combinations into command numbers and hands it, under
// its resource name, to a StaticResource object. The five flag sets below say which modifiers go
// with a key.
constexpr BYTE kCtrlAlt = FVIRTKEY | FCONTROL | FALT;
constexpr BYTE kCtrl = FVIRTKEY | FCONTROL;
constexpr BYTE kShift = FVIRTKEY | FSHIFT;
constexpr BYTE kCtrlShift = FVIRTKEY | FCONTROL | FSHIFT;
constexpr BYTE kAltShift = FVIRTKEY | FALT | FSHIFT;
// FVIRTKEY makes the second field a virtual-key code, which for letters equals the capital's
// character code, so letters must stay upper case. One key can serve several commands: 'E' gives
// 1222 with Ctrl but 1520 with Alt+Shift.
constexpr AccelTemplateEntry kAccelerators[] = {
    {kCtrlAlt, 'O', 1010},   {kCtrlAlt, 'R', 1020},   {kCtrlAlt, 'E', 1030},   {kCtrlAlt, 'S', 1032},
    {kCtrl, 'N', 1210},      {kCtrl, 'U', 1220},      {kCtrl, 'E', 1222},      {kCtrl, 'B', 1230},
    {kCtrl, 'D', 1240},      {kCtrl, 'P', 1260},      {kCtrl, 'M', 1270},      {kCtrl, 'V', 1272},
    {kCtrl, 'R', 1276},      {kShift, 'R', 1310},     {kShift, 'D', 1320},     {kShift, 'E', 1350},
    {kShift, 'T', 1352},     {kShift, 'L', 1353},     {kShift, 'F', 1356},     {kShift, 'C', 1358},
    {kShift, 'P', 1360},     {kCtrlShift, 'V', 1410}, {kCtrlShift, 'F', 1420}, {kCtrlShift, 'C', 1430},
    {kCtrlShift, 'P', 1440}, {kCtrlShift, '1', 1450}, {kAltShift, 'F', 1502},  {kAltShift, 'S', 1510},
    {kAltShift, 'E', 1520},  {kAltShift, 'T', 1530},  {kAltShift, 'P', 1540},  {kAltShift, 'L', 1542},
    {kAltShift, 'O', 1544},  {kAltShift, 'M', 1550},  {kAltShift, 'X', 1560},  {kAltShift, 'R', 1562},
    {kAltShift, 'C', 1566},
};
// Adding or removing an entry stops the build until this count is changed too.
static_assert(sizeof kAccelerators / sizeof kAccelerators[0] == 37);
const vyr::kernel::StaticResource kAccelReg(ResType::Accelerator, "VYR", kAccelerators, sizeof kAccelerators);

}  // namespace
