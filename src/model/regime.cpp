#include "model/regime.h"

#include <cmath>

#include "model/flow_state.h"

namespace regmap {

void set_phase_law(Phase phase, bool turbulent, FlowModelState& s) {
  const bool liquid = phase == Phase::Liquid;
  (liquid ? s.ITURBL : s.ITURBG) = turbulent ? 1 : 0;
  (liquid ? s.CL : s.CG) = turbulent ? kTurbulentC : kLaminarC;
  (liquid ? s.NL : s.NG) = turbulent ? kTurbulentN : kLaminarN;
}

bool CHREGM() {
  const double REYL = std::abs(fm.JL) * fm.DLT * fm.ULT * fm.DIAM / fm.NUL;
  const double REYG = fm.DGT * fm.UGT * fm.JG * fm.DIAM / fm.NUG;
  const bool liquid_turbulent = turbulent_at(REYL);
  const bool gas_turbulent = turbulent_at(REYG);
  const bool liquid_changes = (fm.ITURBL != 0) != liquid_turbulent;
  const bool gas_changes = (fm.ITURBG != 0) != gas_turbulent;

  if (liquid_changes) set_phase_law(Phase::Liquid, liquid_turbulent);
  if (gas_changes) set_phase_law(Phase::Gas, gas_turbulent);
  return liquid_changes || gas_changes;
}

}  // namespace regmap
