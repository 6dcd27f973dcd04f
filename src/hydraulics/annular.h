// Annular flow (A): the liquid film of the unified model's film equation (Barnea, Int. J.
// Multiphase Flow 12 (1986) 733-744; unified/annular_film.h) and the momentum balance of
// its gas core, with the film equation's Wallis interface f_i = f_SG (1 + 75 H). For
// either model: the 1976 model has no annular holdup of its own.
#pragma once

#include "hydraulics/point.h"

namespace regmap::hydraulics {

// The core's friction term T_c = (dP/dx)_SG (1 + 75 H) / (1 - H)^(5/2), Pa/m: the
// interfacial shear tau_i S_i over the core's cross-section A (1 - H), with
// (dP/dx)_SG = 2 f_SG rho_G U_SG^2 / D (unified::superficial_gradient).
double core_friction(double gas_gradient, double H);

// H_L = H, the smallest root of the film equation (p.film_H where the classification
// evaluated it, else solved here), and the gas core's balance
//   -dp/dx = T_c + rho_G g sin theta.
// The film's own balance (dP/dx)_SL / H^3 - T_c (1 - H)/H + rho_L g sin theta gives the same
// gradient at the root (the film equation is their difference). film_H = H.
Hydraulics annular(const Case& c, const PointInput& p);

}  // namespace regmap::hydraulics
