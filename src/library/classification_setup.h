// The set-up of the thread's flow model record for classifying points of one case.
#pragma once

#include "regmap24/regmap24.h"

namespace regmap {

// Checks the fluids (InputError as require_usable) and writes a fresh record of the
// program's set-up from them, with the diameter in m. classify_point leaves the fluid,
// pipe and gravity fields as they are, so one set-up serves any number of points.
void set_up_classification(const Fluids& fluids);

}  // namespace regmap
