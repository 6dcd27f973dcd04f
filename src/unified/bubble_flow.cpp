#include "unified/bubble_flow.h"

#include <cmath>
#include <limits>

namespace regmap::unified {

BubbleFlow bubble_flow(const Conditions& k, double jg, double jl) {
  BubbleFlow r;
  r.upward = k.sin_theta > 0;
  r.minimum_diameter =
      kBubbleDiameterFactor * std::sqrt(k.delta_rho * k.sigma / (k.rho_l * k.rho_l * k.g));
  r.diameter_allows = k.D > r.minimum_diameter;
  // [g delta_rho sigma / rho_L^2]^1/4, the velocity scale of a rising bubble.
  const double rise_scale = std::sqrt(std::sqrt(k.g * k.delta_rho * k.sigma / (k.rho_l * k.rho_l)));
  r.rise_velocity = kRiseVelocityFactor * rise_scale;
  const double cos45 = std::sqrt(0.5);
  r.angle_limit = 0.75 * cos45 * (r.rise_velocity * r.rise_velocity / k.g) *
                  (kLiftCoefficient * kDistortionCoefficient * kDistortionCoefficient / k.D);
  if (r.upward) {
    // Capped at the largest double, so that a pipe a hair above horizontal (sin^2 theta
    // underflowing) gets a finite group that fails the condition.
    r.angle_group = std::fmin(k.cos_theta / (k.sin_theta * k.sin_theta),
                              std::numeric_limits<double>::max());
    r.angle_allows = r.angle_group < r.angle_limit;
  }
  r.liquid_limit = kBubbleGasFactor * jg - kBubbleRiseFactor * rise_scale * k.sin_theta;
  r.flow_rates_allow = jl > r.liquid_limit;
  r.holds = r.upward && r.diameter_allows && r.angle_allows && r.flow_rates_allow;
  return r;
}

}  // namespace regmap::unified
