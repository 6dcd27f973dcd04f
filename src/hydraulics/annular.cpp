#include "hydraulics/annular.h"

#include <cmath>

#include "hydraulics/shear.h"
#include "unified/annular_film.h"

namespace regmap::hydraulics {

double core_friction(double gas_gradient, double H) {
  const double one_minus = 1 - H;
  return gas_gradient * (1 + unified::kWallisFactor * H) / (one_minus * one_minus * std::sqrt(one_minus));
}

Hydraulics annular(const Case& c, const PointInput& p) {
  const auto& k = c.k;
  // The film holdup as the unified model's classification solved it, or, where the
  // classification did not (the 1976 model), from the film equation's groups
  // (unified/annular_film.h) by Newton's steps.
  double H = p.film_H, gas_gradient = 0;
  if (std::isnan(H)) {
    const unified::FilmGroups g = unified::film_groups(k, p.jg, p.jl);
    H = unified::film_holdup_newton(g.X2, g.Y);
    gas_gradient = g.gas_gradient;
  } else {
    gas_gradient = unified::superficial_gradient(k.rho_g, k.mu_g, p.jg, k.D);
  }
  const double dpdx = core_friction(gas_gradient, H) + k.rho_g * k.g * k.sin_theta;
  // The friction part is the rest of the gradient beside rho_s g sin theta.
  const double gravity = slip_density(c, H) * k.g * k.sin_theta;
  Hydraulics h = result(c, Closure::Annular, H, dpdx - gravity);
  if (h.status == Status::Ok) h.film_H = H;
  return h;
}

}  // namespace regmap::hydraulics
