// Wall and interfacial shear stresses and the homogeneous mixture, shared by the closures.
// The friction laws are the flow-pattern models' own: Fanning f = 16/Re (laminar) or
// 0.046 Re^-0.2 (turbulent), turbulent above Re = 1502 (unified::fanning), smooth pipe.
#pragma once

#include <cmath>

#include "transitions/root_finder.h"  // kAngleMargin: the 1976 model's scanned interval of the angle

#include "hydraulics/point.h"
#include "model/flow_state.h"  // the laws' constants C and n

namespace regmap::hydraulics {

inline constexpr double kPi = 3.141592653589793;

// Re^-n of the models' two laws, n = 1 (laminar) or 0.2 (turbulent): 1 / Re, or
// exp(-0.2 ln Re), about a third cheaper than pow and within a few units in the last place
// of it. The closures that solve a balance evaluate it several times per point.
inline double reynolds_power(double reynolds, double n) {
  return n == kLaminarN ? 1 / reynolds : std::exp(-n * std::log(reynolds));
}

// The Fanning factor of the two laws at Re, switching as unified::fanning does, with
// reynolds_power.
inline double law_fanning(double reynolds) {
  return reynolds > kSwitchReynolds ? kTurbulentC * reynolds_power(reynolds, kTurbulentN)
                                    : kLaminarC * reynolds_power(reynolds, kLaminarN);
}

// The signed shear stress of a phase of density rho and viscosity mu moving at u (m/s)
// over a wall of hydraulic diameter Dh (m): tau = f rho u |u| / 2, f = fanning(rho |u| Dh / mu).
// Signed, since a film may flow backward; 0 for u = 0. Pa.
double wall_shear(double rho, double mu, double u, double Dh);

// Homogeneous (no-slip) mixture of the point: lambda_L = U_SL / v_m,
// rho_ns = lambda_L rho_L + (1 - lambda_L) rho_G, mu_ns = lambda_L mu_L + (1 - lambda_L) mu_G.
struct Mixture {
  double v_m = 0;       // U_SL + U_SG, m/s
  double lambda_L = 0;  // no-slip liquid fraction
  double rho = 0;       // kg/m3
  double mu = 0;        // Pa s
};
Mixture no_slip_mixture(const Case& c, double jg, double jl);

// Friction of a homogeneous mixture of density rho and viscosity mu at v_m filling the pipe:
// 2 f rho v_m^2 / D, f = fanning(rho v_m D / mu). Pa/m.
double mixture_friction(const Case& c, double rho, double mu, double v_m);

// The density of the cross-section at liquid holdup H: H rho_L + (1 - H) rho_G, kg/m3.
double slip_density(const Case& c, double H);

// A result of the closure `closure` with holdup H and -dp/dx = friction + rho_s g sin theta:
// fills holdup, dpdx_friction, dpdx_gravity and dpdx (Status::Ok), or Status::NotFinite
// with NaN numbers where one of them is not a finite number.
Hydraulics result(const Case& c, Closure closure, double H, double friction);

}  // namespace regmap::hydraulics
