// Stratified flow in a downward pipe (Barnea, Shoham & Taitel, Chem. Eng. Sci. 37 (1982)
// 735-740 and 741-744; step 2 of the unified model, Barnea 1987). Draining downhill, the
// liquid layer runs fast and thin: it is thrown up the wall into an annular film when its
// momentum beats the weight that holds it at the bottom (2a), and it grows waves by gravity
// alone when it runs supercritical (2b), however slow the gas.
#pragma once

#include "unified/conventions.h"

namespace regmap::unified {

// The Froude number of the layer above which it is wavy by gravity (Barnea et al. 1982).
inline constexpr double kWavyFroude = 1.5;

struct DownwardStratified {
  double h_over_d = 0;         // equilibrium liquid level h_L / D
  double liquid_velocity = 0;  // u_L = U_SL A / A_L, actual velocity in the layer, m/s
  double liquid_friction = 0;  // f_L, Fanning factor of the layer (the 1976 model's law)
  // 2a: u_L^2 against g D (1 - h_L/D) cos theta / f_L, m2/s2.
  double annular_threshold = 0;
  bool annular = false;        // u_L^2 >= annular_threshold
  // 2b: Froude number u_L / (g h_L)^1/2 of the layer.
  double froude = 0;
  bool wavy = false;           // froude >= 1.5
};

// The two criteria at the equilibrium of the stratified layer (level h_over_d, the
// liquid's actual velocity u_L and its Fanning factor f_L in the layer):
//   2a, stratified to annular: u_L^2 >= g D (1 - h_L/D) cos theta / f_L;
//   2b, wavy by gravity:       u_L / (g h_L)^1/2 >= 1.5, with h_L = (h_L/D) D.
// Meaningful for a downward pipe that is not vertical (theta < 0, cos theta > 0).
DownwardStratified downward_stratified(const Conditions& k, double h_over_d,
                                       double liquid_velocity, double liquid_friction);

}  // namespace regmap::unified
