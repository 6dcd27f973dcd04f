// The march along a line: the pressure gradient integrated segment by segment with the Bogacki-Shampine
// 3(2) pair, the step controlled on the pressure, cut at the end of each segment and closed
// in on changes of regime and on points where the march cannot go on.
#include "library/line.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace regmap {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRadianPerDegree = kPi / 180;

// Bogacki & Shampine (1989) on dp/dx = f(p) = -(the point's -dp/dx): stages at 0, 1/2,
// 3/4 and 1 of the step,
//   k2 = f(p + h/2 k1), k3 = f(p + 3h/4 k2),
//   p_new = p + h (2/9 k1 + 1/3 k2 + 4/9 k3)            (third order, carried),
//   k4 = f(p_new), and the second-order solution with (7/24, 1/4, 1/3, 1/8): their
//   difference, the error estimate, is h (e1 k1 + e2 k2 + e3 k3 + e4 k4).
// The stages' weights in p_new also weigh the friction and gravity parts and the holdup,
// so that the totals are the integrals of the same quadrature.
constexpr double kB1 = 2.0 / 9.0, kB2 = 1.0 / 3.0, kB3 = 4.0 / 9.0;
constexpr double kE1 = -5.0 / 72.0, kE2 = 1.0 / 12.0, kE3 = 1.0 / 9.0, kE4 = -1.0 / 8.0;
// Fractions of the step at the stages 2, 3, 4.
constexpr double kStageFraction[3] = {0.5, 0.75, 1.0};

// Step growth: 0.9 (allowed / err)^(1/3), within [0.2, 5] (third-order local error).
constexpr double kSafety = 0.9, kShrinkMost = 0.2, kGrowMost = 5.0;
// A step that cannot meet the tolerance at this length ends the march (m).
constexpr double kSmallestStep = 1e-9;
// A step straddling a change of regime this short is accepted whatever the jump (m).
constexpr double kRegimeStepFloor = 1e-6;
// The remaining length of a segment below which a step goes to its end (relative).
constexpr double kSnapToEnd = 1e-9;

// Cross-section of a pipe of diameter d: pi/4 d^2.
double area(double diameter) { return kPi / 4 * diameter * diameter; }

bool finite_above_zero(double v) { return std::isfinite(v) && v > 0; }

// One evaluated stage.
struct Stage {
  double pressure = 0;
  PointGradient h;
  bool failed = false;                   // no usable value at this stage
  LineEnd why = LineEnd::Arrived;        // when failed: PressureExhausted or PointFailed
  const char* reason = nullptr;          // when failed
};

constexpr const char* kPressureExhausted =
    "the pressure falls to the minimum pressure: the line cannot carry the flow";
constexpr const char* kNotFinite = "the point model gave a value that is not a finite number";
constexpr const char* kStepTooSmall = "the step control cannot meet the tolerance";

class Marcher {
 public:
  Marcher(std::span<const Segment> segments, const LineFlow& flow, MarchFrom from,
          const PointEvaluator& model, const LineOptions& options)
      : segments_(segments), flow_(flow), forward_(from == MarchFrom::Inlet), model_(model),
        options_(options) {}

  LineResult run(double pressure);

 private:
  // The stage at pressure p in segment i (area a, superficial liquid velocity jl).
  Stage evaluate(std::size_t i, double a, double jl, double p) {
    Stage s;
    s.pressure = p;
    if (!(p > options_.minimum_pressure)) {  // also NaN
      s.failed = true;
      s.why = LineEnd::PressureExhausted;
      s.reason = kPressureExhausted;
      return s;
    }
    LinePoint point;
    point.segment = i;
    point.geometry = &segments_[i];
    point.pressure = p;
    point.gas_density = flow_.gas.density(p);
    point.jg = flow_.gas_mass_flow / (point.gas_density * a);
    point.jl = jl;
    ++result_.evaluations;
    s.h = model_.at(point);
    if (s.h.regime == Regime::None) {
      s.failed = true;
      s.why = LineEnd::PointFailed;
      s.reason = s.h.failure != nullptr ? s.h.failure : "the point has no regime";
    } else if (!std::isfinite(s.h.holdup) || !std::isfinite(s.h.dpdx) ||
               !std::isfinite(s.h.dpdx_friction) || !std::isfinite(s.h.dpdx_gravity)) {
      s.failed = true;
      s.why = LineEnd::PointFailed;
      s.reason = kNotFinite;
    }
    return s;
  }

