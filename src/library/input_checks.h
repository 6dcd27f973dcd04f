// The checks of the library's input: the rules of the program's menus, each refusal as
// regmap::InputError with the field and the reason in English.
#pragma once

#include "regmap24/regmap24.h"

namespace regmap {

// Throws InputError naming every refused field of `fluids` with its reason.
void require_usable(const Fluids& fluids);
// The same for the map window.
void require_usable(const Window& window);

// The first refused field of `fluids` and its reason (static strings), without throwing;
// false when the fluids are usable. Allocates nothing.
bool first_refusal(const Fluids& fluids, const char*& field, const char*& reason) noexcept;

// A superficial velocity that a classification takes: finite and above 0. Otherwise the
// reason (a static string).
const char* velocity_refusal(double v) noexcept;

// The fluid and window values in the order of the program's menus (diameter in m).
void fluid_values(const Fluids& fluids, double values[6]);
void window_values(const Window& window, double values[6]);

}  // namespace regmap
