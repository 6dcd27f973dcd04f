// Stratified flow (SS, SW): the holdup and the gradient of the equilibrium layer of Taitel &
// Dukler (AIChE J. 22 (1976) 47-55), at the level the classification solved, with the
// friction laws it settled on. Also annular flow that the unified model decided by the
// downward stratified-to-annular criterion (Barnea, Shoham & Taitel 1982, 2a): that layer's
// balance decided it.
#pragma once

#include "hydraulics/point.h"

namespace regmap::hydraulics {

// The layer at the interface angle DELTA (half the angle of the gas-wetted arc), the
// geometry of the 1976 model (model/geometry.h) in metres:
//   A_G = (D^2/4)(DELTA - cos DELTA sin DELTA), A_L = A - A_G, S_L = (pi - DELTA) D,
//   S_G = DELTA D, S_i = D sin DELTA, D_L = 4 A_L / S_L, D_G = 4 A_G / (S_G + S_i);
// the actual velocities u_L = U_SL / H_L, u_G = U_SG / (1 - H_L), H_L = A_L / A;
// the wall shears tau = f rho u^2 / 2 with f = C Re^-n of each phase's settled law
// (turbulent C = 0.046, n = 0.2; laminar 16, 1), Re_L = rho_L u_L D_L / mu_L,
// Re_G = rho_G u_G D_G / mu_G; the interface tau_i = tau_WG (the 1976 model).
struct Layer {
  double A = 0, A_L = 0, A_G = 0;   // m2
  double S_L = 0, S_G = 0, S_i = 0; // m
  double H_L = 0;                   // A_L / A
  double tau_WL = 0, tau_WG = 0, tau_i = 0;  // Pa
};
Layer stratified_layer(const Case& c, double jg, double jl, double DELTA, FrictionLaw gas_law,
                       FrictionLaw liquid_law);

// H_L = A_L / A and -dp/dx = (tau_WL S_L + tau_WG S_G) / A + rho_s g sin theta: the two
// phases' momentum balances added, the interface shear cancelling. At the equilibrium the
// gas balance (tau_WG S_G + tau_i S_i)/A_G + rho_G g sin theta and the liquid balance
// (tau_WL S_L - tau_i S_i)/A_L + rho_L g sin theta give the same gradient.
// hl_over_d = (1 + cos DELTA)/2. Status::NoLevel where DELTA is not a number in (0, pi).
Hydraulics stratified(const Case& c, const PointInput& p);

}  // namespace regmap::hydraulics
