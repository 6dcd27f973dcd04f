#include "library/input_checks.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "model/input_rules.h"
#include "unified/conventions.h"

namespace regmap {

namespace {

constexpr const char* kSurfaceTensionField = "surface_tension";

// The inclinations that `model` takes.
InclinationRange inclinations_of(Model model) {
  return model == Model::Barnea1987 ? InclinationRange::ClosedUnified : InclinationRange::Open1976;
}

void require_none(const Refusals& refusals, const double values[6]) {
  if (refusals.empty()) return;
  std::vector<InputError::Refusal> list;
  for (int i = 0; i < refusals.count; ++i) {
    const Refusal& r = refusals.list[i];
    list.push_back({window_field(r.item), refusal_reason(r, values[r.item - 1])});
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
    field = fluid_field(refusals.list[0].item);
    reason = refusal_reason(refusals.list[0], v[refusals.list[0].item - 1], inclinations_of(model));
    return true;
  }
  if (const char* why = positive_refusal(fluids.surface_tension)) {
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

const char* velocity_refusal(double v) noexcept { return positive_refusal(v); }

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
    list.push_back({fluid_field(r.item), refusal_reason(r, v[r.item - 1], inclinations_of(model))});
  }
  if (const char* why = positive_refusal(fluids.surface_tension)) {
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
  require_none(map_refusals(v), v);
}

}  // namespace regmap
