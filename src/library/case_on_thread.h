// One case (fluids and model) set up on the calling thread, for the classification of many
// points: the batch calls and the margins set a case up once and classify point after
// point on it, since a point never depends on the point classified before it.
#pragma once

#include "regmap24/regmap24.h"
#include "unified/conventions.h"

namespace regmap {

// For the 1976 model the thread's flow model record, for the unified model its conditions
// (whose stratified record each point copies into the thread's record). The fluids must
// have passed the model's checks; the caller holds a ThreadRecord for the length of the
// work.
class CaseOnThread {
 public:
  explicit CaseOnThread(Model model) noexcept : model_(model) {}

  void set_up(const Fluids& fluids) noexcept;

  // The classification of (jg, jl) on the case; a velocity that is not finite or not
  // above 0 gives a Refused result. Allocates nothing.
  Classification classify(double jg, double jl) const noexcept;

 private:
  Model model_;
  unified::Conditions conditions_;
};

// Bit for bit the same fluids, so that a case set up for the one serves the other (a NaN
// field is refused anyway, and -0 and 0 set up the same record).
bool same_fluids(const Fluids& a, const Fluids& b) noexcept;

}  // namespace regmap
