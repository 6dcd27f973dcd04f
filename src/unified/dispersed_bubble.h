// Dispersed bubble flow (Barnea, Int. J. Multiphase Flow 12 (1986) 733-744; the first
// step of the unified model, Barnea, Int. J. Multiphase Flow 13 (1987) 1-12).
// Turbulence of the mixture breaks the gas into bubbles no larger than d_max; the flow
// stays dispersed while those bubbles are too small both to deform (and coalesce) and to
// rise to the top of the pipe (and cream), and while they are not packed more densely
// than a cubic lattice allows.
#pragma once

#include "unified/conventions.h"

namespace regmap::unified {

// The densest packing of spherical bubbles: above this no-slip gas fraction the bubbles
// touch and coalesce, whatever the turbulence (Barnea 1986).
inline constexpr double kMaxBubblePacking = 0.52;
// Hinze's largest stable drop with the coalescence correction of Barnea 1986:
// d_max = (kHinzeBase + kHinzeCoalescence lambda_G^1/2) ...
inline constexpr double kHinzeBase = 0.725;
inline constexpr double kHinzeCoalescence = 4.15;
// Deformation: d_CD = 2 [kDeformationGroup sigma / (delta_rho g)]^1/2.
inline constexpr double kDeformationGroup = 0.4;
// Creaming: d_CB = kCreamingFactor (rho_L / delta_rho) f_M U_M^2 / (g cos theta).
inline constexpr double kCreamingFactor = 3.0 / 8.0;

struct DispersedBubble {
  double gas_fraction = 0;       // lambda_G = U_SG / U_M, no-slip gas fraction
  double mixture_reynolds = 0;   // Re_M = rho_L U_M D / mu_L
  double mixture_friction = 0;   // f_M = fanning(Re_M)
  double d_max = 0;              // largest bubble the turbulence leaves, m
  double d_cd = 0;               // critical size for deformation, m
  double d_cb = 0;               // critical size for creaming, m; +infinity when cos theta = 0
  bool holds = false;            // d_max < min(d_cd, d_cb) and lambda_G <= 0.52
};

// The dispersed-bubble criterion at (U_SG, U_SL) = (jg, jl), m/s:
//   U_M = U_SL + U_SG, lambda_G = U_SG / U_M, f_M = fanning(rho_L U_M D / mu_L),
//   d_max = (0.725 + 4.15 lambda_G^1/2) (sigma / rho_L)^(3/5) (2 f_M U_M^3 / D)^(-2/5)
//           (Hinze's breakup size with the coalescence factor of Barnea 1986;
//           2 f_M U_M^3 / D is the rate of dissipation per unit mass),
//   d_CD  = 2 [0.4 sigma / (delta_rho g)]^1/2   (larger bubbles deform and coalesce),
//   d_CB  = (3/8) (rho_L / delta_rho) f_M U_M^2 / (g cos theta)
//           (larger bubbles rise to the top: buoyancy across the pipe beats turbulence),
//   dispersed bubble <=> d_max < min(d_CD, d_CB) and lambda_G <= 0.52.
DispersedBubble dispersed_bubble(const Conditions& k, double jg, double jl);

}  // namespace regmap::unified
