// Classification of one operating point (JG, JL) with the stratified-flow model of the
// map: the equilibrium level of the stratified layers, the friction laws that its Reynolds
// numbers select, and the Taitel-Dukler decisions in the forms in which the transition
// criteria TA, TD and TC evaluate them, so that a point and the traced curves never
// contradict each other.
#pragma once

#include "regmap24/regmap24.h"

namespace regmap {

// The momentum balance is scanned for sign changes on this many equal intervals of
// [0.01, PI - 0.01] (the tracer's interval, steps of 0.0061 rad), and the last sign change
// is solved on its own interval. Two roots closer than one step are missed as a pair. A
// survey of 228,010 points (151 x 151 over 5 decades of JG and 4 of JL, ten slopes from 80
// degrees upward to 10 downward) against a scan of 8,000 steps found 704 points with three
// roots, the closest two of them 0.0027 rad apart, and one point (80 degrees upward, where
// two roots merge) where this scan sees one root instead of three.
inline constexpr int kScanIntervals = 512;

// The scan's angles, i from 0 to kScanIntervals: 0.01 + (PI - 0.02) i / kScanIntervals, the
// last exactly PI - 0.01, PI = 4 atan(1).
double scan_angle(int i);

// Tables over the scan's angles group their entries in blocks of kScanBlock, keeping bounds
// per block so that a scan can pass over a block whose bounds share a sign. Block b holds
// the entries [scan_block_begin(b), scan_block_end(b)); the last also holds the last entry.
inline constexpr int kScanBlock = 16;
inline constexpr int kScanBlocks = kScanIntervals / kScanBlock;
static_assert(kScanIntervals % kScanBlock == 0);
constexpr int scan_block_begin(int b) { return b * kScanBlock; }
constexpr int scan_block_end(int b) { return b == kScanBlocks - 1 ? kScanIntervals + 1 : (b + 1) * kScanBlock; }

// Classifies (JG, JL) on the thread's flow model record. Needs the fluid, pipe and gravity
// fields of `fm` as the program's set-up leaves them, and changes none of them. Starts both
// phases on the turbulent law (the set-up's laws), so that the result never depends on an
// earlier point, and then runs the regime iteration of the tracer:
//   JGXG, JLXL; solve AAV XL - BBV XG - 4 GSINB = 0 for DELTA, taking the largest root
//   (the thinnest liquid layer); CHREGM; again while CHREGM switches a law, at most
//   kMaxRegimePasses passes (then one more solve under the laws CHREGM left, reported as
//   capped). Where more than one set of laws would be self-consistent, the one reached from
//   both turbulent is taken (the tracer takes the one reached from its previous point);
//   none was found on 201 x 201 grids of the default case, 10 degrees either way and a
//   viscous oil, 8 points on grids reaching down to JL = 1e-12 m/s (1 degree upward, JG
//   near 0.35 m/s, a laminar liquid under either gas law).
//   Where a pass meets laws under which the balance has no root on the interval (a trickle
//   of liquid: both turbulent, the thin layer has too little wall friction to balance,
//   while the laminar law that its Reynolds number selects does), every combination of
//   the two laws is solved instead and only the self-consistent ones count (CHREGM at the
//   root keeps both laws); of those the thinnest layer is kept, an exact tie going to the
//   earlier of TT, TL, LT, LL (gas, liquid). No point was found with two such sets: none
//   of the 290,915 points that came here out of 1.2 million (400 cases of random fluids,
//   diameters and slopes, JG 1e-3 to 1e4 and JL 1e-12 to 1e2 m/s), so the rule only makes
//   the choice certain.
// Then, at the equilibrium angle: not stratified when CCV FR2 - 1 > 0 (transition A as
// TA evaluates it); there intermittent when DELTA < PI/2 (the liquid fills more than half
// the pipe), else annular; intermittent is dispersed bubble when XL / GCOSBD DIAM - DDV > 0
// (transition D as TD evaluates it). Stratified is wavy when FR2 REL - EEV > 0 (transition
// C as TAC evaluates it), else smooth.
// A point whose balance has no root on the interval under any self-consistent laws (the
// layer would be thinner than hl/D = (1 - cos 0.01)/2 = 2.5e-5, the thinnest level of the
// interval) gets ClassificationStatus::NoEquilibrium; one whose model quantities are not
// finite numbers (overflow at extreme velocities) ClassificationStatus::Overflow; both
// Regime::None and NaN in every number; the laws are those of the pass that found no root.
// Allocates nothing; leaves `fm` in the state of the equilibrium angle.
Classification classify_point(double JG, double JL);

// The roots of the momentum balance AAV XL - BBV XG - 4 GSINB = 0 in DELTA, for the XL, XG
// and friction laws now in `fm`: the number of sign changes found by the scan, and the
// largest root in `largest` (when there is one). Leaves `fm` at the last angle evaluated.
int balance_roots(double& largest);

}  // namespace regmap
