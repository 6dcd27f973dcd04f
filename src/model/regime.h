// Friction regime selection of both phases.
#pragma once

#include "model/flow_state.h"

namespace regmap {

enum class Phase { Gas, Liquid };

// The friction law of a phase at its Reynolds number RE in the stratified layer:
// turbulent when RE > 1502 (kSwitchReynolds) strictly, laminar otherwise.
inline bool turbulent_at(double RE) { return RE > kSwitchReynolds; }

// Puts a phase on a friction law f = c Re^-n: turbulent ITURB 1, c 0.046, n 0.2 (Blasius
// type); laminar ITURB 0, c 16, n 1 (Hagen-Poiseuille). Writes ITURBL, CL, NL (liquid) or
// ITURBG, CG, NG (gas) of `s`. The one place where a phase's law is written.
void set_phase_law(Phase phase, bool turbulent, FlowModelState& s = fm);

// CHREGM: re-selects the friction law of each phase from its Reynolds number in the
// stratified layer,
//   REYL = |JL| DLT ULT DIAM / NUL   (actual liquid velocity, liquid hydraulic diameter),
//   REYG = DGT UGT JG DIAM / NUG     (actual gas velocity, gas hydraulic diameter);
// a phase is turbulent when its number exceeds 1502 strictly, laminar otherwise.
// Both decisions are made before anything is written. A phase whose regime disagrees with
// its flag is switched: turbulent (ITURB 1, c 0.046, n 0.2) or laminar (ITURB 0, c 16, n 1).
// Returns true when at least one phase was switched; false means nothing was written.
// Reads JL, JG, ULT, DLT, UGT, DGT, DIAM, NUL, NUG, ITURBL, ITURBG.
// Writes ITURBL, CL, NL and/or ITURBG, CG, NG.
bool CHREGM();

}  // namespace regmap
