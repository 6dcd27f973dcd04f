// A line marched with a flow-pattern model: at every point of the march the classification
// of the point and the hydraulics of its regime (library/hydraulics_point.h), at the gas
// density of the pressure there. Margins of the rows on request, after the march.
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "library/hydraulics_point.h"
#include "library/input_checks.h"
#include "library/line.h"
#include "library/thread_record.h"
#include "regmap24/line.h"

namespace regmap {

namespace {

// The fluids of a point: the flow's, with the gas density of the point's pressure and the
// geometry of its segment.
Fluids fluids_at(const LineFlow& flow, const Segment& segment, double gas_density) noexcept {
  Fluids f;
  f.gas_density = gas_density;
  f.liquid_density = flow.liquid_density;
  f.gas_viscosity = flow.gas_viscosity;
  f.liquid_viscosity = flow.liquid_viscosity;
  f.diameter_m = segment.diameter_m;
  f.inclination_deg = segment.inclination_deg;
  f.surface_tension = flow.surface_tension;
  return f;
}

constexpr const char* kGasAsDense =
    "the gas at this pressure is as dense as the liquid: the fluids are refused";
constexpr const char* kFluidsRefused = "the fluids at this pressure are refused";
constexpr const char* kNoEquilibrium =
    "the point has no flow regime: the stratified layers have no equilibrium level";
constexpr const char* kOverflow =
    "the point has no flow regime: a quantity of the model is not a finite number there";
constexpr const char* kVelocityRefused = "a superficial velocity of the point is refused";

// The reason of a classification that gave no regime, by its status.
const char* classification_failure(ClassificationStatus status) noexcept {
  switch (status) {
    case ClassificationStatus::NoEquilibrium: return kNoEquilibrium;
    case ClassificationStatus::Overflow: return kOverflow;
    case ClassificationStatus::Refused:
    case ClassificationStatus::Ok: break;
  }
  return kVelocityRefused;
}

// The model's regime, holdup and -dp/dx at a point of the line, on the calling thread's
// case, set up again for the fluids of every point (the gas density changes from one to
// the next).
class ModelPoint final : public PointEvaluator {
 public:
  // The library's default closures (those of the regime sheets); a choice of closure set
  // for the line would pass here into HydraulicsOnThread.
  ModelPoint(const LineFlow& flow, Model model) noexcept : flow_(flow), model_(model), on_thread_(model) {}

  PointGradient at(const LinePoint& pt) const noexcept override {
    PointGradient g;
    const Fluids fluids = fluids_at(flow_, *pt.geometry, pt.gas_density);
    const char* field = nullptr;
    const char* reason = nullptr;
    if (first_refusal(fluids, model_, field, reason)) {
      g.failure = std::string_view(field) == "gas_density" || std::string_view(field) == "liquid_density"
                      ? kGasAsDense
                      : kFluidsRefused;
      return g;
    }
    on_thread_.set_up(fluids);
    const PointHydraulics r = on_thread_.evaluate(pt.jg, pt.jl);
    if (r.classification.status != ClassificationStatus::Ok) {
      g.failure = classification_failure(r.classification.status);
      return g;
    }
    if (r.hydraulics.status != hydraulics::Status::Ok) {
      g.failure = hydraulics::status_reason(r.hydraulics.status);
      return g;
    }
    g.regime = r.classification.regime;
    g.holdup = r.hydraulics.holdup;
    g.dpdx = r.hydraulics.dpdx;
    g.dpdx_friction = r.hydraulics.dpdx_friction;
    g.dpdx_gravity = r.hydraulics.dpdx_gravity;
    return g;
  }

 private:
  const LineFlow& flow_;
  Model model_;
  mutable HydraulicsOnThread on_thread_;
};

LineResult line_with_model(std::span<const Segment> segments, const LineFlow& flow, double pressure,
                           MarchFrom from, Model model, const LineOptions& options) {
  require_model(model);
  require_usable_line(segments, flow, pressure, options);
  // The 1976 model takes no vertical pipe; the fluids must pass the model's checks at the
  // given pressure (the gas lighter than the liquid there).
  for (std::size_t i = 0; i < segments.size(); ++i) {
    const char* field = nullptr;
    const char* reason = nullptr;
    if (first_refusal(fluids_at(flow, segments[i], flow.gas.density(pressure)), model, field, reason)) {
      const std::string name(field);
      if (name == "inclination_deg" || name == "diameter_m") {
        throw InputError("segments[" + std::to_string(i) + "]." + name, reason);
      }
      if (name == "gas_density" || name == "liquid_density") {
        throw InputError(name, "the gas at the given pressure must be lighter than the liquid");
      }
      throw InputError(name, reason);
    }
  }
  LineResult result;
  {
    const ThreadRecord record;
    const ModelPoint point(flow, model);
    result = march_line(segments, flow, pressure, from, point, options);
  }
  if (options.margins && !result.steps.empty()) {
    const std::size_t n = result.steps.size();
    std::vector<Fluids> fluids(n);
    std::vector<double> jg(n), jl(n);
    std::vector<Margins> out(n);
    for (std::size_t k = 0; k < n; ++k) {
      const LineStep& s = result.steps[k];
      fluids[k] = fluids_at(flow, segments[s.segment], s.gas_density);
      jg[k] = s.jg;
      jl[k] = s.jl;
    }
    margins(fluids, model, jg, jl, out);
    for (std::size_t k = 0; k < n; ++k) result.steps[k].margins = out[k];
  }
  return result;
}

}  // namespace

LineResult line_from_inlet(std::span<const Segment> segments, const LineFlow& flow, Model model,
                           double inlet_pressure, const LineOptions& options) {
  return line_with_model(segments, flow, inlet_pressure, MarchFrom::Inlet, model, options);
}

LineResult line_from_outlet(std::span<const Segment> segments, const LineFlow& flow, Model model,
                            double outlet_pressure, const LineOptions& options) {
  return line_with_model(segments, flow, outlet_pressure, MarchFrom::Outlet, model, options);
}

const char* line_end_name(LineEnd end) noexcept {
  switch (end) {
    case LineEnd::Arrived: return "arrived";
    case LineEnd::PressureExhausted: return "pressure_exhausted";
    case LineEnd::PointFailed: return "point_failed";
  }
  return "arrived";
}

}  // namespace regmap
