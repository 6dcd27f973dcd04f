// The unified flow-pattern model of Barnea (Int. J. Multiphase Flow 13 (1987) 1-12): the
// flow pattern of one operating point at any inclination from vertical downward to
// vertical upward, and everything that decided it. The decision order, in one place
// (classify_point below):
//   1. dispersed bubble, when the turbulence keeps the bubbles small (dispersed_bubble.h);
//   2. in a pipe that is not vertical, the stratified model of Taitel & Dukler (1976) as
//      the map's classification evaluates it (transitions/classification.h). Where
//      stratified flow is stable there: downward, annular when the layer is thrown up the
//      wall (2a, downward_stratified.h); wavy when the 1976 wave criterion holds or,
//      downward, when the layer runs supercritical (2b); otherwise smooth;
//   3. annular, when the film exists, is stable and does not block the pipe
//      (annular_film.h);
//   4. bubble, upward, where bubble flow can exist and the gas fraction stays below 0.25
//      (bubble_flow.h);
//   5. otherwise intermittent (elongated bubble, slug and churn are not told apart).
// Every mechanism is evaluated at every point (the stratified one except in a vertical
// pipe), so the result shows each criterion, also those after the deciding step.
#pragma once

#include "regmap24/regmap24.h"
#include "unified/annular_film.h"
#include "unified/bubble_flow.h"
#include "unified/conventions.h"
#include "unified/dispersed_bubble.h"
#include "unified/downward_stratified.h"

namespace regmap::unified {

// The regimes and the deciding steps are those of the library's record: Regime (SS, SW, I,
// A, DB and Bubble; never None for a result whose status is Ok) and DecisionStep (never
// None here).
using UnifiedRegime = Regime;
using DecidedBy = DecisionStep;

enum class UnifiedStatus {
  Ok,
  // The superficial velocities are not finite numbers above 0, or a quantity of the model
  // is not a finite number (overflow or underflow at extreme velocities); no regime.
  NoValue,
};

// Step 2: the 1976 stratified model at the point.
struct StratifiedStep {
  bool evaluated = false;  // false in a vertical pipe: no routine of the 1976 model is run
  // The 1976 classification of the point (meaningful when evaluated): its equilibrium
  // (the thinnest layer), the friction laws there, and its regime. Its status is
  // NoEquilibrium where the momentum balance has no root; the stratified step then
  // decides nothing.
  Classification taitel_dukler;
  bool stable = false;  // an equilibrium, and stratified there (the 1976 regime SS or SW)
  bool downward_evaluated = false;  // theta < 0 and an equilibrium: `downward` is set
  DownwardStratified downward;      // criteria 2a and 2b at the 1976 equilibrium
};

struct UnifiedResult {
  UnifiedStatus status = UnifiedStatus::NoValue;
  UnifiedRegime regime = UnifiedRegime::Intermittent;  // meaningful only when status is Ok
  DecidedBy decided_by = DecidedBy::Otherwise;
  DispersedBubble dispersed;   // step 1
  StratifiedStep stratified;   // step 2
  AnnularFilm film;            // step 3
  BubbleFlow bubble;           // step 4
};

// The flow pattern at (U_SG, U_SL) = (jg, jl), m/s, for the case set up in `k`
// (set_up). The stratified step copies k.stratified_record into the thread's flow model
// record and runs the map's classification on it (regmap::classify_point), which leaves
// the record at the point's equilibrium; in a vertical pipe the record is not touched.
// Allocates nothing.
UnifiedResult classify_point(const Conditions& k, double jg, double jl);

}  // namespace regmap::unified
