// The liquid holdup and the pressure gradient of an operating point, from the closure of
// the regime that the flow-pattern model decided there (either model):
//   stratified (SS, SW)        stratified.h: the 1976 equilibrium level (Taitel & Dukler 1976)
//   annular (A)                annular.h: the film equation and its gas core (Barnea 1986);
//                              annular by the downward criterion 2a keeps the layer of
//                              stratified.h, the balance that decided it
//   dispersed bubble (DB)      dispersed_bubble.h: homogeneous no-slip flow
//   bubble (B)                 bubble.h: bubbles slipping at U_0 sin theta (Taitel, Barnea
//                              & Dukler 1980)
//   intermittent (I)           slug_unit.h: the slug unit of Taitel & Barnea (1990)
// That is the set Closures::Sheet. Closures::Refined differs in the stratified layer (SS,
// SW, and annular by 2a): above the wave transition gas velocity its interface is the wavy
// interface of Andritsos & Hanratty (1987) and its level is solved again with it
// (stratified.h: wavy_stratified); and in annular flow in a horizontal pipe or one sloping
// down by at most 10 degrees, which it takes as that wavy layer (point.h:
// Closures::Refined). Elsewhere the annular film keeps the Wallis interface in both sets.
#pragma once

#include "hydraulics/point.h"

namespace regmap::hydraulics {

// The holdup and the gradient of the point by its regime's closure. A point without a
// regime, or whose closure has no solution, has NaN numbers and a status saying why.
// Allocates nothing; no I/O.
Hydraulics evaluate(const Case& c, const PointInput& p,
                    Closures closures = Closures::Sheet) noexcept;

}  // namespace regmap::hydraulics
