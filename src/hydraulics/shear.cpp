#include "hydraulics/shear.h"

#include <cmath>

namespace regmap::hydraulics {

double wall_shear(double rho, double mu, double u, double Dh) {
  if (u == 0) return 0;
  const double f = law_fanning(rho * std::abs(u) * Dh / mu);
  return f * rho * u * std::abs(u) / 2;
}

Mixture no_slip_mixture(const Case& c, double jg, double jl) {
  Mixture m;
  m.v_m = jl + jg;
  m.lambda_L = jl / m.v_m;
  m.rho = m.lambda_L * c.k.rho_l + (1 - m.lambda_L) * c.k.rho_g;
  m.mu = m.lambda_L * c.k.mu_l + (1 - m.lambda_L) * c.k.mu_g;
  return m;
}

double mixture_friction(const Case& c, double rho, double mu, double v_m) {
  const double f = law_fanning(rho * v_m * c.k.D / mu);
  return 2 * f * rho * v_m * v_m / c.k.D;
}

double slip_density(const Case& c, double H) { return H * c.k.rho_l + (1 - H) * c.k.rho_g; }

Hydraulics result(const Case& c, Closure closure, double H, double friction) {
  Hydraulics h;
  h.closure = closure;
  const double gravity = slip_density(c, H) * c.k.g * c.k.sin_theta;
  const double total = friction + gravity;
  if (!(std::isfinite(H) && std::isfinite(friction) && std::isfinite(total))) {
    h.status = Status::NotFinite;
    return h;
  }
  h.status = Status::Ok;
  h.holdup = H;
  h.dpdx_friction = friction;
  h.dpdx_gravity = gravity + 0.0;  // + 0.0: a horizontal pipe gives +0
  h.dpdx = total;
  return h;
}

}  // namespace regmap::hydraulics
