// region_map(): the refined grid of classified cells, the places of the region names and
// the notes on the traced curves, for the picture of either model's map.
#include "regmap24/region_map.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "library/input_checks.h"
#include "library/picture_texts.h"

namespace regmap {

namespace {

int regime_code_of(const Classification& c) {
  return c.status == ClassificationStatus::Ok ? region_code(c.regime) : kNoRegime;
}

// The grid being classified: the fine codes, and the window in decades.
class GridFiller {
 public:
  GridFiller(const Fluids& fluids, RegionMap& map) : fluids_(fluids), model_(map.model), map_(map) {
    x0_ = std::log10(map.window.jg_min);
    y0_ = std::log10(map.window.jl_min);
    dx_ = (std::log10(map.window.jg_max) - x0_) / map.columns;
    dy_ = (std::log10(map.window.jl_max) - y0_) / map.rows;
  }

  // Classifies the square block of s x s fine cells from (i0, j0) at its centre and gives
  // all its cells that code.
  void classify_block(int i0, int j0, int s) {
    const double jg = std::pow(10.0, x0_ + (i0 + 0.5 * s) * dx_);
    const double jl = std::pow(10.0, y0_ + (j0 + 0.5 * s) * dy_);
    const auto c = static_cast<std::int8_t>(regime_code_of(classify(fluids_, model_, jg, jl)));
    ++map_.classified;
    for (int j = j0; j < j0 + s; ++j) {
      std::int8_t* row = &map_.code[static_cast<std::size_t>(j) * map_.columns];
      for (int i = i0; i < i0 + s; ++i) row[i] = c;
    }
  }

 private:
  const Fluids& fluids_;
  Model model_;
  RegionMap& map_;
  double x0_, y0_, dx_, dy_;
};

// Fills map.code: the coarse blocks, then, block size by block size, the quarters of every
// block whose code differs from one of its eight neighbours of the same size. A block
// that kept the code of its parent is cut too when its neighbour now differs, so the
// refinement follows a boundary that runs into it.
void fill_grid(const Fluids& fluids, RegionMap& map, const RegionGridSize& size) {
  GridFiller filler(fluids, map);
  int s = size.refine;
  for (int by = 0; by < size.coarse_rows; ++by) {
    for (int bx = 0; bx < size.coarse_columns; ++bx) filler.classify_block(bx * s, by * s, s);
  }
  std::vector<std::uint8_t> cut;
  for (; s > 1; s /= 2) {
    const int nbx = map.columns / s;
    const int nby = map.rows / s;
    cut.assign(static_cast<std::size_t>(nbx) * nby, 0);
    // Every block of size s is uniform now: its lower left cell holds its code.
    const auto block = [&](int bx, int by) { return map.at(bx * s, by * s); };
    for (int by = 0; by < nby; ++by) {
      for (int bx = 0; bx < nbx; ++bx) {
        const int c = block(bx, by);
        bool differs = false;
        for (int ny = by - 1; ny <= by + 1 && !differs; ++ny) {
          for (int nx = bx - 1; nx <= bx + 1; ++nx) {
            if (nx < 0 || ny < 0 || nx >= nbx || ny >= nby) continue;
            if (block(nx, ny) != c) {
              differs = true;
              break;
            }
          }
        }
        cut[static_cast<std::size_t>(by) * nbx + bx] = differs;
      }
    }
    const int h = s / 2;
    for (int by = 0; by < nby; ++by) {
      for (int bx = 0; bx < nbx; ++bx) {
        if (!cut[static_cast<std::size_t>(by) * nbx + bx]) continue;
        for (int q = 0; q < 4; ++q) filler.classify_block(bx * s + (q % 2) * h, by * s + (q / 2) * h, h);
      }
    }
  }
}

// ----------------------------------------------------------------------------- the names

// Counts of one code over rectangles of the grid in constant time: sum[j][i] is the number
// of cells of that code in columns [0, i) and rows [0, j).
class CodeCounts {
 public:
  CodeCounts(const RegionMap& map) : w_(map.columns + 1), sum_(static_cast<std::size_t>(w_) * (map.rows + 1)) {}

