// Bubble flow (B, upward): the slip that the bubble/slug transition of Taitel, Barnea &
// Dukler (AIChE J. 26 (1980) 345-354) assumes: small bubbles rise through the liquid at
// U_0 sin theta, U_0 = 1.53 [g delta_rho sigma / rho_L^2]^1/4 (Harmathy).
#pragma once

#include "hydraulics/point.h"

namespace regmap::hydraulics {

// The gas fraction alpha = 1 - H_L with U_SG / alpha - U_SL / (1 - alpha) = U_0 sin theta,
// that is U_0 sin theta alpha^2 - (U_0 sin theta + v_m) alpha + U_SG = 0, its root in (0, 1):
//   alpha = [(a + v_m) - sqrt((a + v_m)^2 - 4 a U_SG)] / (2 a),  a = U_0 sin theta,
// evaluated as 2 U_SG / [(a + v_m) + sqrt((a + v_m)^2 - 4 a U_SG)] (the same root, without
// the cancellation of the difference when a is small; U_SG / v_m at a = 0). The
// discriminant is (a - v_m)^2 + 4 a U_SL > 0. At alpha = 0.25 this is the transition line
// U_SL = 3 U_SG - 0.75 U_0 sin theta (1.15 there is 0.75 x 1.53 rounded).
double bubble_gas_fraction(double rise, double jg, double jl);

// H_L = 1 - alpha and -dp/dx = 2 f_M rho_ns v_m^2 / D + rho_s g sin theta: the friction of
// the dispersed-bubble closure (no-slip mixture), the gravity of the slip holdup.
Hydraulics bubble(const Case& c, const PointInput& p);

}  // namespace regmap::hydraulics
