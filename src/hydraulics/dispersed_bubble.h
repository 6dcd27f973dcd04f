// Dispersed bubble flow (DB): homogeneous no-slip flow (Barnea, Int. J. Multiphase Flow 12
// (1986) 733-744 treats it as such), with the mixture's properties in the friction.
#pragma once

#include "hydraulics/point.h"

namespace regmap::hydraulics {

// H_L = lambda_L = U_SL / v_m and
//   -dp/dx = 2 f_M rho_ns v_m^2 / D + rho_ns g sin theta,
// f_M = fanning(Re_M), Re_M = rho_ns v_m D / mu_ns (the mixture's density and viscosity; the
// dispersed-bubble criterion keeps its own Re_M of the liquid).
Hydraulics dispersed_bubble(const Case& c, const PointInput& p);

}  // namespace regmap::hydraulics
