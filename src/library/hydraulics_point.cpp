// The classification of a point with its holdup and pressure gradient: the classification
// on the thread's case (CaseOnThread), then the closure of the regime found, fed from the
// classification's record.
#include "library/hydraulics_point.h"

#include "library/input_checks.h"
#include "library/thread_record.h"

namespace regmap {

hydraulics::PointInput hydraulics_input(const Classification& c, double jg, double jl) noexcept {
  hydraulics::PointInput p;
  p.jg = jg;
  p.jl = jl;
  p.regime = c.regime;
  p.decided_by = c.decided_by;
  p.DELTA = c.stratified.DELTA;
  p.gas_law = c.stratified.gas_law;
  p.liquid_law = c.stratified.liquid_law;
  p.film_H = c.unified.film_H;
  return p;
}

void HydraulicsOnThread::set_up(const Fluids& fluids) noexcept {
  classification_.set_up(fluids);
  case_ = hydraulics::set_up(fluids);
}

PointHydraulics HydraulicsOnThread::evaluate(double jg, double jl) const noexcept {
  PointHydraulics r;
  r.classification = classification_.classify(jg, jl);
  if (r.classification.status == ClassificationStatus::Ok) {
    r.hydraulics = hydraulics::evaluate(case_, hydraulics_input(r.classification, jg, jl), closures_);
  }
  return r;
}

PointHydraulics classify_with_hydraulics(const Fluids& fluids, Model model, double jg,
                                         double jl, hydraulics::Closures closures) {
  require_model(model);
  if (const char* reason = velocity_refusal(jg)) throw InputError("jg", reason);
  if (const char* reason = velocity_refusal(jl)) throw InputError("jl", reason);
  require_usable(fluids, model);
  const ThreadRecord record;
  HydraulicsOnThread on_thread(model, closures);
  on_thread.set_up(fluids);
  return on_thread.evaluate(jg, jl);
}

}  // namespace regmap
