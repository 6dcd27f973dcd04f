#include "model/setup.h"

#include <cmath>

#include "model/regime.h"

namespace regmap {

void set_up_fluid(const double PFLU[6], FlowModelState& s) {
  set_up_fluid(PFLU, DiameterUnit::Millimetre, s);
}

void set_up_fluid(const double PFLU[6], DiameterUnit unit, FlowModelState& s) {
  s.RHOG = PFLU[0];
  s.RHOL = PFLU[1];
  const double MUG = PFLU[2];
  const double MUL = PFLU[3];
  s.NUG = MUG / s.RHOG;
  s.NUL = MUL / s.RHOL;
  s.DIAM = unit == DiameterUnit::Millimetre ? PFLU[4] / 1000 : PFLU[4];
  s.BETA = (s.PI / 180) * PFLU[5];
}

MapWindow map_window(const double PMAP[6]) {
  MapWindow window;
  window.JGMIN = PMAP[0];
  window.JGMAX = PMAP[1];
  window.JLMIN = PMAP[2];
  window.JLMAX = PMAP[3];
  window.RJG = std::pow(10.0, 1 / PMAP[4]);
  window.RJL = std::pow(10.0, 1 / PMAP[5]);
  return window;
}

void set_up_gravity_and_laws(FlowModelState& s) {
  // The axial and the normal component of the weight difference per unit volume.
  s.GRAV = kGravity;
  s.GSINB = std::sin(s.BETA) * (s.RHOL - s.RHOG) * s.GRAV;
  s.GCOSBD = std::cos(s.BETA) * (s.RHOL - s.RHOG) * s.GRAV * s.DIAM;
  // Both phases start on the turbulent law.
  set_turbulent_laws(s);
}

void set_turbulent_laws(FlowModelState& s) {
  set_phase_law(Phase::Liquid, true, s);
  set_phase_law(Phase::Gas, true, s);
}

}  // namespace regmap
