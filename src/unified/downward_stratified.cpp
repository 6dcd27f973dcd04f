#include "unified/downward_stratified.h"

#include <cmath>

namespace regmap::unified {

DownwardStratified downward_stratified(const Conditions& k, double h_over_d,
                                       double liquid_velocity, double liquid_friction) {
  DownwardStratified r;
  r.h_over_d = h_over_d;
  r.liquid_velocity = liquid_velocity;
  r.liquid_friction = liquid_friction;
  r.annular_threshold = k.g * k.D * (1 - h_over_d) * k.cos_theta / liquid_friction;
  r.annular = liquid_velocity * liquid_velocity >= r.annular_threshold;
  r.froude = liquid_velocity / std::sqrt(k.g * (h_over_d * k.D));
  r.wavy = r.froude >= kWavyFroude;
  return r;
}

}  // namespace regmap::unified
