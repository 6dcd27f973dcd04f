// Checks of the menu values that the model cannot use. Each refused value gets one
// console line naming the item and what it must be; the menu is then shown again. The
// rules themselves are those of model/input_rules.h, shared with the library.
#pragma once

#include "model/input_rules.h"

namespace regmap {

class Console;

// Fluid menu (diameter in mm): see fluid_refusals. Returns true when all are usable.
bool check_fluid_values(const double values[6], Console& console);

// Map menu: see map_refusals. Returns true when all are usable.
bool check_map_values(const double values[6], Console& console);

}  // namespace regmap
