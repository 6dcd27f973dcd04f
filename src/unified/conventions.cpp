#include "unified/conventions.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "model/input_rules.h"
#include "model/setup.h"

namespace regmap::unified {

namespace {

[[noreturn]] void refuse(const char* field, const char* why) {
  throw std::invalid_argument(std::string(field) + ": " + why);
}

bool is_vertical(const Case& c) { return c.inclination_deg == 90 || c.inclination_deg == -90; }

// The menu values of the case, the inclination of a vertical pipe taken as 0.
void menu_values(const Case& c, double PFLU[6]) {
  PFLU[0] = c.gas_density;
  PFLU[1] = c.liquid_density;
  PFLU[2] = c.gas_viscosity;
  PFLU[3] = c.liquid_viscosity;
  PFLU[4] = c.diameter_m;
  PFLU[5] = is_vertical(c) ? 0 : c.inclination_deg;
}

}  // namespace

Refusals case_refusals(const Case& c) noexcept {
  // Exactly vertical: the 1976 model's rules (strictly between -90 and 90) are checked on a
  // horizontal pipe of the same fluids, and the stratified record is left unused.
  double PFLU[6];
  menu_values(c, PFLU);
  return fluid_refusals(PFLU, DiameterUnit::Metre);
}

bool usable_surface_tension(double sigma) noexcept { return std::isfinite(sigma) && sigma > 0; }

Conditions set_up(const Case& c) {
  const Refusals refusals = case_refusals(c);
  const bool vertical = is_vertical(c);
  double PFLU[6];
  menu_values(c, PFLU);
  if (!refusals.empty()) {
    const Refusal& r = refusals.list[0];
    refuse(fluid_field(r.item), refusal_reason(r, PFLU[r.item - 1], InclinationRange::ClosedUnified));
  }
  if (const char* why = positive_refusal(c.surface_tension)) refuse("surface_tension", why);

  Conditions k;
  k.rho_l = c.liquid_density;
  k.rho_g = c.gas_density;
  k.mu_l = c.liquid_viscosity;
  k.mu_g = c.gas_viscosity;
  k.D = c.diameter_m;
  k.sigma = c.surface_tension;
  k.delta_rho = c.liquid_density - c.gas_density;
  k.g = kGravity;
  k.vertical = vertical;

  // The 1976 record, as the classification's set-up writes it.
  FlowModelState& s = k.stratified_record;
  s = FlowModelState{};
  s.PI = 4 * std::atan(1.0);
  set_up_fluid(PFLU, DiameterUnit::Metre, s);
  set_up_gravity_and_laws(s);

  // theta = -inclination. Away from the vertical the same angle as the 1976 record's BETA,
  // with the sign turned, so that Y of the film and the record's GSINB share their sign
  // convention bit for bit (sin is odd).
  const double BETA = (s.PI / 180) * c.inclination_deg;
  k.theta = -BETA;
  if (vertical) {
    k.cos_theta = 0;
    k.sin_theta = c.inclination_deg < 0 ? 1 : -1;
  } else {
    k.cos_theta = std::cos(BETA);
    k.sin_theta = -std::sin(BETA);
  }
  return k;
}

double fanning(double reynolds) {
  return reynolds > kSwitchReynolds ? kTurbulentC * std::pow(reynolds, -kTurbulentN)
                                    : kLaminarC * std::pow(reynolds, -kLaminarN);
}

double superficial_gradient(double rho, double mu, double superficial_velocity, double D) {
  const double f = fanning(rho * superficial_velocity * D / mu);
  return 2 * f * rho * superficial_velocity * superficial_velocity / D;
}

}  // namespace regmap::unified
