#include "driver/map_report.h"

#include <cstring>
#include <string_view>

#include "driver/console.h"
#include "library/number_layout.h"
#include "driver/output_file.h"
#include "model/flow_state.h"
#include "regmap24/run_files.h"

namespace regmap {

namespace {

// The regime line of SORT for the expanded velocities: gas and liquid law letters, " JG=",
// JG, " JL=", JL (scientific, width 10, 2 decimals); 30 columns.
constexpr std::size_t kRegimeLineLength = 30;
void regime_line(char* line, std::int32_t ITURBG, std::int32_t ITURBL,
                 const DecimalExpansion& jg, const DecimalExpansion& jl) {
  line[0] = ITURBG == 1 ? 'T' : 'L';
  line[1] = ITURBL == 1 ? 'T' : 'L';
  std::memcpy(line + 2, " JG=", 4);
  format_real(line + 6, jg, kRegimeLayout);
  std::memcpy(line + 16, " JL=", 4);
  format_real(line + 20, jl, kRegimeLayout);
}

void write_regime_line(Console& console, std::int32_t ITURBG, std::int32_t ITURBL,
                       const DecimalExpansion& jg, const DecimalExpansion& jl) {
  char line[kRegimeLineLength];
  regime_line(line, ITURBG, ITURBL, jg, jl);
  console.line(std::string_view(line, sizeof line));
}

// A point of the curve file, in the library's layout of its lines (regmap24/run_files.h).
void write_pair(LineWriter& curve, const DecimalExpansion& jg, const DecimalExpansion& jl) {
  char line[kCurveFilePointLength];
  curve_file_point(line, jg, jl);
  curve.write_line(std::string_view(line, sizeof line));
}

const char* triple_point_title(TriplePointName name) {
  switch (name) {
    case TriplePointName::AB:
      return "Point triple AB";
    case TriplePointName::BD:
      return "Point triple BD";
    case TriplePointName::AC:
      return "Point triple AC";
  }
  return "";
}

const char* curve_title(CurveName curve) {
  switch (curve) {
    case CurveName::B:
      return "Transition B";
    case CurveName::A_lower:
    case CurveName::A_upper:
      return "Transition A";
    case CurveName::D:
      return "Transition D";
    case CurveName::C:
      return "Transition C";
  }
  return "";
}

}  // namespace

void ConsoleCurveReport::note_capped(RegimeOutcome outcome) {
  if (outcome == RegimeOutcome::Capped) {
    console_.line("Regime de frottement instable : dernier calcul retenu");
  }
}

void ConsoleCurveReport::triple_point(TriplePointName name, RegimeOutcome outcome,
                                      const TracedPoint& p) {
  console_.line("");
  console_.line(triple_point_title(name));
  note_capped(outcome);
  write_regime_line(console_, p.ITURBG, p.ITURBL, expand_real(p.JG), expand_real(p.JL));
}

void ConsoleCurveReport::triple_point_missing(TriplePointName name, MissingTriplePoint cause) {
  console_.line("");
  console_.line(triple_point_title(name));
  switch (name) {
    case TriplePointName::AB:
      console_.line("Point triple AB sans valeur : transitions B et A non tracees");
      break;
    case TriplePointName::BD:
      console_.line(cause == MissingTriplePoint::NegativeXG
                        ? "Point triple BD sans valeur (gradient XG negatif) : "
                          "transition D non tracee"
                        : "Point triple BD sans valeur : transition D non tracee");
      break;
    case TriplePointName::AC:
      console_.line("Point triple AC sans valeur : transition C non tracee");
      break;
  }
}

void ConsoleCurveReport::block_head(CurveName block, const TracedPoint* head) {
  // Blocks are separated by two empty lines.
  if (block != CurveName::B) {
    curve_.write_line("");
    curve_.write_line("");
  }
  if (head) {
    write_pair(curve_, expand_real(head->JG), expand_real(head->JL));
  } else {
    curve_.write_line(kMissingPointLine);
  }
}

void ConsoleCurveReport::curve_heading(CurveName curve) {
  console_.line("");
  // The upper branch of A continues under the heading of the lower one.
  if (curve != CurveName::A_upper) console_.line(curve_title(curve));
}

void ConsoleCurveReport::curve_point(CurveName, RegimeOutcome outcome, const TracedPoint& p) {
  note_capped(outcome);
  // The regime line, then the pair (JG, JL); each velocity is expanded once for both texts.
  const DecimalExpansion jg = expand_real(p.JG);
  const DecimalExpansion jl = expand_real(p.JL);
  write_regime_line(console_, p.ITURBG, p.ITURBL, jg, jl);
  write_pair(curve_, jg, jl);
}

void ConsoleCurveReport::curve_not_traced(CurveName curve, CurveNotTraced cause) {
  switch (cause) {
    case CurveNotTraced::NoFirstGridPoint:
      console_.line(curve_title(curve));
      console_.append(" non tracee : pas de premier point sur la grille");
      break;
    case CurveNotTraced::TriplePointJGNotPositive:
      console_.line("Transition D non tracee : JG du point triple BD negatif ou nul");
      break;
    case CurveNotTraced::TriplePointJLNotPositive:
      console_.line("Transition C non tracee : JL du point triple AC negatif ou nul");
      break;
  }
}

void ConsoleCurveReport::curve_stopped(CurveName curve, CurveStopped cause) {
  console_.line(curve_title(curve));
  console_.append(cause == CurveStopped::PointLimit ? " arretee : nombre de points maximal atteint"
                                                    : " interrompue : point sans valeur");
}

void SORT(Console& console) {
  write_regime_line(console, fm.ITURBG, fm.ITURBL, expand_real(fm.JG), expand_real(fm.JL));
}

TraceSummary trace_map(const MapWindow& window, TriplePoints& triple, Console& console,
                       LineWriter& curve) {
  ConsoleCurveReport report(console, curve);
  return trace_map(window, triple, report);
}

}  // namespace regmap
