// The set-up of the run constants of the flow model state from the values of the two
// menus (or of a library call), and the map window.
#pragma once

#include "model/flow_state.h"
#include "model/map_window.h"

namespace regmap {

// The unit of the diameter among the fluid values: the menu asks for mm, the library
// takes m.
enum class DiameterUnit { Millimetre, Metre };

// Set-up after the fluid menu (needs PI): RHOG, RHOL, NUG = MUG/RHOG, NUL = MUL/RHOL,
// DIAM = mm / 1000 (or the value itself when given in m), BETA = (PI/180) degrees.
// PFLU holds the six fluid values in menu order. Writes the run's record unless given
// another.
void set_up_fluid(const double PFLU[6], FlowModelState& s = fm);
void set_up_fluid(const double PFLU[6], DiameterUnit unit, FlowModelState& s = fm);

// The map window and the grid ratios 10^(1/N) from the map menu values.
MapWindow map_window(const double PMAP[6]);

// Set-up after the map menu: GRAV = 9.81, GSINB = sin(BETA) (RHOL - RHOG) GRAV,
// GCOSBD = cos(BETA) (RHOL - RHOG) GRAV DIAM, and both phases on the turbulent law.
void set_up_gravity_and_laws(FlowModelState& s = fm);

// Both phases on the turbulent law: CL = CG = 0.046, NL = NG = 0.2, ITURBL = ITURBG = 1.
void set_turbulent_laws(FlowModelState& s = fm);

}  // namespace regmap