  void add_row(std::size_t i, double a, double jl, double local, const Stage& s) {
    const Segment& g = segments_[i];
    LineStep row;
    row.x = x_start_[i] + local;
    row.elevation = z_start_[i] - local * std::sin(g.inclination_deg * kRadianPerDegree);
    row.pressure = s.pressure;
    row.gas_density = flow_.gas.density(s.pressure);
    row.jg = flow_.gas_mass_flow / (row.gas_density * a);
    row.jl = jl;
    row.regime = s.h.regime;
    row.holdup = s.h.holdup;
    row.dpdx = s.h.dpdx;
    row.dpdx_friction = s.h.dpdx_friction;
    row.dpdx_gravity = s.h.dpdx_gravity;
    row.segment = i;
    result_.steps.push_back(row);
  }

  void stop(const Stage& s, std::size_t i, double local) {
    result_.end = s.why;
    result_.reason = s.reason;
    result_.stop_x = x_start_[i] + local;
    result_.stop_segment = i;
  }

  // Marches segment i from pressure p; false where the march stopped.
  bool segment(std::size_t i, double& p);

  std::span<const Segment> segments_;
  const LineFlow& flow_;
  bool forward_;
  const PointEvaluator& model_;
  const LineOptions& options_;
  std::vector<double> x_start_, z_start_;
  double h_proposed_ = std::numeric_limits<double>::infinity();
  LineResult result_;
};

