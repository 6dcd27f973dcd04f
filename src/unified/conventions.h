// The conventions of the unified flow-pattern model (Barnea, Int. J. Multiphase Flow 13
// (1987) 1-12), in one place: the case it is given (the fluids, the pipe, the inclination
// and the surface tension), the derived constants every mechanism reads (the upward angle
// theta, the density difference, gravity), and the model's own friction laws.
// SI units throughout; angles in radians except where a name says degrees.
#pragma once

#include "model/flow_state.h"
#include "model/input_rules.h"
#include "regmap24/regmap24.h"

namespace regmap::unified {

// The case is the library's record of fluids and pipe (diameter in m, inclination in
// degrees positive downward), surface tension included; the unified model takes any
// inclination from -90 to 90. Only the dispersed-bubble and bubble-flow mechanisms use
// the surface tension.
using Case = Fluids;

// The constants of a case that every mechanism reads. theta is the inclination measured
// upward from the horizontal: theta = -inclination_deg (in radians). This is the one place
// where the menu's downward-positive angle is turned into the model's upward-positive one.
struct Conditions {
  double rho_l = 0;      // liquid density, kg/m3
  double rho_g = 0;      // gas density, kg/m3
  double mu_l = 0;       // liquid dynamic viscosity, Pa s
  double mu_g = 0;       // gas dynamic viscosity, Pa s
  double D = 0;          // pipe diameter, m
  double sigma = 0;      // surface tension, N/m
  double delta_rho = 0;  // rho_l - rho_g, kg/m3
  double g = 0;          // gravitational acceleration (the model's GRAV), m/s2
  double theta = 0;      // upward inclination, rad
  double cos_theta = 0;  // exactly 0 in a vertical pipe
  double sin_theta = 0;  // exactly +1 (upward) or -1 (downward) in a vertical pipe
  bool vertical = false;  // inclination of exactly +90 or -90 degrees
  // The 1976 model's flow model record of the case, written exactly as the
  // classification's set-up writes it (fresh record, PI, the fluid set-up with the
  // diameter in m, the gravity terms, both phases turbulent). The stratified step copies
  // it into the thread's record before each point. Not used in a vertical pipe, where the
  // 1976 model has no value (its GCOSBD vanishes).
  FlowModelState stratified_record;
};

// The rules of the map's fluid menu that the case breaks (items 1 to 6 in menu order, the
// diameter in m), with one difference: an inclination of exactly +-90 degrees is a case of
// the unified model, so a vertical pipe is checked as if it were horizontal (its derived
// constants are then the same as a horizontal pipe's). Allocates nothing.
Refusals case_refusals(const Case& c) noexcept;

// A surface tension the model takes: a finite number above 0.
bool usable_surface_tension(double sigma) noexcept;

// Checks the case and derives its conditions. Throws std::invalid_argument
// "<field>: <reason>" naming the first refused field, with the field names of Case: the
// rules of case_refusals and usable_surface_tension. The library checks the same rules
// first and reports them as regmap::InputError, so that there set_up never throws.
Conditions set_up(const Case& c);

// The Fanning friction factor of a smooth pipe at the Reynolds number, by the 1976
// model's laws: f = 0.046 Re^-0.2 (turbulent) above Re = 1502, f = 16 Re^-1 (laminar) at
// and below it (the two laws meet at Re = (16/0.046)^(1/0.8), about 1502).
double fanning(double reynolds);

// A phase flowing alone in the pipe: its superficial frictional pressure gradient
// (dP/dx)_S = 2 f rho U_S^2 / D, Pa/m, with f = fanning(rho U_S D / mu).
double superficial_gradient(double rho, double mu, double superficial_velocity, double D);

}  // namespace regmap::unified
