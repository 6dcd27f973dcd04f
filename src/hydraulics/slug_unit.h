// Intermittent flow (I): the slug unit of Taitel & Barnea (Adv. Heat Transfer 20 (1990)
// 83-132). A liquid slug body (length L_S, holdup H_LS, small bubbles) followed by a film
// zone under an elongated bubble (length L_F, film holdup H_LF), the whole unit moving at
// the elongated bubble's translational velocity v_TB.
#pragma once

#include "hydraulics/point.h"

namespace regmap::hydraulics {

// Gregory, Nicholson & Aziz (Int. J. Multiphase Flow 4 (1978) 33-39):
// H_LS = 1 / (1 + (v_m / 8.66)^1.39), v_m in m/s.
inline constexpr double kGregoryVelocity = 8.66;  // m/s
inline constexpr double kGregoryExponent = 1.39;
double slug_body_holdup(double v_m);

// Bendiksen (Int. J. Multiphase Flow 10 (1984) 467-483), theta signed (the drift falls in
// downward flow), in the two ranges of Fr = v_m / (g D)^1/2:
//   Fr < 3.5:  v_TB = (1.05 + 0.15 sin^2 theta) v_m + (0.54 cos theta + 0.35 sin theta) (g D)^1/2,
//   Fr >= 3.5: v_TB = 1.2 v_m + 0.35 sin theta (g D)^1/2;
// where the slug body is laminar (rho_L v_m D / mu_L < 2000) the distribution coefficient is
// 2.0 in place of Bendiksen's (Nicklin, Wilkes & Davidson 1962: the centre-line velocity of
// a laminar profile), the drift as above.
inline constexpr double kBendiksenFroude = 3.5;
inline constexpr double kLaminarSlugReynolds = 2000;
inline constexpr double kLaminarDistribution = 2.0;
double translational_velocity(const Case& c, double v_m);

// The small bubbles of the slug body: a distribution coefficient and the rise of a bubble
// swarm (Taitel & Barnea 1990, as Zhang, Wang, Sarica & Brill, J. Energy Res. Tech. 125
// (2003) 266-273 write it): v_GLS = 1.2 v_m + U_0 H_LS^1/2 sin theta, U_0 of bubble.h.
inline constexpr double kSlugBubbleDistribution = 1.2;
double slug_bubble_velocity(const Case& c, double v_m, double H_LS);

// The film zone's momentum balance at film holdup H_LF, the film a circular-segment layer
// of interface angle DELTA as the stratified layer of the 1976 model (stratified.h), film
// and gas moving at the velocities that the mass balances relative to the bubble give:
//   u_F  = v_TB - (v_TB - v_LS) H_LS / H_LF,
//   u_GF = v_TB - (v_TB - v_GLS)(1 - H_LS) / (1 - H_LF);
// tau_F and tau_GF the walls' shears of film and gas (wall_shear, hydraulic diameters
// D_F = 4 A_F / S_F and D_G = 4 A_G / (S_G + S_i)), tau_i the gas's law at its velocity
// relative to the film, tau_i = f rho_G (u_GF - u_F)|u_GF - u_F| / 2, f = fanning(rho_G
// |u_GF - u_F| D_G / mu_G). The residual, film balance minus gas balance:
//   R = (tau_F S_F - tau_i S_i) / A_F - (tau_GF S_G + tau_i S_i) / A_G + delta_rho g sin theta.
struct SlugKinematics {
  double v_m = 0, H_LS = 0, v_TB = 0, v_GLS = 0, v_LS = 0;
};
struct FilmZone {
  double H_LF = 0;
  double residual = 0;        // R above, Pa/m
  double terms = 0;           // the sum of the magnitudes of R's terms, Pa/m
  double friction = 0;        // (tau_F S_F + tau_GF S_G) / A, Pa/m
  double film_balance = 0;    // (tau_F S_F - tau_i S_i)/A_F + rho_L g sin theta, Pa/m
  double gas_balance = 0;     // (tau_GF S_G + tau_i S_i)/A_G + rho_G g sin theta, Pa/m
  double slope = 0;           // dR/dDELTA, Pa/m per rad
  // What the solve interpolates: R itself, or, in an upward pipe, R a_L^2 (a_L = A_F / D^2),
  // of R's sign, and its slope in DELTA.
  double scaled = 0;
  double scaled_slope = 0;
};
FilmZone film_zone(const Case& c, const SlugKinematics& s, double DELTA);

// The unit holdup from the gas mass balance over a unit moving at v_TB (exact for the
// closures above): H_LU = [v_TB H_LS + v_GLS (1 - H_LS) - U_SG] / v_TB; with H_LS = 1 the
// drift-flux holdup 1 - U_SG / v_TB.
double unit_holdup(double v_TB, double H_LS, double v_GLS, double jg);

// The slug unit:
//   H_LU = [v_TB H_LS + v_GLS (1 - H_LS) - U_SG] / v_TB (the gas mass balance over a unit
//   moving at v_TB; with H_LS = 1 the drift-flux holdup 1 - U_SG / v_TB), reported as H_L;
//   where U_SG <= v_GLS (1 - H_LS) there is no film zone: all slug body, beta = 1,
//   H_L = 1 - U_SG / v_GLS, -dp/dx = 2 f_S rho_S v_m^2 / D + rho_s g sin theta with rho_S =
//   rho_s and mu_S from that H_L (continuous with the unit at the threshold);
//   otherwise the film zone's root H_LF (film_zone_holdup), beta = (H_LU - H_LF) / (H_LS -
//   H_LF) kept in [0, 1], and
//   -dp/dx = beta 2 f_S rho_S v_m^2 / D + (1 - beta)(tau_F S_F + tau_GF S_G)/A + rho_s g sin theta,
//   rho_s from H_LU, rho_S = H_LS rho_L + (1 - H_LS) rho_G, mu_S likewise, f_S = fanning(
//   rho_S v_m D / mu_S).
// No solution (only downward flow reaches these): v_TB <= 0, v_GLS <= 0, or, where there
// is a film zone, H_LU outside (0, 1] or no root of its balance. (H_LU above 1 comes only
// with U_SG < v_GLS (1 - H_LS), where the unit is all slug body and H_LU is not its holdup:
// an upward pipe narrower than about 50 mm reaches it, its small bubbles rising faster than
// the elongated bubble, U_0 > 0.35 (g D)^1/2.)
Hydraulics slug_unit(const Case& c, const PointInput& p);

// The film zone's root (Status::Ok) or Status::FilmZoneNoRoot. The balance R is taken as a
// function of the interface angle DELTA in [0.01, pi - 0.01] (no inversion of the segment's
// area is needed); it is scanned from the thinnest film (DELTA = pi - 0.01, H_LF about 1e-6)
// toward the thickest in kFilmScanIntervals equal steps, and the first sign change is solved:
// the thinnest film that balances, as the 1976 model takes the thinnest layer.
// A thin film under a fast bubble runs back fast (u_F -> -infinity as H_LF -> 0 when v_TB >
// v_LS), so R is negative at the thin end; its gas side grows without bound as H_LF -> 1
// when v_TB > v_GLS, so R turns positive: a root exists in the usual case. Where R keeps one
// sign over the whole range (or is not a number), there is no film zone in balance and no
// holdup is given.
// The solve works on the bracket of the sign change with the balance's values and slopes
// (FilmZone::scaled and scaled_slope, from the shears' derivatives): inverse Hermite
// interpolation through the newest points, Newton's step where that stalls, a bisection
// where a step would leave the bracket, 3.5 to 4.5 evaluations per point. It stops when
// the balance holds to 1e-12 of the sum of its terms' magnitudes (FilmZone::terms), when
// Newton's step from the newest point is at most 2^-40 of the angle, or when the bracket
// is 2^-40 of the angle wide: the gradient takes H_LF through beta and the film zone's
// friction, and either puts H_LF within about 1e-10 of the exact root, far below the
// closures' own uncertainty (tens of per cent). The zone returned is the last evaluated
// where Newton's step stops it, else the evaluated one nearest to balance.
// 16 steps of 0.195 rad: from the thin end, a film holdup of 0.05 is reached in 3 steps and
// 0.25 in 6; two roots closer than one step are missed as a pair.
inline constexpr int kFilmScanIntervals = 16;
Status film_zone_holdup(const Case& c, const SlugKinematics& s, FilmZone& zone);

}  // namespace regmap::hydraulics