bool Marcher::segment(std::size_t i, double& p) {
  const Segment& g = segments_[i];
  const double len = g.length_m;
  const double a = area(g.diameter_m);
  const double jl = flow_.liquid_mass_flow / (flow_.liquid_density * a);
  // dp = sd h (-dp/dx) for a step of length h: the pressure falls with a positive -dp/dx
  // along the flow, and rises going back against it.
  const double sd = forward_ ? -1.0 : 1.0;
  // Position within the segment after marching a length u of it.
  auto local = [&](double u) { return forward_ ? u : len - u; };

  Stage k1 = evaluate(i, a, jl, p);
  if (k1.failed) {
    stop(k1, i, local(0));
    return false;
  }
  add_row(i, a, jl, local(0), k1);

  double u = 0;
  // A change seen ahead within this segment: the march length where a stage had another
  // regime or failed, and the jump of the gradient there (infinite for a failure).
  double limit_u = std::numeric_limits<double>::infinity();
  double limit_jump = 0;
  auto ahead = [&](double at, double jump) {
    if (at < limit_u) {
      limit_u = at;
      limit_jump = jump;
    }
  };
  double h_next = std::min(h_proposed_, len);
  while (u < len) {
    const double remaining = len - u;
    double h = std::min({h_next, remaining, options_.max_step_m});
    if (std::isfinite(limit_u)) {
      const double gap = limit_u - u;
      const double allowed = options_.relative_tolerance * p;
      const bool close = std::isinf(limit_jump) ? gap <= kStopPositionTolerance
                                                : gap * limit_jump <= allowed || gap <= kRegimeStepFloor;
      h = std::min(h, close ? gap : gap / 2);
    }
    if (remaining - h <= kSnapToEnd * len) h = remaining;
    if (h < kSmallestStep) {
      Stage s;
      s.failed = true;
      s.why = LineEnd::PointFailed;
      s.reason = kStepTooSmall;
      stop(s, i, local(u));
      return false;
    }

    // The stages.
    Stage st[3];
    st[0] = evaluate(i, a, jl, p + sd * (h / 2) * k1.h.dpdx);
    if (!st[0].failed) st[1] = evaluate(i, a, jl, p + sd * (h * 3 / 4) * st[0].h.dpdx);
    double p_new = 0;
    if (!st[0].failed && !st[1].failed) {
      p_new = p + sd * h * (kB1 * k1.h.dpdx + kB2 * st[0].h.dpdx + kB3 * st[1].h.dpdx);
      st[2] = evaluate(i, a, jl, p_new);
    }
    // The first stage with a failure or another regime than the step's start.
    int first = -1;
    double jump = 0;
    bool failure = false;
    const int evaluated = st[0].failed ? 1 : st[1].failed ? 2 : 3;
    for (int k = 0; k < evaluated; ++k) {
      if (st[k].failed) {
        if (first < 0) first = k;
        failure = true;
        break;
      }
      if (st[k].h.regime != k1.h.regime) {
        if (first < 0) first = k;
        jump = std::max(jump, std::fabs(st[k].h.dpdx - k1.h.dpdx));
      }
    }
    const double allowed = options_.relative_tolerance * p;
    if (failure) {
      const Stage& bad = st[first];
      if (h * kStageFraction[first] <= kStopPositionTolerance) {
        stop(bad, i, local(u));
        return false;
      }
      ahead(u + h * kStageFraction[first], std::numeric_limits<double>::infinity());
      h_next = h;
      ++result_.rejected_steps;
      continue;
    }
    const double err = h * std::fabs(kE1 * k1.h.dpdx + kE2 * st[0].h.dpdx + kE3 * st[1].h.dpdx +
                                     kE4 * st[2].h.dpdx);
    if (first >= 0 && !(h * jump <= allowed || h <= kRegimeStepFloor)) {
      // The step straddles a change of regime too long to accept: close in on it.
      ahead(u + h * kStageFraction[first], jump);
      h_next = h;
      ++result_.rejected_steps;
      continue;
    }
    if (err > allowed) {
      ++result_.rejected_steps;
      h_next = h * std::max(kShrinkMost, kSafety * std::cbrt(allowed / err));
      continue;
    }

    // Accepted: the totals by the third-order weights.
    result_.friction_drop += h * (kB1 * k1.h.dpdx_friction + kB2 * st[0].h.dpdx_friction +
                                  kB3 * st[1].h.dpdx_friction);
    result_.gravity_drop += h * (kB1 * k1.h.dpdx_gravity + kB2 * st[0].h.dpdx_gravity +
                                 kB3 * st[1].h.dpdx_gravity);
    result_.liquid_inventory +=
        h * (kB1 * k1.h.holdup + kB2 * st[0].h.holdup + kB3 * st[1].h.holdup) * a;
    if (first < 0) {
      result_.regime_length[static_cast<std::size_t>(k1.h.regime)] += h;
    } else {  // a short step across a change: half to each side
      result_.regime_length[static_cast<std::size_t>(k1.h.regime)] += h / 2;
      result_.regime_length[static_cast<std::size_t>(st[2].h.regime)] += h / 2;
    }
    u = h == remaining ? len : u + h;
    p = p_new;
    k1 = st[2];
    add_row(i, a, jl, local(u), k1);
    // Reached the change seen ahead (or passed it, or stopped short of it by rounding):
    // look afresh.
    if (limit_u - u <= kSmallestStep) {
      limit_u = std::numeric_limits<double>::infinity();
      limit_jump = 0;
    }
    h_next = err > 0 ? h * std::min(kGrowMost, kSafety * std::cbrt(allowed / err)) : h * kGrowMost;
    h_proposed_ = h_next;
  }
  return true;
}

