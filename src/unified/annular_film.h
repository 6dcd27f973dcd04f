// The annular film (Barnea, Int. J. Multiphase Flow 12 (1986) 733-744; step 3 of the
// unified model, Barnea 1987), at every inclination. A uniform liquid film of holdup H
// (the fraction of the cross-section it fills) carries the liquid under the shear of the
// gas core, with Wallis's interfacial friction f_i = f_SG (1 + 75 H). Annular flow lasts
// while the film is stable (it does not fall back against the gas) and too thin to
// bridge the pipe (it cannot feed a slug).
#pragma once

#include "unified/conventions.h"

namespace regmap::unified {

// A film at or above this holdup is unstable whatever the flow rates. Here the published
// gravity form changes sign (its 1 - 1.5 H): for a film that solves the film equation
// with H above 2/3 that form holds whatever X and Y, so this rule states its meaning there
// rather than adding to it; and since 2/3 > 0.24, it never changes the regime.
inline constexpr double kUnstableHoldup = 2.0 / 3.0;
// The film blocks the core when it holds at least half the liquid of a slug body, whose
// least holdup is 0.48 (Barnea 1986; a constant, not a correlation for the slug holdup).
inline constexpr double kSlugBodyHoldup = 0.48;
inline constexpr double kBlockingHoldup = kSlugBodyHoldup / 2;
// Wallis: the interfacial friction factor is f_SG (1 + kWallisFactor H).
inline constexpr double kWallisFactor = 75;

struct AnnularFilm {
  double liquid_gradient = 0;  // (dP/dx)_SL = 2 f_SL rho_L U_SL^2 / D, Pa/m
  double gas_gradient = 0;     // (dP/dx)_SG = 2 f_SG rho_G U_SG^2 / D, Pa/m
  double X2 = 0;               // X^2 = (dP/dx)_SL / (dP/dx)_SG
  double Y = 0;                // delta_rho g sin theta / (dP/dx)_SG; < 0 downward
  double H = 0;                // film holdup: the smallest root in (0, 1) of the film equation
  int roots = 0;               // roots of the film equation in (0, 1): 1, 2 (touching) or 3
  // (2 - 1.5 H) X^2 / (H^3 (1 - 1.5 H)): the film is unstable when Y reaches it;
  // 0 where H >= 2/3 (unstable by the holdup alone, the form has no meaning there).
  double instability_threshold = 0;
  bool unstable = false;  // H >= 2/3, or Y >= (2 - 1.5 H) X^2 / (H^3 (1 - 1.5 H))
  bool blocked = false;   // H >= 0.24
  bool annular() const { return !unstable && !blocked; }
};

// The right side of the film equation (Barnea 1986):
//   Y = (1 + 75 H) / ((1 - H)^(5/2) H) - X^2 / H^3,
// the balance of the forces on the film, per unit (dP/dx)_SG: interfacial shear (Wallis),
// wall shear of the film, and gravity on the left. Runs from -infinity (H -> 0+) to
// +infinity (H -> 1-).
double film_equation_right_side(double H, double X2);

// The smallest root H in (0, 1) of the film equation for X2 > 0 and any Y, and the number
// of roots in `roots`. The right side T(H) has T'(H) = (psi(H) + 3 X^2) / H^4 with
// psi(H) = H^2 (187.5 H^2 + 3.5 H - 1) (1 - H)^(-7/2), which has one minimum in (0, 1),
// at the root of -93.75 H^3 + 751.75 H^2 + 9 H - 2. So T rises, or rises, falls between
// H1 < H2 (where psi = -3 X^2) and rises again: at most three roots. Each stretch where T
// is monotonic is solved by TOMS 748 on a bracket, never by a scan that could step over a
// pair of roots. Returns 0 when X2 or Y is not a finite number or X2 is not above 0.
double film_holdup(double X2, double Y, int& roots);

// The same smallest root, each stretch solved by Newton's steps with the analytic slopes
//   G'(H) = 2 H + 225 H^2 - 3 Y H^2 (1 - H)^(5/2) + (5/2)(X^2 + Y H^3)(1 - H)^(3/2),
//   psi'(H) = H (1 - H)^(-9/2) (-93.75 H^3 + 751.75 H^2 + 9 H - 2),
// G the film equation times H^3 (1 - H)^(5/2), in place of TOMS 748: the same root to
// within about 1e-13 of it, in about a third of the time. The annular closure of the 1976
// model's hydraulics solves the film with it (that classification never solves the film);
// the unified model's classification keeps film_holdup, whose numbers its stored runs hold.
// The roots are not counted (the second turning point of the right side is not solved
// where the root lies before the first). NaN where film_holdup finds no root (X2 or Y not
// a finite number, or X2 not above 0).
double film_holdup_newton(double X2, double Y);

// The film for given X^2 and Y (the gradients left at 0): the holdup and the two criteria
// (Barnea 1986):
//   unstable <=> H >= 2/3 or Y >= (2 - 1.5 H) X^2 / (H^3 (1 - 1.5 H)),
//   blocked  <=> H >= 0.24 = 0.48 / 2.
// The instability criterion is taken as published: it is not the turning point of the
// film equation. For Y <= 0 (horizontal and downward) the gravity criterion never holds.
AnnularFilm film_state(double X2, double Y);

// The groups of the film equation at (U_SG, U_SL) = (jg, jl), m/s: the superficial
// gradients with the model's friction laws, X^2 = (dP/dx)_SL / (dP/dx)_SG and
// Y = delta_rho g sin theta / (dP/dx)_SG.
struct FilmGroups {
  double liquid_gradient = 0, gas_gradient = 0, X2 = 0, Y = 0;
};
FilmGroups film_groups(const Conditions& k, double jg, double jl);

// The film at (U_SG, U_SL) = (jg, jl), m/s: the superficial gradients with the model's
// friction laws at Re_SL = rho_L U_SL D / mu_L and Re_SG = rho_G U_SG D / mu_G,
// X^2 = (dP/dx)_SL / (dP/dx)_SG, Y = delta_rho g sin theta / (dP/dx)_SG, then film_state.
AnnularFilm annular_film(const Conditions& k, double jg, double jl);

}  // namespace regmap::unified
