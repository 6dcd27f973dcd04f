#include "hydraulics/dispersed_bubble.h"

#include "hydraulics/shear.h"

namespace regmap::hydraulics {

Hydraulics dispersed_bubble(const Case& c, const PointInput& p) {
  const Mixture m = no_slip_mixture(c, p.jg, p.jl);
  return result(c, Closure::DispersedBubble, m.lambda_L, mixture_friction(c, m.rho, m.mu, m.v_m));
}

}  // namespace regmap::hydraulics
