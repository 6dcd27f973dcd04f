// The checks of the library's input: the rules of the program's menus, each refusal as
// std::invalid_argument("<field>: <reason>") in English.
#pragma once

#include "regmap24/regmap24.h"

namespace regmap {

// Throws std::invalid_argument naming every refused field of `fluids` and its reason
// (several refusals are joined by "; ").
void require_usable(const Fluids& fluids);
// The same for the map window.
void require_usable(const Window& window);

// The fluid and window values in the order of the program's menus (diameter in m).
void fluid_values(const Fluids& fluids, double values[6]);
void window_values(const Window& window, double values[6]);

}  // namespace regmap