LineResult Marcher::run(double pressure) {
  const std::size_t n = segments_.size();
  x_start_.resize(n + 1);
  z_start_.resize(n + 1);
  x_start_[0] = 0;
  z_start_[0] = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const Segment& g = segments_[i];
    x_start_[i + 1] = x_start_[i] + g.length_m;
    z_start_[i + 1] = z_start_[i] - g.length_m * std::sin(g.inclination_deg * kRadianPerDegree);
  }
  double p = pressure;
  bool arrived = true;
  for (std::size_t k = 0; k < n && arrived; ++k) {
    arrived = segment(forward_ ? k : n - 1 - k, p);
  }
  if (forward_) {
    result_.inlet_pressure = pressure;
    if (arrived) result_.outlet_pressure = p;
  } else {
    result_.outlet_pressure = pressure;
    if (arrived) result_.inlet_pressure = p;
    std::reverse(result_.steps.begin(), result_.steps.end());
  }
  return std::move(result_);
}

// field: reason, with the segment's index in the field's name.
[[noreturn]] void refuse_segment(std::size_t i, const char* field, const char* reason) {
  throw InputError("segments[" + std::to_string(i) + "]." + field, reason);
}

}  // namespace

bool segment_refusal(const Segment& segment, const char*& field, const char*& reason) noexcept {
  if (!finite_above_zero(segment.length_m)) {
    field = "length_m";
    reason = "must be a finite number above 0";
    return true;
  }
  if (!std::isfinite(segment.inclination_deg) || segment.inclination_deg < -90 ||
      segment.inclination_deg > 90) {
    field = "inclination_deg";
    reason = "must be a number from -90 to 90";
    return true;
  }
  if (!finite_above_zero(segment.diameter_m)) {
    field = "diameter_m";
    reason = "must be a finite number above 0";
    return true;
  }
  return false;
}

void require_usable_line(std::span<const Segment> segments, const LineFlow& flow,
                         double pressure, const LineOptions& options) {
  if (segments.empty()) throw InputError("segments", "the line has no segment");
  for (std::size_t i = 0; i < segments.size(); ++i) {
    const char* field = nullptr;
    const char* reason = nullptr;
    if (segment_refusal(segments[i], field, reason)) refuse_segment(i, field, reason);
  }
  constexpr const char* kPositive = "must be a finite number above 0";
  constexpr const char* kBothPhases =
      "must be a finite number above 0 (for a phase alone, give a small flow of the other)";
  if (!finite_above_zero(flow.gas_mass_flow)) throw InputError("gas_mass_flow", kBothPhases);
  if (!finite_above_zero(flow.liquid_mass_flow)) throw InputError("liquid_mass_flow", kBothPhases);
  if (!finite_above_zero(flow.gas.reference_density)) throw InputError("gas_density", kPositive);
  if (!finite_above_zero(flow.gas.reference_pressure)) {
    throw InputError("reference_pressure", kPositive);
  }
  if (!finite_above_zero(flow.liquid_density)) throw InputError("liquid_density", kPositive);
  if (!finite_above_zero(flow.gas_viscosity)) throw InputError("gas_viscosity", kPositive);
  if (!finite_above_zero(flow.liquid_viscosity)) throw InputError("liquid_viscosity", kPositive);
  if (!finite_above_zero(flow.surface_tension)) throw InputError("surface_tension", kPositive);
  if (!(std::isfinite(options.relative_tolerance) && options.relative_tolerance > 0 &&
        options.relative_tolerance <= 1e-2)) {
    throw InputError("relative_tolerance", "must be a number above 0 and at most 0.01");
  }
  if (!finite_above_zero(options.minimum_pressure)) {
    throw InputError("minimum_pressure", kPositive);
  }
  if (!(options.max_step_m > 0)) {
    throw InputError("max_step_m", "must be a number above 0 (infinity: no limit)");
  }
  if (!std::isfinite(pressure) || !(pressure > options.minimum_pressure)) {
    throw InputError("pressure", "must be a finite number above the minimum pressure");
  }
}

LineResult march_line(std::span<const Segment> segments, const LineFlow& flow, double pressure,
                      MarchFrom from, const PointEvaluator& model, const LineOptions& options) {
  require_usable_line(segments, flow, pressure, options);
  Marcher marcher(segments, flow, from, model, options);
  return marcher.run(pressure);
}

}  // namespace regmap
