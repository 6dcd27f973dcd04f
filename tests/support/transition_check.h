// An independent check that a written point of the map lies on its transition. From the
// point's JG and JL alone, with the model routines (GEOM, AA..EE, JGXG, JLXL, ...) and the
// friction laws of its regime line, the interface angle is found again from the momentum
// balance AAV XL - BBV XG - 4 GSINB = 0 by a scan and a bisection of its own, and the
// criterion of the point's curve is evaluated at that angle:
//   A  FR2 CCV - 1            (Kelvin-Helmholtz)
//   B  DELTA - PI/2           (half-full pipe)
//   D  XL DIAM / GCOSBD - DDV (dispersed bubble)
//   C  FR2 REL - EEV          (wave onset)
// None of the tracer's steps is used. Triple points are checked on both of their curves.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "support/reference_runs.h"

namespace regmap::test {

enum class Criterion { A, B, C, D };

// The result of one criterion at one point: its residual at the angle found again, and the
// largest residual that the written digits and the tracer's own angle tolerance allow.
struct CriterionCheck {
  Criterion criterion;
  double angle;     // from the momentum balance at the written point
  double residual;
  double bound;
  bool passed() const { return residual == residual && std::abs(residual) <= bound; }
};

// Puts each phase of the thread's record on the turbulent (true) or laminar (false) law,
// flag, coefficient and exponent together, as CHREGM would.
void set_laws(bool gas_turbulent, bool liquid_turbulent);

// The flow model state for the fluid menu values, with the given friction laws.
void set_up_check_model(const double fluid[6], bool gas_turbulent, bool liquid_turbulent);

// The angles in [0.01, PI - 0.01] at which the momentum balance holds for (JG, JL) under
// the laws in force; a negative JL stands for a negative XL (the liquid flowing back).
std::vector<double> momentum_balance_roots(double JG, double JL);

// The residual of a criterion for the point (JG, JL) at the interface angle `delta`.
double criterion_residual(Criterion c, double JG, double JL, double delta);

// Checks every criterion of the point under the laws of its regime line (under all four
// pairs of laws for a point whose regime iteration was cut off, keeping the best). Empty
// with `fault` set when the momentum balance has no root at the point.
std::vector<CriterionCheck> check_point(const double fluid[6], const WrittenPoint& p,
                                        std::string& fault);

const char* criterion_name(Criterion c);

// The criterion of a traced curve as a function of the interface angle alone, for the grid
// value that the curve steps (JG on A and D, JL on C), under the laws in force; zero where
// the transition crosses that grid value:
//   A  FR2 CCV - 1 with FR2 from JG
//   D  XL DIAM / GCOSBD - DDV with XL from the momentum balance at JG
//   C  the momentum balance (AAV XL - BBV XG - 4 GSINB) / (XL + XG) at JL and at the JG
//      that the wave criterion FR2 REL = EEV gives
// NaN for B, which has no angle solve.
double criterion_at_grid_value(Criterion c, double grid_value, double delta);

// Whether that criterion vanishes or changes sign between neighbours of a scan of the
// angle interval [0.01, PI - 0.01] (both ends included): whether the curve has a point
// at this grid value. Needs the record set up (set_up_check_model).
bool criterion_changes_sign(Criterion c, double grid_value);

}  // namespace regmap::test
