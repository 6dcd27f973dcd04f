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

hydraulics::Hydraulics HydraulicsOnThread::closure_at(const Classification& c, double jg,
                                                      double jl) const noexcept {
  if (c.status != ClassificationStatus::Ok) return {};
  return hydraulics::evaluate(case_, hydraulics_input(c, jg, jl), closures_);
}

PointHydraulics HydraulicsOnThread::evaluate(double jg, double jl) const noexcept {
  PointHydraulics r;
  r.classification = classification_.classify(jg, jl);
  r.hydraulics = closure_at(r.classification, jg, jl);
  return r;
}

hydraulics::Closures closures_of(Hydraulics hydraulics) noexcept {
  return hydraulics == Hydraulics::Sheet ? hydraulics::Closures::Sheet : hydraulics::Closures::Refined;
}

// The public enumerations list the closures' statuses and closures in the same order.
static_assert(static_cast<int>(HydraulicsStatus::NotFinite) == static_cast<int>(hydraulics::Status::NotFinite));
static_assert(static_cast<int>(HydraulicsStatus::FilmZoneNoRoot) ==
              static_cast<int>(hydraulics::Status::FilmZoneNoRoot));
static_assert(static_cast<int>(HoldupClosure::SlugBody) == static_cast<int>(hydraulics::Closure::SlugBody));

HydraulicsPart public_part(const hydraulics::Hydraulics& h) noexcept {
  HydraulicsPart p;
  p.status = static_cast<HydraulicsStatus>(h.status);
  p.closure = static_cast<HoldupClosure>(h.closure);
  p.holdup = h.holdup;
  p.dpdx = h.dpdx;
  p.dpdx_friction = h.dpdx_friction;
  p.dpdx_gravity = h.dpdx_gravity;
  p.hl_over_d = h.hl_over_d;
  p.film_H = h.film_H;
  p.H_LS = h.H_LS;
  p.v_TB = h.v_TB;
  p.beta = h.beta;
  p.H_LF = h.H_LF;
  return p;
}

Classification HydraulicsOnThread::classify(double jg, double jl) const noexcept {
  // As evaluate, without copying the classification into a PointHydraulics and out again.
  Classification c = classification_.classify(jg, jl);
  c.hydraulics = public_part(closure_at(c, jg, jl));
  return c;
}

const char* hydraulics_name(Hydraulics hydraulics) noexcept {
  switch (hydraulics) {
    case Hydraulics::Off: return "off";
    case Hydraulics::Refined: return "refined";
    case Hydraulics::Sheet: return "sheet";
  }
  return "?";
}

const char* hydraulics_status_name(HydraulicsStatus status) noexcept {
  if (status == HydraulicsStatus::NotAsked) return "not_asked";
  return hydraulics::status_name(static_cast<hydraulics::Status>(status));
}

const char* hydraulics_status_reason(HydraulicsStatus status) noexcept {
  if (status == HydraulicsStatus::NotAsked) return "the hydraulics were not asked for";
  return hydraulics::status_reason(static_cast<hydraulics::Status>(status));
}

const char* holdup_closure_name(HoldupClosure closure) noexcept {
  return hydraulics::closure_name(static_cast<hydraulics::Closure>(closure));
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