  void count(const RegionMap& map, int c) {
    for (int i = 0; i < w_; ++i) sum_[i] = 0;
    for (int j = 0; j < map.rows; ++j) {
      int row_total = 0;
      for (int i = 0; i < map.columns; ++i) {
        row_total += map.at(i, j) == c;
        sum_[index(i + 1, j + 1)] = sum_[index(i + 1, j)] + row_total;
      }
      sum_[index(0, j + 1)] = 0;
    }
  }

  // Cells of the code in columns [i0, i1] and rows [j0, j1].
  int in(int i0, int j0, int i1, int j1) const {
    return sum_[index(i1 + 1, j1 + 1)] - sum_[index(i0, j1 + 1)] - sum_[index(i1 + 1, j0)] +
           sum_[index(i0, j0)];
  }

 private:
  std::size_t index(int i, int j) const { return static_cast<std::size_t>(j) * w_ + i; }
  int w_;
  std::vector<std::int32_t> sum_;
};

struct NameTry {
  NameForm form;
  double margin;  // times the size of the text
};
constexpr NameTry kTries[6] = {{NameForm::Name, 3},     {NameForm::Name, 2},
                               {NameForm::Name, 1.5},   {NameForm::Name, 1},
                               {NameForm::Code, 1},     {NameForm::BoxedCode, 0.7}};

}  // namespace

int region_code(Regime regime) noexcept {
  switch (regime) {
    case Regime::StratifiedSmooth: return 0;
    case Regime::StratifiedWavy: return 1;
    case Regime::Intermittent: return 2;
    case Regime::Annular: return 3;
    case Regime::DispersedBubble: return 4;
    case Regime::Bubble: return 5;
    case Regime::None: break;
  }
  return kNoRegime;
}

double RegionMap::x_edge(int column) const {
  if (column <= 0) return std::log10(window.jg_min);
  if (column >= columns) return std::log10(window.jg_max);
  const double x0 = std::log10(window.jg_min);
  return x0 + column * ((std::log10(window.jg_max) - x0) / columns);
}

double RegionMap::y_edge(int row) const {
  if (row <= 0) return std::log10(window.jl_min);
  if (row >= rows) return std::log10(window.jl_max);
  const double y0 = std::log10(window.jl_min);
  return y0 + row * ((std::log10(window.jl_max) - y0) / rows);
}

void place_names(RegionMap& map) {
  CodeCounts counts(map);
  for (int c = 0; c < kRegionCodes; ++c) {
    map.names[c] = RegionName{};
    long n = 0;
    double sx = 0, sy = 0;
    for (int j = 0; j < map.rows; ++j) {
      for (int i = 0; i < map.columns; ++i) {
        if (map.at(i, j) != c) continue;
        ++n;
        sx += i;
        sy += j;
      }
    }
    if (n == 0) continue;
    const double mx = sx / n;
    const double my = sy / n;
    counts.count(map, c);
    for (const NameTry& t : kTries) {
      const RegionText& text = kRegionTexts[c];
      const double chars = t.form == NameForm::Name ? text.chars : std::string(text.code).size();
      const double lines = t.form == NameForm::Name ? text.lines : 1;
      // Half the rectangle, beside its centre cell, in cells.
      const int a = static_cast<int>(std::ceil(t.margin * chars * kCharWidthCells / 2 - 0.5));
      const int b = static_cast<int>(std::ceil(t.margin * lines * kCharHeightCells / 2 - 0.5));
      const int full = (2 * a + 1) * (2 * b + 1);
      double best = -1;
      for (int j = b; j + b < map.rows; ++j) {
        for (int i = a; i + a < map.columns; ++i) {
          if (map.at(i, j) != c) continue;
          const double d = (i - mx) * (i - mx) + (j - my) * (j - my);
          if (best >= 0 && d >= best) continue;
          if (counts.in(i - a, j - b, i + a, j + b) != full) continue;
          best = d;
          map.names[c] = RegionName{true, i, j, t.form};
        }
      }
      if (best >= 0) break;
    }
  }
}

namespace {

// ----------------------------------------------------------------------------- the curves

bool drawable(double jg, double jl) { return jg > 0 && jl > 0; }

bool in_window(const Window& w, double jg, double jl) {
  return drawable(jg, jl) && jg >= w.jg_min && jg <= w.jg_max && jl >= w.jl_min &&
         jl <= w.jl_max;
}

struct BlockCount {
  int points = 0;    // with a value, the head included
  int drawable = 0;  // JG > 0 and JL > 0
  int inside = 0;    // drawable and in the window
};

BlockCount count_block(const Window& w, const TriplePoint& head, const Curve& curve) {
  BlockCount n;
  const auto add = [&](double jg, double jl) {
    ++n.points;
    n.drawable += drawable(jg, jl);
    n.inside += in_window(w, jg, jl);
  };
  if (head.has_value) add(head.point.jg, head.point.jl);
  for (const MapPoint& p : curve.points) add(p.jg, p.jl);
  return n;
}

// What the picture says of a transition made of `blocks` (one, or the two branches of A)
// heading from the triple point `tp`.
CurveNote note_for(char name, const TriplePoint& tp, const Window& w,
                   const Curve* const curves[2], int nblocks) {
  CurveNote note;
  note.name = name;
  BlockCount total;
  const Curve* cut = nullptr;  // a block that ended otherwise than by leaving the window
  for (int k = 0; k < nblocks; ++k) {
    const BlockCount n = count_block(w, tp, *curves[k]);
    total.points += n.points;
    total.drawable += n.drawable;
    total.inside += n.inside;
    if (curves[k]->end != CurveEnd::LeftWindow && cut == nullptr) cut = curves[k];
  }
  if (cut != nullptr) note.reason = cut->reason;
  CurveWhy why = CurveWhy::None;
  if (cut != nullptr && cut->end == CurveEnd::Skipped) {
    if (!tp.has_value) {
      why = CurveWhy::TriplePointWithoutValue;
    } else if ((tp.point.jl <= 0 && name == 'C') || (tp.point.jg <= 0 && name == 'D')) {
      why = CurveWhy::TriplePointNotPositive;
    } else {
      why = CurveWhy::NoFirstGridPoint;
    }
  } else if (cut != nullptr && cut->end == CurveEnd::Interrupted) {
    why = CurveWhy::Interrupted;
  } else if (cut != nullptr && cut->end == CurveEnd::PointLimit) {
    why = CurveWhy::PointLimit;
  } else if (total.drawable == 0 && tp.has_value && tp.point.jl < 0) {
    why = CurveWhy::NegativeFromTriplePoint;
  } else if (total.drawable == 0) {
    why = CurveWhy::OnlyNegative;
  }
  if (total.inside > 0) {
    note.state = CurveState::Drawn;
  } else if (why == CurveWhy::None) {
    note.state = CurveState::OutsideWindow;
  } else {
    note.state = CurveState::NotDrawn;
  }
  note.why = why;
  return note;
}

// Whether the grid shows cells of codes `a` next to cells of codes `b` (side by side or one
// above the other): the boundary between those regions runs inside the window.
bool boundary_in_grid(const RegionMap& map, std::initializer_list<int> a, std::initializer_list<int> b) {
  const auto in = [](int code, std::initializer_list<int> set) {
    for (int c : set) {
      if (c == code) return true;
    }
    return false;
  };
  const auto across = [&](int p, int q) { return (in(p, a) && in(q, b)) || (in(p, b) && in(q, a)); };
  for (int j = 0; j < map.rows; ++j) {
    for (int i = 0; i < map.columns; ++i) {
      const int here = map.at(i, j);
      if (i + 1 < map.columns && across(here, map.at(i + 1, j))) return true;
      if (j + 1 < map.rows && across(here, map.at(i, j + 1))) return true;
    }
  }
  return false;
}

// A curve that has no point in the window because its triple point lies outside it (the
// tracer starts at the triple point and stops at its first step outside) is not traced,
// though the boundary it stands for may cross the window elsewhere: where the classified
// cells show that boundary, the picture says the curve was not traced and that the colours
// show where it runs, rather than that the curve lies outside the window.
void note_untraced_boundaries(const Map& m, RegionMap& map) {
  struct Boundary {
    const TriplePoint* tp;
    std::initializer_list<int> a, b;  // the region codes on either side
  };
  const Boundary boundaries[4] = {
      {&m.AB, {0, 1}, {2, 3}},  // A: stratified against intermittent or annular
      {&m.AB, {2}, {3}},        // B: intermittent against annular
      {&m.AC, {0}, {1}},        // C: smooth against wavy
      {&m.BD, {2}, {4}},        // D: intermittent against dispersed bubble
  };
  for (int k = 0; k < 4; ++k) {
    CurveNote& note = map.curves[k];
    const Boundary& b = boundaries[k];
    if (note.state != CurveState::OutsideWindow || !b.tp->has_value ||
        in_window(map.window, b.tp->point.jg, b.tp->point.jl) || !boundary_in_grid(map, b.a, b.b)) {
      continue;
    }
    note.state = CurveState::NotDrawn;
    note.why = CurveWhy::TriplePointOutsideWindow;
  }
}

void read_curves(const Map& m, RegionMap& map) {
  const Window& w = map.window;
  const Curve* a[2] = {&m.A_lower, &m.A_upper};
  const Curve* b[2] = {&m.B, nullptr};
  const Curve* c[2] = {&m.C, nullptr};
  const Curve* d[2] = {&m.D, nullptr};
  map.curves[0] = note_for('A', m.AB, w, a, 2);
  map.curves[1] = note_for('B', m.AB, w, b, 1);
  map.curves[2] = note_for('C', m.AC, w, c, 1);
  map.curves[3] = note_for('D', m.BD, w, d, 1);
  // The points on no transition, as runs of lines of the curve file.
  const TriplePoint* heads[5] = {&m.AB, &m.AB, &m.AB, &m.BD, &m.AC};
  const Curve* blocks[5] = {&m.B, &m.A_lower, &m.A_upper, &m.D, &m.C};
  for (int block = 0; block < 5; ++block) {
    const auto flagged = [&](int line) {
      return line == 0 ? heads[block]->has_value && heads[block]->point.no_root
                       : blocks[block]->points[static_cast<std::size_t>(line - 1)].no_root;
    };
    const int lines = static_cast<int>(blocks[block]->points.size()) + 1;
    for (int line = 0; line < lines; ++line) {
      if (!flagged(line)) continue;
      int last = line;
      while (last + 1 < lines && flagged(last + 1)) ++last;
      map.no_root.push_back(NoRootRun{block, line, last});
      line = last;
    }
  }
}

}  // namespace

RegionMap region_map(const Fluids& fluids, const Window& window, Model model,
                     const RegionGridSize& size) {
  require_usable(size);
  RegionMap map;
  map.model = model;
  map.window = window;
  Map traced;
  if (model == Model::TaitelDukler1976) {
    // trace() checks the fluids and the window as the menus do, before any classification.
    traced = trace(fluids, window);
    read_curves(traced, map);
  } else {
    // The unified model has no traced curves: its boundaries are those of the regions.
    require_usable(window);
    const Classifier check(fluids, model);  // refuses the fluids as the model does
    for (int k = 0; k < 4; ++k) {
      map.curves[k] = CurveNote{};
      map.curves[k].name = "ABCD"[k];
      map.curves[k].state = CurveState::NotOfModel;
    }
  }
  map.columns = size.coarse_columns * size.refine;
  map.rows = size.coarse_rows * size.refine;
  map.code.assign(static_cast<std::size_t>(map.columns) * map.rows, 0);
  fill_grid(fluids, map, size);
  if (model == Model::TaitelDukler1976) note_untraced_boundaries(traced, map);
  place_names(map);
  return map;
}

}  // namespace regmap
