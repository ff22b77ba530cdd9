#include "isrdata.h"

namespace vyr::isr {

// Constant-initialised, so it is in place before any start-up code of the library runs.
constinit IsrData Isr;

}  // namespace vyr::isr
