// The regions of the picture (driver/region_map): the refined grid against the traced
// curves, the places of the region names, and what the picture says of each curve.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "library/picture_texts.h"
#include "regmap24/region_map.h"
#include "regmap24/regmap24.h"

namespace regmap::test {
namespace {

constexpr int SS = 0, SW = 1, I = 2, A = 3, DB = 4;

// ------------------------------------------------------------------ grid against the curves

// The two regions on either side of a curve at a point: `above` on the side of larger JL
// (for a curve falling to the right, also the side of larger JG), `below` on the other.
struct Sides {
  int above;
  int below;
};

struct Side {
  const char* curve;
  const Curve* points;
  // The sides at the point (x, y) (cells), given AC's x and BD's y: A has SS below it left
  // of AC and SW right of it (AC can lie right of AB, in a viscous liquid); B has I above
  // it below BD, DB beyond.
  Sides (*at)(double x, double y, double x_ac, double y_bd);
};

struct SideCase {
  const char* name;
  Fluids fluids;
};

void PrintTo(const SideCase& c, std::ostream* os) { *os << c.name; }

// Every fine cell whose centre lies within 1.5 cells of a traced point (in cells of the
// grid), and at least 0.3 cells from the curve's tangent there (the chord of its two
// neighbours), has the regime of its side of the curve. The curves are those of trace(),
// not the cells' own classification, so a grid shifted by one cell, a boundary left at the
// coarse cells, or a wrong regime along a boundary fails here. Points within 8 cells of a
// triple point, of another curve or of the window's edge, where regions meet, are not
// checked.
class RegionGridAgainstCurves : public ::testing::TestWithParam<SideCase> {};

TEST_P(RegionGridAgainstCurves, CellsBesideEachCurveHaveTheRegimesOfItsSides) {
  const Fluids fluids = GetParam().fluids;
  const Window window;
  const Map m = trace(fluids, window);
  const RegionMap map = region_map(fluids, window);
  ASSERT_EQ(map.columns, 800);
  ASSERT_EQ(map.rows, 640);
  const double x0 = std::log10(window.jg_min), y0 = std::log10(window.jl_min);
  const double dx = (std::log10(window.jg_max) - x0) / map.columns;
  const double dy = (std::log10(window.jl_max) - y0) / map.rows;
  // In cell units: cell (i, j) has its centre at (i + 0.5, j + 0.5).
  const auto cx = [&](double jg) { return (std::log10(jg) - x0) / dx; };
  const auto cy = [&](double jl) { return (std::log10(jl) - y0) / dy; };
  const double x_ac = m.AC.has_value && m.AC.point.jl > 0 ? cx(m.AC.point.jg) : -1e9;
  const double y_bd = m.BD.has_value && m.BD.point.jl > 0 ? cy(m.BD.point.jl) : 1e9;

  const Side sides[] = {
      {"B", &m.B, [](double, double y, double, double ybd) { return Sides{y < ybd ? I : DB, A}; }},
      {"A lower", &m.A_lower,
       [](double x, double, double xac, double) { return Sides{I, x < xac ? SS : SW}; }},
      {"A upper", &m.A_upper,
       [](double x, double, double xac, double) { return Sides{A, x < xac ? SS : SW}; }},
      {"D", &m.D, [](double, double, double, double) { return Sides{DB, I}; }},
      {"C", &m.C, [](double, double, double, double) { return Sides{SW, SS}; }},
  };
  std::vector<std::pair<double, double>> avoid;
  for (const TriplePoint* t : {&m.AB, &m.BD, &m.AC}) {
    if (t->has_value && t->point.jl > 0) avoid.emplace_back(cx(t->point.jg), cy(t->point.jl));
  }
  // Where another curve passes within 4 cells (D over A at the left edge of a downward
  // slope, C leaving AC along A) the region between them is too thin to check. Each
  // curve's line starts at its triple point.
  const auto head_of = [&](const Side& o) -> const TriplePoint& {
    return o.points == &m.D ? m.BD : o.points == &m.C ? m.AC : m.AB;
  };
  const auto near_other = [&](const Side& self, double px, double py) {
    for (const Side& o : sides) {
      if (&o == &self || !head_of(o).has_value) continue;
      MapPoint prev = head_of(o).point;
      for (const MapPoint& q : o.points->points) {
        if (prev.jl > 0 && q.jl > 0) {
          // Distance from (px, py) to the segment prev-q, in cells.
          const double ax = cx(prev.jg), ay = cy(prev.jl), bx = cx(q.jg), by = cy(q.jl);
          const double lx = bx - ax, ly = by - ay;
          const double l2 = lx * lx + ly * ly;
          double t = l2 > 0 ? ((px - ax) * lx + (py - ay) * ly) / l2 : 0;
          t = t < 0 ? 0 : t > 1 ? 1 : t;
          if (std::hypot(ax + t * lx - px, ay + t * ly - py) < 4) return true;
        }
        prev = q;
      }
    }
    return false;
  };
  int checked = 0;
  for (const Side& s : sides) {
    const std::vector<MapPoint>& p = s.points->points;
    for (std::size_t k = 1; k + 1 < p.size(); ++k) {
      if (p[k - 1].jl <= 0 || p[k].jl <= 0 || p[k + 1].jl <= 0) continue;
      const double px = cx(p[k].jg), py = cy(p[k].jl);
      if (px < 8 || py < 8 || px > map.columns - 8 || py > map.rows - 8) continue;
      bool near_triple = false;
      for (const auto& [tx, ty] : avoid) near_triple |= std::hypot(px - tx, py - ty) < 8;
      if (near_triple || near_other(s, px, py)) continue;
      // The tangent, and its normal on the side of larger JL (or larger JG where the
      // tangent stands upright).
      double tx = cx(p[k + 1].jg) - cx(p[k - 1].jg), ty = cy(p[k + 1].jl) - cy(p[k - 1].jl);
      const double len = std::hypot(tx, ty);
      tx /= len;
      ty /= len;
      const double nx = tx >= 0 ? -ty : ty, ny = tx >= 0 ? tx : -tx;
      const Sides expect = s.at(px, py, x_ac, y_bd);
      for (int j = static_cast<int>(py) - 2; j <= static_cast<int>(py) + 2; ++j) {
        for (int i = static_cast<int>(px) - 2; i <= static_cast<int>(px) + 2; ++i) {
          const double ux = i + 0.5 - px, uy = j + 0.5 - py;
          if (std::hypot(ux, uy) > 1.5) continue;
          const double across = ux * nx + uy * ny;
          if (std::abs(across) < 0.3) continue;
          const int want = across > 0 ? expect.above : expect.below;
          EXPECT_EQ(map.at(i, j), want)
              << GetParam().name << ", curve " << s.curve << " at JG " << p[k].jg << " JL "
              << p[k].jl << ": cell " << i << ", " << j << " on the "
              << (across > 0 ? "upper" : "lower") << " side, " << across << " cells across";
          ++checked;
        }
      }
    }
  }
  EXPECT_GT(checked, 200) << "too few cells beside the curves were checked";
  // Refined along the boundaries only: far fewer points classified than fine cells.
  EXPECT_LT(map.classified, static_cast<long>(map.columns) * map.rows / 8);
}

Fluids with(double inclination_deg, double liquid_viscosity = 1e-3, double diameter_m = 0.05) {
  Fluids f;
  f.inclination_deg = inclination_deg;
  f.liquid_viscosity = liquid_viscosity;
  f.diameter_m = diameter_m;
  return f;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RegionGridAgainstCurves,
    ::testing::Values(SideCase{"horizontal", with(0)}, SideCase{"down10", with(10)},
                      SideCase{"down1", with(1)},
                      SideCase{"viscous_small_pipe", with(0, 0.003, 0.02)},
                      SideCase{"up5_D_only", with(-5)}),
    [](const ::testing::TestParamInfo<SideCase>& info) { return std::string(info.param.name); });

// ------------------------------------------------------------------ names

// A grid of hand-made regions, row 0 at the bottom.
RegionMap hand_grid(int columns, int rows, int fill) {
  RegionMap map;
  map.columns = columns;
  map.rows = rows;
  map.code.assign(static_cast<std::size_t>(columns) * rows, static_cast<std::int8_t>(fill));
  return map;
}

void paint(RegionMap& map, int i0, int i1, int j0, int j1, int c) {
  for (int j = j0; j <= j1; ++j) {
    for (int i = i0; i <= i1; ++i) map.code[static_cast<std::size_t>(j) * map.columns + i] = static_cast<std::int8_t>(c);
  }
}

// 120 x 80 cells of A, with I in columns 10-109, rows 20-49 and SW in the corner, columns
// and rows 0-13. The places, worked out by hand (a cell is a pixel, a character 8 x 17):
//  I "intermittent", 12 characters: with margin 1 the rectangle is 97 x 17 cells (half
//    widths ceil(1 x 12 x 8 / 2 - 0.5) = 48 and ceil(17 / 2 - 0.5) = 8), its centre in
//    columns 58-61 and rows 28-41; the centre of mass (59.5, 34.5) is as near to 59 and
//    60, 34 and 35: the lowest row and column, (59, 34). Margin 1.5 needs 145 columns.
//  A "annulaire", 9 characters: margin 2 needs 145 columns; margin 1.5 a rectangle of
//    109 x 27 (half widths 54 and 13), which fits only above I, centre in columns 54-65,
//    rows 63-66. The centre of mass of A's 6404 cells is (391426 / 6404, 274426 / 6404)
//    = (61.12, 42.85): (61, 63).
//  SW: the name needs 2 lines of 17, the code "SW" 17 x 17 cells with margin 1, more than
//    its 14; with margin 0.7, 13 x 13 (half widths ceil(5.1) = 6 and ceil(5.45) = 6),
//    centre in columns and rows 6-7, nearest to (6.5, 6.5) first: (6, 6), on a box.
//  SS and DB are absent.
TEST(RegionNames, PlacedAtTheCellNearestTheCentreThatHoldsTheText) {
  RegionMap map = hand_grid(120, 80, A);
  paint(map, 10, 109, 20, 49, I);
  paint(map, 0, 13, 0, 13, SW);
  place_names(map);
  struct Want {
    int code;
    bool placed;
    int column, row;
    NameForm form;
  };
  const Want wants[] = {{SS, false, 0, 0, NameForm::Name},
                        {SW, true, 6, 6, NameForm::BoxedCode},
                        {I, true, 59, 34, NameForm::Name},
                        {A, true, 61, 63, NameForm::Name},
                        {DB, false, 0, 0, NameForm::Name}};
  for (const Want& w : wants) {
    const RegionName& n = map.names[w.code];
    EXPECT_EQ(n.placed, w.placed) << "code " << w.code;
    if (!w.placed || !n.placed) continue;
    EXPECT_EQ(n.column, w.column) << "code " << w.code;
    EXPECT_EQ(n.row, w.row) << "code " << w.code;
    EXPECT_EQ(n.form, w.form) << "code " << w.code;
  }
}

// A region with room for its code only: I shrunk to 40 x 30 cells takes "I" with margin 1
// (17 x 17 cells), at the cell nearest its centre of mass (59.5, 34.5).
TEST(RegionNames, CodeWhereTheNameDoesNotFit) {
  RegionMap map = hand_grid(120, 80, A);
  paint(map, 40, 79, 20, 49, I);
  place_names(map);
  const RegionName& n = map.names[I];
  ASSERT_TRUE(n.placed);
  EXPECT_EQ(n.form, NameForm::Code);
  EXPECT_EQ(n.column, 59);
  EXPECT_EQ(n.row, 34);
}

// On the real maps every name stands on a cell of its region, with a rectangle of the
// region around it at least as large as its text (or 0.7 times its code).
TEST(RegionNames, RealMapsNameEachRegionInsideIt) {
  for (const double slope : {0.0, 10.0, -5.0}) {
    const RegionMap map = region_map(with(slope), Window{});
    int named = 0;
    for (int c = 0; c < 5; ++c) {
      const RegionName& n = map.names[c];
      if (!n.placed) continue;
      ++named;
      const double chars = n.form == NameForm::Name ? kRegionTexts[c].chars
                                                    : std::string(kRegionTexts[c].code).size();
      const double lines = n.form == NameForm::Name ? kRegionTexts[c].lines : 1;
      const double margin = n.form == NameForm::BoxedCode ? 0.7 : 1.0;
      const int a = static_cast<int>(margin * chars * kCharWidthCells / 2 - 0.5);
      const int b = static_cast<int>(margin * lines * kCharHeightCells / 2 - 0.5);
      for (int j = n.row - b; j <= n.row + b; ++j) {
        for (int i = n.column - a; i <= n.column + a; ++i) {
          ASSERT_EQ(map.at(i, j), c) << "slope " << slope << ", name of " << c << " at "
                                     << n.column << ", " << n.row << ": cell " << i << ", " << j;
        }
      }
    }
    // Horizontal and 10 degrees down: the five regions, all named.
    if (slope >= 0) {
      EXPECT_EQ(named, 5) << slope;
    }
  }
}

// ------------------------------------------------------------------ what the picture says

TEST(RegionCurves, StateNoteAndReasonOfEachCurve) {
  struct Want {
    char curve;
    CurveState state;
    const char* note;
    const char* note_plain;
    const char* reason;
  };
  struct Case {
    const char* what;
    Fluids fluids;
    Window window;
    std::vector<Want> wants;
  };
  Window to100;
  to100.jg_max = 100;
  Window to5;
  to5.jl_max = 5;
  Window to05;
  to05.jl_max = 0.5;
  Window to1;
  to1.jl_max = 1;
  const Case cases[] = {
      {"horizontal", with(0), Window{},
       {{'A', CurveState::Drawn, "", "", ""},
        {'B', CurveState::Drawn, "", "", ""},
        {'C', CurveState::Drawn, "", "", ""},
        {'D', CurveState::Drawn, "", "", ""}}},
      // 5 degrees up: AB lies at a negative JL, and A and B end at their first point; AC
      // too, and C is not traced.
      {"up5", with(-5), Window{},
       {{'A', CurveState::NotDrawn, "JL < 0 dès AB, arrêtée|au premier point",
         "JL < 0 des AB, arretee|au premier point", ""},
        {'B', CurveState::NotDrawn, "JL < 0 dès AB, arrêtée|au premier point",
         "JL < 0 des AB, arretee|au premier point", ""},
        {'C', CurveState::NotDrawn, "non tracée : JL ≤ 0 en AC", "non tracee : JL <= 0 en AC",
         "JL of triple point AC is negative or zero (liquid flowing back)"},
        {'D', CurveState::Drawn, "", "", ""}}},
      // 80 degrees down: BD has no value.
      {"down80", with(80), Window{},
       {{'D', CurveState::NotDrawn, "non tracée : point triple BD|sans valeur (voir la console)",
         "non tracee : point triple BD|sans valeur (voir la console)",
         "triple point BD has no value: the gas pressure gradient is negative"}}},
      // 10 degrees down with JG up to 100 m/s: D starts beyond the right edge (BD at JG
      // 148 m/s) and is not traced, but dispersed bubble meets intermittent inside the
      // window (from JG 10 m/s, above JL 3 m/s).
      {"down10_to100", with(10), to100,
       {{'D', CurveState::NotDrawn, "non tracée : point triple BD hors|de la fenêtre (voir les couleurs)",
         "non tracee : point triple BD hors|de la fenetre (voir les couleurs)", ""}}},
      // With JL up to 1 m/s intermittent meets annular (B) but not dispersed bubble: D lies
      // outside the window, and so does its boundary.
      {"horizontal_jl_to1", with(0), to1, {{'B', CurveState::Drawn, "", "", ""}, {'D', CurveState::OutsideWindow, "", "", ""}}},
      // With JL up to 0.5 m/s neither D nor dispersed bubble reaches the window: D lies
      // outside it.
      {"down10_jl_to05", with(10), to05, {{'D', CurveState::OutsideWindow, "", "", ""}}},
      // Horizontal with JL up to 5 m/s: BD (JL 7.96 m/s) lies above the window, so D is not
      // traced, yet the boundary between intermittent and dispersed bubble crosses the
      // window below it: the picture says so, not that D lies outside the window.
      {"horizontal_jl_to5", with(0), to5,
       {{'A', CurveState::Drawn, "", "", ""},
        {'D', CurveState::NotDrawn, "non tracée : point triple BD hors|de la fenêtre (voir les couleurs)",
         "non tracee : point triple BD hors|de la fenetre (voir les couleurs)", ""}}},
  };
  for (const Case& c : cases) {
    const RegionMap map = region_map(c.fluids, c.window, Model::TaitelDukler1976, RegionGridSize{20, 16, 2});
    for (const Want& w : c.wants) {
      const CurveNote& n = map.curves[std::string("ABCD").find(w.curve)];
      EXPECT_EQ(n.name, w.curve);
      EXPECT_EQ(n.state, w.state) << c.what << " " << w.curve;
      EXPECT_EQ(curve_note_text(n, true), w.note) << c.what << " " << w.curve;
      EXPECT_EQ(curve_note_text(n, false), w.note_plain) << c.what << " " << w.curve;
      EXPECT_EQ(n.reason, w.reason) << c.what << " " << w.curve;
    }
  }
}

// Fluids or a window that the menus refuse throw, as trace() does; for the unified model
// as its classification does (any slope from -90 to 90 degrees, a surface tension above 0).
TEST(RegionMapInput, RefusedValuesThrow) {
  Window w;
  w.jg_max = w.jg_min;
  for (const Model model : {Model::TaitelDukler1976, Model::Barnea1987}) {
    EXPECT_THROW(region_map(Fluids{}, w, model), InputError);
    EXPECT_THROW(region_map(with(95), Window{}, model), InputError);
    Fluids no_sigma;
    no_sigma.surface_tension = 0;
    EXPECT_THROW(region_map(no_sigma, Window{}, model), InputError);
  }
  EXPECT_THROW(region_map(with(-90), Window{}), InputError);
  EXPECT_NO_THROW(region_map(with(-90), Window{}, Model::Barnea1987, RegionGridSize{4, 4, 1}));
}

// A grid that cannot be made is refused with InputError naming its field, for either
// model, before any work: no count below 1, a refinement that is a power of two, and no
// more fine cells than a picture could use (a negative count once ended the process with
// std::length_error).
TEST(RegionMapInput, RefusedGridSizesThrowNamingTheField) {
  struct Case {
    RegionGridSize size;
    const char* field;
  };
  const Case cases[] = {
      {{-1, 80, 8}, "coarse_columns"}, {{0, 80, 8}, "coarse_columns"},
      {{100, -5, 8}, "coarse_rows"},   {{100, 0, 8}, "coarse_rows"},
      {{100, 80, 0}, "refine"},        {{100, 80, -8}, "refine"},
      {{100, 80, 3}, "refine"},        {{100, 80, 6}, "refine"},
      {{1 << 20, 80, 8}, "coarse_columns"}, {{100, 1 << 20, 8}, "coarse_rows"},
      {{100, 80, 1 << 20}, "refine"},
  };
  for (const Model model : {Model::TaitelDukler1976, Model::Barnea1987}) {
    for (const Case& c : cases) {
      const std::string what = std::to_string(c.size.coarse_columns) + " " + std::to_string(c.size.coarse_rows) +
                               " " + std::to_string(c.size.refine);
      try {
        region_map(Fluids{}, Window{}, model, c.size);
        ADD_FAILURE() << what << ": not refused";
      } catch (const InputError& e) {
        EXPECT_EQ(e.field(), c.field) << what;
      } catch (const std::exception& e) {
        ADD_FAILURE() << what << ": " << e.what();
      }
    }
  }
  // The largest grid allowed and the smallest still work.
  EXPECT_NO_THROW(region_map(Fluids{}, Window{}, Model::TaitelDukler1976, RegionGridSize{1, 1, 1}));
}

// ------------------------------------------------------------------ the unified model

// The cells hold the unified model's codes (bubble flow 5 where its classification says
// Bubble), the names go to its regions, and none of the 1976 curves is its own.
TEST(UnifiedRegionMap, CellsAreTheUnifiedClassificationAndNoCurveIsItsOwn) {
  struct Case {
    const char* what;
    double slope;
    double diameter_m;
    std::vector<int> present;  // codes that must have cells
  };
  // Vertical upward in a 100 mm pipe: bubble flow at low gas rates (it needs D above
  // about 51 mm for air and water), dispersed bubble above, annular at high gas rates;
  // horizontal: the 1976 regions; 10 degrees down: no smooth stratified flow (the liquid
  // layer's Froude number makes it wavy, Barnea, Shoham & Taitel 1982).
  const Case cases[] = {
      {"vertical up, 100 mm", -90, 0.1, {I, A, DB, 5}},
      {"horizontal", 0, 0.05, {SS, SW, I, A, DB}},
      {"10 degrees down", 10, 0.05, {SW, I, A, DB}},
  };
  for (const Case& c : cases) {
    Fluids f = with(c.slope);
    f.diameter_m = c.diameter_m;
    const RegionMap map = region_map(f, Window{}, Model::Barnea1987);
    EXPECT_EQ(map.model, Model::Barnea1987);
    ASSERT_EQ(map.columns, 800);
    const double x0 = std::log10(map.window.jg_min), y0 = std::log10(map.window.jl_min);
    const double dx = (std::log10(map.window.jg_max) - x0) / map.columns;
    const double dy = (std::log10(map.window.jl_max) - y0) / map.rows;
    // A coarse block (8 x 8 fine cells) that is not cut keeps the code of its centre: compare
    // the centres of the blocks whose 3 x 3 neighbourhood of blocks is one code.
    int compared = 0;
    for (int by = 1; by + 1 < 80; ++by) {
      for (int bx = 1; bx + 1 < 100; ++bx) {
        const int code = map.at(bx * 8, by * 8);
        bool uniform = true;
        for (int j = (by - 1) * 8; j < (by + 2) * 8 && uniform; ++j) {
          for (int i = (bx - 1) * 8; i < (bx + 2) * 8; ++i) uniform = uniform && map.at(i, j) == code;
        }
        if (!uniform) continue;
        const Classification k =
            classify(f, Model::Barnea1987, std::pow(10.0, x0 + (bx * 8 + 4) * dx), std::pow(10.0, y0 + (by * 8 + 4) * dy));
        ASSERT_EQ(code, k.status == ClassificationStatus::Ok ? region_code(k.regime) : kNoRegime)
            << c.what << " block " << bx << ", " << by;
        ++compared;
      }
    }
    EXPECT_GT(compared, 6000) << c.what;
    for (const int code : c.present) {
      EXPECT_NE(std::find(map.code.begin(), map.code.end(), code), map.code.end()) << c.what << " code " << code;
      EXPECT_TRUE(map.names[code].placed) << c.what << " code " << code;
    }
    for (int k = 0; k < 4; ++k) {
      EXPECT_EQ(map.curves[k].name, "ABCD"[k]);
      EXPECT_EQ(map.curves[k].state, CurveState::NotOfModel);
      EXPECT_EQ(map.curves[k].why, CurveWhy::None);
    }
  }
}

// The text of the unified model's file: the code of bubble flow in its header and a count
// of its cells after those of the other codes, the name of its region, the four curves in
// state 3. The 1976 file keeps its six counts.
TEST(UnifiedRegionMap, RegionFileTextOfTheUnifiedModel) {
  Fluids f = with(-90);
  f.diameter_m = 0.1;
  const RegionMap map = region_map(f, Window{}, Model::Barnea1987);
  const std::string text = region_file_text(map);
  EXPECT_NE(text.find("# Model: unified (Barnea 1987); no traced transitions.\r\n"), std::string::npos);
  EXPECT_NE(text.find("Codes 0 SS, 1 SW, 2 I, 3 A, 4 DB, 5 B, -1 no regime"), std::string::npos);
  long cells[kRegionCodes + 1] = {};
  for (const std::int8_t c : map.code) ++cells[c + 1];
  ASSERT_GT(cells[6], 0);
  std::string counts;
  for (long n : cells) counts += " " + std::to_string(n);
  EXPECT_NE(text.find(counts.substr(1) + "\r\n\r\n\r\n"), std::string::npos) << counts;
  EXPECT_NE(text.find(" 5 0\r\n"), std::string::npos) << "the name of the bubble region";
  EXPECT_NE(text.find("A 3 \"\" \"\" \"\"\r\nB 3 \"\" \"\" \"\"\r\nC 3 \"\" \"\" \"\"\r\nD 3 \"\" \"\" \"\"\r\n"),
            std::string::npos);

  // The first data line: 9 numbers of the grid, then the counts (7 unified, 6 for 1976).
  const auto first_data_fields = [](const std::string& t) {
    std::size_t pos = 0;
    while (t[pos] == '#') pos = t.find("\r\n", pos) + 2;
    std::istringstream line(t.substr(pos, t.find("\r\n", pos) - pos));
    int n = 0;
    for (std::string field; line >> field;) ++n;
    return n;
  };
  EXPECT_EQ(first_data_fields(text), 16);
  const std::string td =
      region_file_text(region_map(Fluids{}, Window{}, Model::TaitelDukler1976, RegionGridSize{50, 40, 2}));
  EXPECT_EQ(td.find("Model:"), std::string::npos);
  EXPECT_EQ(first_data_fields(td), 15);
}

}  // namespace
}  // namespace regmap::test
