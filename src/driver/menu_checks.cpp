#include "driver/menu_checks.h"

#include <string>

#include "driver/console.h"
#include "transitions/map_tracing.h"

namespace regmap {

// A curve inside a window that passes these checks has at most kMaxGridStepsAcrossWindow
// grid steps, plus its first point and the one that leaves the window: the cap of the map
// tracing is never what ends it.
static_assert(kMaxCurvePoints > kMaxGridStepsAcrossWindow + 2);

namespace {

// What the value of `item` must be, as the menu says it.
const char* french_reason(const Refusal& r) {
  switch (r.rule) {
    case InputRule::GasDensityPositive:
      return "la masse volumique du gaz doit etre positive";
    case InputRule::LiquidDensityAboveGas:
      return "la masse volumique du liquide doit etre superieure a celle du gaz";
    case InputRule::GasViscosityPositive:
      return "la viscosite dynamique du gaz doit etre positive";
    case InputRule::LiquidViscosityPositive:
      return "la viscosite dynamique du liquide doit etre positive";
    case InputRule::DiameterPositive:
      return "le diametre doit etre positif";
    case InputRule::InclinationBetweenLimits:
      return "la pente doit etre comprise entre -90 et +90 degres (bornes exclues)";
    case InputRule::GasKinematicViscosityUsable:
      return "la viscosite cinematique du gaz (viscosite / masse volumique) est nulle ou infinie";
    case InputRule::LiquidKinematicViscosityUsable:
      return "la viscosite cinematique du liquide (viscosite / masse volumique) est nulle ou "
             "infinie";
    case InputRule::DiameterAboveZeroInMetres:
      return "le diametre est trop petit : nul une fois converti en m";
    case InputRule::GravityTermUsable:
      return "le terme de pesanteur (masse vol. liquide - masse vol. gaz) x g x diametre est "
             "nul ou infini";
    case InputRule::MinimumPositive:
      return r.item == 1 ? "la vitesse JG mini doit etre positive"
                         : "la vitesse JL mini doit etre positive";
    case InputRule::MaximumAboveMinimum:
      return r.item == 2 ? "la vitesse JG maxi doit etre superieure a la vitesse JG mini"
                         : "la vitesse JL maxi doit etre superieure a la vitesse JL mini";
    case InputRule::PointsPositive:
      return "le nombre de points par decade doit etre positif";
    case InputRule::PointsAtMost:
      return "le nombre de points par decade doit etre au plus 1000000";
    case InputRule::PointsRatioFinite:
      return "le nombre de points par decade est trop petit : 10 puissance 1/N depasse les "
             "reels";
    case InputRule::GridStepsAtMost:
      return "trop de points : points par decade x decades de la fenetre doit etre au plus "
             "100000";
  }
  return "";
}

bool report(const Refusals& refusals, Console& console) {
  for (int i = 0; i < refusals.count; ++i) {
    const Refusal& r = refusals.list[i];
    console.line("Parametre " + std::to_string(r.item) + " refuse : " + french_reason(r));
  }
  return refusals.empty();
}

}  // namespace

bool check_fluid_values(const double v[6], Console& console) {
  return report(fluid_refusals(v, DiameterUnit::Millimetre), console);
}

bool check_map_values(const double v[6], Console& console) {
  return report(map_refusals(v), console);
}

}  // namespace regmap
