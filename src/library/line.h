// The march along a line, generic over the model of a point: an embedded Runge-Kutta pair
// on the pressure gradient with error control on the pressure, which never steps across the end of a
// segment and closes in on a change of regime, a failing point or a pressure run out.
#pragma once

#include <cstddef>
#include <span>

#include "regmap24/line.h"

namespace regmap {

// Where along the line a point is evaluated, with the velocities at its pressure.
struct LinePoint {
  std::size_t segment = 0;
  const Segment* geometry = nullptr;
  double pressure = 0;     // Pa absolute
  double gas_density = 0;  // kg/m3, LineFlow::gas.density(pressure)
  double jg = 0;           // m/s, gas_mass_flow / (gas_density A)
  double jl = 0;           // m/s, liquid_mass_flow / (liquid_density A)
};

// What a point model gives at a point: the regime, the holdup and the pressure gradient
// -dp/dx (along the flow, Pa/m, positive where the pressure falls) with its friction and
// gravity parts; regime None and a reason (static string) where it has none.
struct PointGradient {
  Regime regime = Regime::None;
  double holdup = 0;
  double dpdx_friction = 0;
  double dpdx_gravity = 0;
  double dpdx = 0;
  const char* failure = nullptr;
};

// The model of a point along the line. Called from the marching thread only; must not
// throw.
class PointEvaluator {
 public:
  virtual ~PointEvaluator() = default;
  virtual PointGradient at(const LinePoint& point) const noexcept = 0;
};

// Which pressure is given.
enum class MarchFrom { Inlet, Outlet };

// Throws InputError naming the first refused value: a segment's field as
// "segments[i].length_m" (i from 0), a field of the flow ("gas_mass_flow",
// "gas.reference_density", ...), "pressure", or an option ("relative_tolerance", ...);
// an empty line is refused as "segments".
void require_usable_line(std::span<const Segment> segments, const LineFlow& flow,
                         double pressure, const LineOptions& options);

// Marches the line from the given end's pressure to the other end (checked first with
// require_usable_line). Bogacki-Shampine 3(2) pair (Bogacki & Shampine, Appl. Math. Lett.
// 2 (1989) 321-325), the third-order solution carried, its first stage the last of the step
// before within a segment. A step is accepted when the difference of the two solutions is
// within relative_tolerance times the pressure at its start. The rows, the pressure drops
// and the liquid inventory use the third-order weights, so that
// p_in - p_out = friction_drop + gravity_drop to rounding.
// A step whose stages do not all have the regime of its start straddles a change of
// regime: it is accepted only where the jump of the gradient times its length is within
// the tolerance, else the step is cut to the half of the distance to the first stage of
// the other regime, so the march closes in on the change by halving. A stage that fails
// (no regime, or a pressure below minimum_pressure) is closed in on the same way; the
// march stops where a step of under kStopPositionTolerance fails.
LineResult march_line(std::span<const Segment> segments, const LineFlow& flow, double pressure,
                      MarchFrom from, const PointEvaluator& model, const LineOptions& options = {});

// How close to the point where the march cannot go on it stops, m.
inline constexpr double kStopPositionTolerance = 1e-3;

}  // namespace regmap
