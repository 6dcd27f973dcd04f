// The checks of the library's input: the rules of the program's menus, each refusal as
// regmap::InputError with the field and the reason in English.
#pragma once

#include <cstddef>

#include "regmap24/region_map.h"
#include "regmap24/regmap24.h"
#include "unified/conventions.h"

namespace regmap {

// Throws InputError naming every refused field of `fluids` with its reason, by the rules
// of `model`: the menu's rules for the 1976 model (the map traced by trace() is that
// model's); for the unified model the same rules except that the inclination may be
// exactly +-90 degrees (unified::case_refusals). For either model the surface tension
// must be a finite number above 0; it is checked after the menu's fields.
void require_usable(const Fluids& fluids, Model model = Model::TaitelDukler1976);
// The same for the map window.
void require_usable(const Window& window);

// A grid of the region map that can be made: InputError naming "coarse_columns",
// "coarse_rows" or "refine" unless the counts are at least 1, the refinement is a power of
// two up to kMaxRefine and neither axis has more than kMaxFineCells fine cells.
inline constexpr int kMaxRefine = 64;
inline constexpr int kMaxFineCells = 8192;
void require_usable(const RegionGridSize& size);

// The first refused field of `fluids` and its reason (static strings), without throwing;
// false when the fluids are usable. Allocates nothing.
bool first_refusal(const Fluids& fluids, Model model, const char*& field,
                   const char*& reason) noexcept;

// Throws InputError ("model") for a value that is not a Model.
void require_model(Model model);
// Throws InputError("hydraulics", ...) for a value that is not of the enumeration.
void require_hydraulics(Hydraulics hydraulics);

// The spans of a batch call (`call` names it in the message: "classify", "margins") must
// have one length: std::invalid_argument otherwise.
void require_same_length(const char* call, std::size_t jg, std::size_t jl, std::size_t out);


// The fluid and window values in the order of the program's menus (diameter in m).
void fluid_values(const Fluids& fluids, double values[6]);
void window_values(const Window& window, double values[6]);

}  // namespace regmap
