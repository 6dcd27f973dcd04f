#include "unified/dispersed_bubble.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace regmap::unified {

DispersedBubble dispersed_bubble(const Conditions& k, double jg, double jl) {
  DispersedBubble r;
  const double UM = jl + jg;
  r.gas_fraction = jg / UM;
  r.mixture_reynolds = k.rho_l * UM * k.D / k.mu_l;
  r.mixture_friction = fanning(r.mixture_reynolds);
  const double dissipation = 2 * r.mixture_friction * UM * UM * UM / k.D;
  r.d_max = (kHinzeBase + kHinzeCoalescence * std::sqrt(r.gas_fraction)) *
            std::pow(k.sigma / k.rho_l, 0.6) * std::pow(dissipation, -0.4);
  r.d_cd = 2 * std::sqrt(kDeformationGroup * k.sigma / (k.delta_rho * k.g));
  // In a vertical pipe buoyancy has no component across it: no bubble creams.
  r.d_cb = k.cos_theta > 0 ? kCreamingFactor * (k.rho_l / k.delta_rho) * r.mixture_friction *
                                 UM * UM / (k.g * k.cos_theta)
                           : std::numeric_limits<double>::infinity();
  r.holds = r.d_max < std::min(r.d_cd, r.d_cb) && r.gas_fraction <= kMaxBubblePacking;
  return r;
}

}  // namespace regmap::unified
