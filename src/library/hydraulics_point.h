// The classification of a point together with its liquid holdup and pressure gradient
// (src/hydraulics), on the thread's case as the classification itself works. The public
// calls (regmap::classify with a Hydraulics option) put the hydraulics into the result's
// hydraulics part through public_part; PointHydraulics keeps the closures' own record.
#pragma once

#include "hydraulics/hydraulics.h"
#include "library/case_on_thread.h"
#include "regmap24/regmap24.h"

namespace regmap {

struct PointHydraulics {
  Classification classification;
  hydraulics::Hydraulics hydraulics;
};

// The plain input of the closures from a classification of (jg, jl): its regime and
// deciding step, its 1976 equilibrium (DELTA, NaN where not solved, and the friction
// laws), and the film holdup where it was evaluated.
hydraulics::PointInput hydraulics_input(const Classification& c, double jg, double jl) noexcept;

// The classification of (jg, jl) for the fluids and the model, and the hydraulics of the
// regime found. Input refused as by regmap::classify throws InputError (the same fields
// and reasons). Allocates nothing unless it throws.
// `closures` chooses the set of closures (hydraulics::Closures).
PointHydraulics classify_with_hydraulics(
    const Fluids& fluids, Model model, double jg, double jl,
    hydraulics::Closures closures = hydraulics::Closures::Sheet);

// The closure set of a public Hydraulics option other than Off.
hydraulics::Closures closures_of(Hydraulics hydraulics) noexcept;

// The closures' record as the result's hydraulics part.
HydraulicsPart public_part(const hydraulics::Hydraulics& h) noexcept;

// One case set up on the calling thread for many points, as CaseOnThread; the caller holds
// a ThreadRecord for the length of the work and gives fluids that passed the checks.
class HydraulicsOnThread {
 public:
  explicit HydraulicsOnThread(Model model,
                              hydraulics::Closures closures = hydraulics::Closures::Sheet) noexcept
      : classification_(model), closures_(closures) {}

  void set_up(const Fluids& fluids) noexcept;

  // A velocity that is not finite or not above 0 gives a Refused classification and
  // hydraulics with Status::NoRegime. Allocates nothing.
  PointHydraulics evaluate(double jg, double jl) const noexcept;

  // The classification of (jg, jl) with its hydraulics part filled in. Allocates nothing.
  Classification classify(double jg, double jl) const noexcept;

 private:
  // The hydraulics of a classification of (jg, jl): Status::NoRegime where it has none.
  hydraulics::Hydraulics closure_at(const Classification& c, double jg, double jl) const noexcept;

  CaseOnThread classification_;
  hydraulics::Closures closures_;
  hydraulics::Case case_;
};

}  // namespace regmap
