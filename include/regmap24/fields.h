// The quantities of a classification by name: one table per part of the result (see
// Classification in regmap24.h), each row a name, a kind, whether the command writes it as
// a column, how to read it from the record and what it means. The command regmap24-classify
// writes its CSV columns from these tables and the Python module makes its fields from
// them, so the two never disagree on a name or an order; a new quantity is one more row, a
// new part one more table and one more entry in the lists of parts of the models at the
// end of this file.
#pragma once

#include <cmath>
#include <span>

#include "regmap24/regmap24.h"

namespace regmap {

enum class FieldKind : unsigned char {
  Number,  // a double; NaN where not evaluated (the command leaves the column empty where
           // the number is not finite)
  Text,    // a static string (a code or a name), "" where there is none
  Flag,    // a bool, read as 0 or 1
  Count,   // a small integer
};

// One quantity of a record (a Classification, or the Margins of a point).
template <class Record>
struct FieldOf {
  const char* name;
  FieldKind kind;
  bool column;  // a column of the command's CSV output
  double (*number)(const Record&);       // Number, Flag and Count
  const char* (*text)(const Record&);   // Text
  int width;  // Text: the length of its longest text
  const char* doc;
};
using Field = FieldOf<Classification>;

// The rows of the tables, one line a quantity.
namespace field_rows {

template <class Record>
constexpr FieldOf<Record> number(const char* name, double (*read)(const Record&), const char* doc,
                                 bool column = true) {
  return {name, FieldKind::Number, column, read, nullptr, 0, doc};
}
constexpr Field text(const char* name, int width, const char* (*read)(const Classification&),
                     const char* doc, bool column = true) {
  return {name, FieldKind::Text, column, nullptr, read, width, doc};
}
constexpr Field flag(const char* name, double (*read)(const Classification&), const char* doc) {
  return {name, FieldKind::Flag, false, read, nullptr, 0, doc};
}
constexpr Field count(const char* name, double (*read)(const Classification&), const char* doc) {
  return {name, FieldKind::Count, false, read, nullptr, 0, doc};
}

// The letter of a friction law where the point has a stratified layer at equilibrium
// (a regime, and a level), "" elsewhere.
inline const char* law_letter(const Classification& c, FrictionLaw law) {
  if (c.regime == Regime::None || std::isnan(c.stratified.hl_over_d)) return "";
  return law == FrictionLaw::Turbulent ? "T" : "L";
}

using C = Classification;

// The common part.
inline constexpr Field kCommonFields[] = {
    text("regime", 4, [](const C& c) { return regime_code(c.regime); },
         "SS stratified smooth, SW stratified wavy, I intermittent, A annular, DB dispersed bubble, "
         "B bubble (the unified model, upward); NONE where the point has no regime"),
    text("status", 14, [](const C& c) { return status_name(c.status); },
         "ok; no_equilibrium where the 1976 model's layer has no equilibrium level, overflow where a "
         "quantity of the model is not a finite number", false),
};

// The 1976 model's quantities at the stratified equilibrium.
inline constexpr Field kStratifiedFields[] = {
    number<C>("hl_over_d", [](const C& c) { return c.stratified.hl_over_d; },
              "equilibrium liquid level over the diameter, (1 + cos DELTA)/2"),
    number<C>("X", [](const C& c) { return c.stratified.X; }, "Lockhart-Martinelli parameter sqrt(XL/XG)"),
    number<C>("Y", [](const C& c) { return c.stratified.Y; }, "inclination parameter GSINB/XG"),
    number<C>("F", [](const C& c) { return c.stratified.F; },
              "Kelvin-Helmholtz group sqrt(FR2); not stratified above F_threshold (transition A)"),
    number<C>("K", [](const C& c) { return c.stratified.K; },
              "wave group sqrt(FR2 REL); wavy above K_threshold (transition C)"),
    number<C>("T", [](const C& c) { return c.stratified.T; },
              "dispersed-bubble group sqrt(XL D/GCOSBD); dispersed above T_threshold (transition D)"),
    text("gas_law", 1, [](const C& c) { return law_letter(c, c.stratified.gas_law); },
         "friction law of the gas in the layer: T turbulent, L laminar; '' without a layer"),
    text("liquid_law", 1, [](const C& c) { return law_letter(c, c.stratified.liquid_law); },
         "friction law of the liquid in the layer: T turbulent, L laminar; '' without a layer"),
    number<C>("DELTA", [](const C& c) { return c.stratified.DELTA; }, "interface angle, rad", false),
    number<C>("F_threshold", [](const C& c) { return c.stratified.F_threshold; },
              "1/sqrt(CCV), the Kelvin-Helmholtz limit of F", false),
    number<C>("K_threshold", [](const C& c) { return c.stratified.K_threshold; },
              "sqrt(EEV), the wave limit of K", false),
    number<C>("T_threshold", [](const C& c) { return c.stratified.T_threshold; },
              "sqrt(DDV), the dispersed-bubble limit of T", false),
    flag("regime_capped", [](const C& c) { return c.stratified.regime_capped ? 1.0 : 0.0; },
         "the friction laws did not settle; the last result stands"),
    count("roots", [](const C& c) { return static_cast<double>(c.stratified.roots); },
          "roots of the momentum balance found (up to 3 upward)"),
};

// The unified model's deciding step and the quantities of its mechanisms.
inline constexpr Field kUnifiedFields[] = {
    text("decided_by", 16, [](const C& c) { return decision_step_name(c.decided_by); },
         "the step that gave the regime: dispersed_bubble, stratified, downward_annular, film, "
         "bubble_flow, otherwise; none for the 1976 model"),
    number<C>("lambda_G", [](const C& c) { return c.unified.lambda_G; }, "no-slip gas fraction jg/(jg + jl)"),
    number<C>("d_max", [](const C& c) { return c.unified.d_max; }, "largest stable bubble, m"),
    number<C>("d_CD", [](const C& c) { return c.unified.d_CD; }, "larger bubbles deform, m"),
    number<C>("d_CB", [](const C& c) { return c.unified.d_CB; },
              "larger bubbles cream, m; infinite in a vertical pipe"),
    number<C>("u_L", [](const C& c) { return c.unified.u_L; }, "velocity of the downward layer, m/s"),
    number<C>("u_L2_threshold", [](const C& c) { return c.unified.u_L2_threshold; },
              "annular where u_L^2 reaches it (downward), m2/s2"),
    number<C>("Fr_L", [](const C& c) { return c.unified.Fr_L; }, "Froude number of the downward layer; wavy from 1.5"),
    number<C>("film_H", [](const C& c) { return c.unified.film_H; }, "holdup of the annular film"),
    number<C>("film_X2", [](const C& c) { return c.unified.film_X2; }, "X^2 of the superficial gradients"),
    number<C>("film_Y", [](const C& c) { return c.unified.film_Y; }, "Y of the film, positive upward"),
    number<C>("film_Y_threshold", [](const C& c) { return c.unified.film_Y_threshold; },
              "the film is stable below it"),
    number<C>("bubble_D_min", [](const C& c) { return c.unified.bubble_D_min; },
              "least diameter of bubble flow (upward), m"),
    number<C>("angle_group", [](const C& c) { return c.unified.angle_group; }, "cos theta / sin^2 theta (upward)"),
    number<C>("angle_limit", [](const C& c) { return c.unified.angle_limit; },
              "bubble flow below it (upward)"),
    number<C>("bubble_jl_limit", [](const C& c) { return c.unified.bubble_jl_limit; },
              "bubble flow above it (upward), m/s"),
};

}  // namespace field_rows

using field_rows::kCommonFields;
using field_rows::kStratifiedFields;
using field_rows::kUnifiedFields;

// A part of the result as the programs show it: its fields in the order of the columns.
struct PartFields {
  const char* name;
  std::span<const Field> fields;
};

// The parts of every result, in the order of the columns.
inline constexpr PartFields kParts[] = {
    {"common", kCommonFields},
    {"stratified", kStratifiedFields},
    {"unified", kUnifiedFields},
};

// The parts that a model evaluates, whose columns the command writes for it.
inline constexpr PartFields kTaitelDukler1976Parts[] = {kParts[0], kParts[1]};
inline constexpr PartFields kBarnea1987Parts[] = {kParts[0], kParts[1], kParts[2]};

constexpr std::span<const PartFields> model_parts(Model model) {
  if (model == Model::Barnea1987) return kBarnea1987Parts;
  return kTaitelDukler1976Parts;
}

// The command writes the point's velocities before the fields of the parts.
inline constexpr const char* kPointColumns[] = {"jg", "jl"};

// The margins of a point (regmap::margins), the columns of the command's --margins: the
// four factors, then beside each direction the regime beyond it and the velocity at the
// boundary (after the factors, so the first four columns stay where they were).
using MarginField = FieldOf<Margins>;
namespace field_rows {
constexpr MarginField margin_text(const char* name, const char* (*read)(const Margins&), const char* doc) {
  return {name, FieldKind::Text, true, nullptr, read, 4, doc};
}
// The code of the regime beyond a margin, "" where the margin is NaN.
inline const char* beyond_code(double factor, Regime regime) {
  return std::isnan(factor) ? "" : regime_code(regime);
}
}  // namespace field_rows
inline constexpr MarginField kMarginFields[] = {
    field_rows::number<Margins>("jl_up", [](const Margins& m) { return m.jl_up; },
                    "factor on jl to the nearest other regime upward (NaN where none within three decades)"),
    field_rows::number<Margins>("jl_down", [](const Margins& m) { return m.jl_down; }, "factor on jl downward"),
    field_rows::number<Margins>("jg_up", [](const Margins& m) { return m.jg_up; }, "factor on jg upward"),
    field_rows::number<Margins>("jg_down", [](const Margins& m) { return m.jg_down; }, "factor on jg downward"),
    field_rows::margin_text("jl_up_regime", [](const Margins& m) { return field_rows::beyond_code(m.jl_up, m.jl_up_regime); },
                            "regime beyond jl_up ('' where jl_up is NaN; NONE: no regime there)"),
    field_rows::number<Margins>("jl_up_at", [](const Margins& m) { return m.jl_up_at; },
                                "jl at that boundary, jl x jl_up, m/s"),
    field_rows::margin_text("jl_down_regime", [](const Margins& m) { return field_rows::beyond_code(m.jl_down, m.jl_down_regime); },
                            "regime beyond jl_down"),
    field_rows::number<Margins>("jl_down_at", [](const Margins& m) { return m.jl_down_at; },
                                "jl at that boundary, jl x jl_down, m/s"),
    field_rows::margin_text("jg_up_regime", [](const Margins& m) { return field_rows::beyond_code(m.jg_up, m.jg_up_regime); },
                            "regime beyond jg_up"),
    field_rows::number<Margins>("jg_up_at", [](const Margins& m) { return m.jg_up_at; },
                                "jg at that boundary, jg x jg_up, m/s"),
    field_rows::margin_text("jg_down_regime", [](const Margins& m) { return field_rows::beyond_code(m.jg_down, m.jg_down_regime); },
                            "regime beyond jg_down"),
    field_rows::number<Margins>("jg_down_at", [](const Margins& m) { return m.jg_down_at; },
                                "jg at that boundary, jg x jg_down, m/s"),
};

}  // namespace regmap
