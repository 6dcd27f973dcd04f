// regmap::classify: the set-up of the thread's flow model record from the fluids, as the
// program's set-up does it, and the classification of the point on it.
#include <cmath>
#include <stdexcept>
#include <string>

#include "model/flow_state.h"
#include "regmap24/regmap24.h"
#include "transitions/classification.h"

namespace regmap {

namespace {

// The program's set-up from the fluid menu, with the diameter given in m: PI, the fluids,
// the kinematic viscosities, DIAM, BETA, the gravity terms, both phases turbulent.
void set_up(const Fluids& f) {
  fm = FlowModelState{};
  fm.PI = 4 * std::atan(1.0);
  fm.RHOG = f.gas_density;
  fm.RHOL = f.liquid_density;
  fm.NUG = f.gas_viscosity / fm.RHOG;
  fm.NUL = f.liquid_viscosity / fm.RHOL;
  fm.DIAM = f.diameter_m;
  fm.BETA = (fm.PI / 180) * f.inclination_deg;
  fm.GRAV = kGravity;
  fm.GSINB = std::sin(fm.BETA) * (fm.RHOL - fm.RHOG) * fm.GRAV;
  fm.GCOSBD = std::cos(fm.BETA) * (fm.RHOL - fm.RHOG) * fm.GRAV * fm.DIAM;
  fm.CL = kTurbulentC;
  fm.CG = kTurbulentC;
  fm.NL = kTurbulentN;
  fm.NG = kTurbulentN;
  fm.ITURBL = 1;
  fm.ITURBG = 1;
}

void require_velocity(double v, const char* name) {
  if (!std::isfinite(v)) throw std::invalid_argument(std::string(name) + ": not a finite number");
  if (!(v > 0)) throw std::invalid_argument(std::string(name) + ": must be above 0");
}

}  // namespace

const char* regime_code(Regime regime) noexcept {
  switch (regime) {
    case Regime::StratifiedSmooth: return "SS";
    case Regime::StratifiedWavy: return "SW";
    case Regime::Intermittent: return "I";
    case Regime::Annular: return "A";
    case Regime::DispersedBubble: return "DB";
  }
  return "?";
}

Classification classify(const Fluids& fluids, double jg, double jl) {
  require_velocity(jg, "jg");
  require_velocity(jl, "jl");
  set_up(fluids);
  return classify_point(jg, jl);
}

}  // namespace regmap
