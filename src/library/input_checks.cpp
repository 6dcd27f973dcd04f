#include "library/input_checks.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "model/input_rules.h"
#include "unified/conventions.h"

namespace regmap {

namespace {

constexpr const char* kFluidFields[6] = {"gas_density",      "liquid_density", "gas_viscosity",
                                         "liquid_viscosity", "diameter_m",     "inclination_deg"};
constexpr const char* kWindowFields[6] = {"jg_min", "jg_max",
                                          "jl_min", "jl_max",
                                          "points_per_decade_gas", "points_per_decade_liquid"};

constexpr const char* kSurfaceTensionField = "surface_tension";

// The inclination's reasons: the 1976 model divides by cos(inclination), the unified model
// has no stratified step in a vertical pipe.
constexpr const char* kInclination1976 =
    "must lie strictly between -90 and 90 for the 1976 model; the unified model (Barnea 1987) "
    "takes any slope from -90 to 90";
constexpr const char* kInclinationUnified = "must lie from -90 to 90 degrees";

const char* english_reason(const Refusal& r) {
  switch (r.rule) {
    case InputRule::GasDensityPositive:
    case InputRule::GasViscosityPositive:
    case InputRule::LiquidViscosityPositive:
    case InputRule::DiameterPositive:
    case InputRule::MinimumPositive:
    case InputRule::PointsPositive:
      return "must be above 0";
    case InputRule::LiquidDensityAboveGas:
      return "must be above the gas density";
    case InputRule::InclinationBetweenLimits:
      return "must lie strictly between -90 and 90 degrees";
    case InputRule::GasKinematicViscosityUsable:
      return "the gas kinematic viscosity (viscosity / density) is zero or infinite";
    case InputRule::LiquidKinematicViscosityUsable:
      return "the liquid kinematic viscosity (viscosity / density) is zero or infinite";
    case InputRule::DiameterAboveZeroInMetres:
      return "too small: zero once converted to m";
    case InputRule::GravityTermUsable:
      return "the gravity term (liquid density - gas density) x g x diameter is zero or "
             "infinite";
    case InputRule::MaximumAboveMinimum:
      return r.item == 2 ? "must be above jg_min" : "must be above jl_min";
    case InputRule::PointsAtMost:
      return "must be at most 1000000";
    case InputRule::PointsRatioFinite:
      return "too small: 10^(1/points per decade) overflows";
    case InputRule::GridStepsAtMost:
      return "too many points: points per decade x decades of the window must be at most "
             "100000";
  }
  return "";
}

// The reason of a refusal of `value`: a NaN or an infinity breaks any rule, and is named
// as what it is rather than by the first rule it breaks.
const char* reason_for(const Refusal& r, double value) {
  if (!std::isfinite(value)) return "not a finite number";
  return english_reason(r);
}

// The same for a fluid value under `model`, whose inclination rule differs.
const char* fluid_reason_for(const Refusal& r, double value, Model model) {
  if (!std::isfinite(value)) return "not a finite number";
  if (r.rule == InputRule::InclinationBetweenLimits) {
    return model == Model::Barnea1987 ? kInclinationUnified : kInclination1976;
  }
  return english_reason(r);
}

const char* surface_tension_refusal(double sigma) {
  if (unified::usable_surface_tension(sigma)) return nullptr;
  return std::isfinite(sigma) ? "must be above 0" : "not a finite number";
}

void require_none(const Refusals& refusals, const double values[6], const char* const fields[6]) {
  if (refusals.empty()) return;
  std::vector<InputError::Refusal> list;
  for (int i = 0; i < refusals.count; ++i) {
    const Refusal& r = refusals.list[i];
    list.push_back({fields[r.item - 1], reason_for(r, values[r.item - 1])});
  }
  throw InputError(std::move(list));
}

// The menu's refusals of the fluids under the model's rules.
Refusals model_refusals(const Fluids& fluids, Model model, const double values[6]) {
  return model == Model::Barnea1987 ? unified::case_refusals(fluids)
                                    : fluid_refusals(values, DiameterUnit::Metre);
}

std::string joined(const std::vector<InputError::Refusal>& refusals) {
  std::string message;
  for (const InputError::Refusal& r : refusals) {
    if (!message.empty()) message += "; ";
    message += r.field + ": " + r.reason;
  }
  return message;
}

}  // namespace

InputError::InputError(std::string field, std::string reason)
    : InputError(std::vector<Refusal>{{std::move(field), std::move(reason)}}) {}

InputError::InputError(std::vector<Refusal> refusals)
    : std::invalid_argument(joined(refusals)), refusals_(std::move(refusals)) {
  if (refusals_.empty()) refusals_.push_back({"", ""});
}


bool first_refusal(const Fluids& fluids, Model model, const char*& field,
                   const char*& reason) noexcept {
  double v[6];
  fluid_values(fluids, v);
  const Refusals refusals = model_refusals(fluids, model, v);
  if (!refusals.empty()) {
    field = kFluidFields[refusals.list[0].item - 1];
    reason = fluid_reason_for(refusals.list[0], v[refusals.list[0].item - 1], model);
    return true;
  }
  if (const char* why = surface_tension_refusal(fluids.surface_tension)) {
    field = kSurfaceTensionField;
    reason = why;
    return true;
  }
  return false;
}

void require_same_length(const char* call, std::size_t jg, std::size_t jl, std::size_t out) {
  if (jg != jl || jg != out) {
    throw std::invalid_argument(std::string(call) + ": jg, jl and out must have one length (" +
                                std::to_string(jg) + ", " + std::to_string(jl) + ", " +
                                std::to_string(out) + ")");
  }
}

void require_model(Model model) {
  switch (model) {
    case Model::TaitelDukler1976:
    case Model::Barnea1987:
      return;
  }
  throw InputError("model", "not a model of the library");
}

void require_hydraulics(Hydraulics hydraulics) {
  switch (hydraulics) {
    case Hydraulics::Off:
    case Hydraulics::Refined:
    case Hydraulics::Sheet:
      return;
  }
  throw InputError("hydraulics", "not a set of closures of the library (off, refined or sheet)");
}

const char* velocity_refusal(double v) noexcept {
  if (!std::isfinite(v)) return "not a finite number";
  if (!(v > 0)) return "must be above 0";
  return nullptr;
}

void fluid_values(const Fluids& f, double v[6]) {
  v[0] = f.gas_density;
  v[1] = f.liquid_density;
  v[2] = f.gas_viscosity;
  v[3] = f.liquid_viscosity;
  v[4] = f.diameter_m;
  v[5] = f.inclination_deg;
}

void window_values(const Window& w, double v[6]) {
  v[0] = w.jg_min;
  v[1] = w.jg_max;
  v[2] = w.jl_min;
  v[3] = w.jl_max;
  v[4] = w.points_per_decade_gas;
  v[5] = w.points_per_decade_liquid;
}

void require_usable(const Fluids& fluids, Model model) {
  require_model(model);
  double v[6];
  fluid_values(fluids, v);
  const Refusals refusals = model_refusals(fluids, model, v);
  std::vector<InputError::Refusal> list;
  for (int i = 0; i < refusals.count; ++i) {
    const Refusal& r = refusals.list[i];
    list.push_back({kFluidFields[r.item - 1], fluid_reason_for(r, v[r.item - 1], model)});
  }
  if (const char* why = surface_tension_refusal(fluids.surface_tension)) {
    list.push_back({kSurfaceTensionField, why});
  }
  if (!list.empty()) throw InputError(std::move(list));
}

void require_usable(const RegionGridSize& size) {
  if (!(size.refine >= 1 && size.refine <= kMaxRefine && (size.refine & (size.refine - 1)) == 0)) {
    throw InputError("refine", "must be a power of two from 1 to " + std::to_string(kMaxRefine));
  }
  const std::pair<const char*, int> counts[] = {{"coarse_columns", size.coarse_columns},
                                                {"coarse_rows", size.coarse_rows}};
  for (const auto& [field, n] : counts) {
    if (n < 1) throw InputError(field, "must be at least 1");
    if (n > kMaxFineCells / size.refine) {
      throw InputError(field, "times refine must be at most " + std::to_string(kMaxFineCells) + " fine cells");
    }
  }
}

void require_usable(const Window& window) {
  double v[6];
  window_values(window, v);
  require_none(map_refusals(v), v, kWindowFields);
}

}  // namespace regmap
