#include "hydraulics/annular.h"

#include <cmath>

#include "hydraulics/shear.h"
#include "unified/annular_film.h"

namespace regmap::hydraulics {

double core_friction(double gas_gradient, double H) {
  return gas_gradient * (1 + unified::kWallisFactor * H) / std::pow(1 - H, 2.5);
}

Hydraulics annular(const Case& c, const PointInput& p) {
  const auto& k = c.k;
  // The film equation's solve gives the gas's superficial gradient too (the same
  // expression as below): it is taken from there where the film is solved here.
  double H = p.film_H, gas_gradient = 0;
  if (std::isnan(H)) {
    const unified::AnnularFilm film = unified::annular_film(k, p.jg, p.jl);
    H = film.H;
    gas_gradient = film.gas_gradient;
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
