// The friction law of a phase, as the library reports it, from its regime flag in the
// flow model record (ITURBL, ITURBG: 1 turbulent, 0 laminar).
#pragma once

#include <cstdint>

#include "regmap24/regmap24.h"

namespace regmap {

inline FrictionLaw friction_law(std::int32_t ITURB) {
  return ITURB == 1 ? FrictionLaw::Turbulent : FrictionLaw::Laminar;
}

}  // namespace regmap
