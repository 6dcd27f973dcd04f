// Bubble flow in an upward pipe (Taitel, Barnea & Dukler, AIChE J. 26 (1980) 345-354;
// Barnea, Shoham, Taitel & Dukler, Chem. Eng. Sci. 40 (1985) 131-136; step 4 of the
// unified model, Barnea 1987). Small bubbles rising through the liquid coalesce into
// Taylor bubbles once the gas fraction reaches 0.25; bubble flow exists at all only where
// Taylor bubbles rise faster than small ones (a wide enough pipe) and where small bubbles
// do not drift to the upper wall and gather there (a steep enough pipe).
#pragma once

#include "unified/conventions.h"

namespace regmap::unified {

// Existence in diameter: D > kBubbleDiameterFactor [delta_rho sigma / (rho_L^2 g)]^1/2
// (Taitel, Barnea & Dukler 1980).
inline constexpr double kBubbleDiameterFactor = 19;
// Rise velocity of a small bubble, U_0 = kRiseVelocityFactor [g delta_rho sigma / rho_L^2]^1/4
// (Harmathy's, as used by Taitel et al. 1980).
inline constexpr double kRiseVelocityFactor = 1.53;
// Lift coefficient and bubble distortion coefficient of the angle condition (Barnea et al.
// 1985; their sources give gamma from 1.1 to 1.5: 1.3 is taken here).
inline constexpr double kLiftCoefficient = 0.8;
inline constexpr double kDistortionCoefficient = 1.3;
// Coalescence at a gas fraction of 0.25 with bubbles rising at U_0 relative to the
// mixture gives U_SL = 3 U_SG - (3/4) U_0 sin theta: the factors 3 and 0.75 x 1.53 = 1.15.
inline constexpr double kBubbleGasFactor = 3.0;
inline constexpr double kBubbleRiseFactor = 1.15;

struct BubbleFlow {
  bool upward = false;          // theta > 0
  double minimum_diameter = 0;  // 19 [delta_rho sigma / (rho_L^2 g)]^1/2, m
  bool diameter_allows = false; // D > minimum_diameter
  double rise_velocity = 0;     // U_0 = 1.53 [g delta_rho sigma / rho_L^2]^1/4, m/s
  double angle_group = 0;       // cos theta / sin^2 theta (0 where not upward)
  double angle_limit = 0;       // (3/4) cos 45deg (U_0^2 / g) (C_L gamma^2 / D)
  bool angle_allows = false;    // upward and angle_group < angle_limit
  double liquid_limit = 0;      // 3 U_SG - 1.15 [g delta_rho sigma / rho_L^2]^1/4 sin theta, m/s
  bool flow_rates_allow = false;  // U_SL > liquid_limit
  bool holds = false;           // upward and all three conditions
};

// The bubble-flow conditions at (U_SG, U_SL) = (jg, jl), m/s:
//   diameter: D > 19 [delta_rho sigma / (rho_L^2 g)]^1/2            (Taitel et al. 1980);
//   angle:    cos theta / sin^2 theta < (3/4) cos 45deg (U_0^2 / g) (C_L gamma^2 / D),
//             U_0 = 1.53 [g delta_rho sigma / rho_L^2]^1/4, C_L = 0.8, gamma = 1.3
//                                                                   (Barnea et al. 1985);
//   flow rates: U_SL > 3 U_SG - 1.15 [g delta_rho sigma / rho_L^2]^1/4 sin theta
//             (the gas fraction below 0.25; Taitel et al. 1980, inclined by Barnea 1987).
// Only upward (theta > 0).
BubbleFlow bubble_flow(const Conditions& k, double jg, double jl);

}  // namespace regmap::unified
