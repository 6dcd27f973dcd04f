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
// interface_ratio multiplies the interface's friction factor: tau_i = interface_ratio tau_WG
// (1 for the 1976 model's interface).
Layer stratified_layer(const Case& c, double jg, double jl, double DELTA, FrictionLaw gas_law,
                       FrictionLaw liquid_law, double interface_ratio = 1);

// H_L = A_L / A and -dp/dx = (tau_WL S_L + tau_WG S_G) / A + rho_s g sin theta: the two
// phases' momentum balances added, the interface shear cancelling. At the equilibrium the
// gas balance (tau_WG S_G + tau_i S_i)/A_G + rho_G g sin theta and the liquid balance
// (tau_WL S_L - tau_i S_i)/A_L + rho_L g sin theta give the same gradient.
// hl_over_d = (1 + cos DELTA)/2. Status::NoLevel where DELTA is not a number in (0, pi).
Hydraulics stratified(const Case& c, const PointInput& p);

}  // namespace regmap::hydraulics

namespace regmap::hydraulics {

// The interface of a wavy stratified layer (Andritsos & Hanratty, "Influence of interfacial
// waves in stratified gas-liquid flows", AIChE J. 33 (1987) 444-454): above a transition
// gas velocity, at which two-dimensional then roll waves appear on the liquid,
//   f_i / f_G = 1 + 15 (h_L / D)^1/2 (U_SG / U_SG,t - 1),   U_SG > U_SG,t,
//   f_i / f_G = 1,                                          U_SG <= U_SG,t,
//   U_SG,t = 5 m/s (rho_G0 / rho_G)^1/2,
// with rho_G0 the density of air at atmospheric pressure (their experiments), f_G the gas
// wall's friction factor. The factor scales the 1976 model's interface tau_i = tau_WG.
inline constexpr double kWaveTransitionVelocity = 5.0;  // m/s, at rho_G = rho_G0
inline constexpr double kAtmosphericAirDensity = 1.2;    // rho_G0, kg/m3 (air, 1 atm, 20 C)
inline constexpr double kWaveFrictionFactor = 15.0;
double wave_transition_velocity(const Case& c);
double wavy_interface_ratio(const Case& c, double jg, double hl_over_d);

// Stratified flow with the wavy interface: the level of the layer solved again with tau_i =
// (f_i / f_G) tau_WG, the friction laws the classification settled on, f_i / f_G at the level
// being solved; the holdup and the gradient of stratified() at that level. At or below
// U_SG,t the interface is the 1976 model's and the result is stratified()'s (the
// classification's level). The classification's own level, which decided the regime, is
// left as it is.
//
// The level: the thinnest layer whose two balances agree, as the 1976 model takes its
// thinnest layer. In the form of Taitel & Dukler (1976), the residual (liquid balance minus
// gas balance, Pa/m) is
//   R = P_L L(DELTA) - P_G B(DELTA) - c P_G E(DELTA) + delta_rho g sin theta,
// per-point constants times functions of the angle alone:
//   P_L = C_L Re_SL^-n_L rho_L U_SL^2 / (2 D),  P_G = C_G Re_SG^-n_G rho_G U_SG^2 / (2 D),
//   c = 15 (U_SG / U_SG,t - 1), the wavy interface's f_i / f_G = 1 + c (h_L/D)^1/2;
//   with the sections and perimeters over D^2 and D, u~_L = A~ / A~_L, u~_G = A~ / A~_G,
//   D~_L = 4 A~_L / S~_L, D~_G = 4 A~_G / (S~_G + S~_i):
//   L = (u~_L D~_L)^-n_L u~_L^2 S~_L / A~_L,
//   B = (u~_G D~_G)^-n_G u~_G^2 (S~_G / A~_G + S~_i / A~_L + S~_i / A~_G)   (the 1976 model's),
//   E = (u~_G D~_G)^-n_G u~_G^2 S~_i (1 / A~_L + 1 / A~_G) (h_L/D)^1/2      (the waves' part).
// L, B and E are tabulated once at kScanIntervals + 1 angles from 0.01 to pi - 0.01 (the
// 1976 classification's scan), with their least and greatest values in blocks of 16
// entries; the scan runs from the thinnest layer toward the thickest, passing over every
// block whose bounds share a sign, and the first sign change (the thinnest root on the
// table) is solved with the same functions evaluated at the angle: the angle interpolated
// in R A~_L through the table's entries around the bracket and each evaluation (TOMS 748
// where that does not settle), to 2^-40 of the angle. Status::NoLevel
// where the classification gave no level or no level balances.
Hydraulics wavy_stratified(const Case& c, const PointInput& p);

}  // namespace regmap::hydraulics
