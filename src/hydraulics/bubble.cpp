#include "hydraulics/bubble.h"

#include <cmath>

#include "hydraulics/shear.h"

namespace regmap::hydraulics {

double bubble_gas_fraction(double rise, double jg, double jl) {
  const double v_m = jl + jg;
  const double b = rise + v_m;
  return 2 * jg / (b + std::sqrt(b * b - 4 * rise * jg));
}

Hydraulics bubble(const Case& c, const PointInput& p) {
  const double alpha = bubble_gas_fraction(c.rise_velocity * c.k.sin_theta, p.jg, p.jl);
  const Mixture m = no_slip_mixture(c, p.jg, p.jl);
  return result(c, Closure::Bubble, 1 - alpha, mixture_friction(c, m.rho, m.mu, m.v_m));
}

}  // namespace regmap::hydraulics
