// region_file_text(): the text of the file of regions (Regmap24.reg) that the plot script
// reads, for a region map of either model.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "library/picture_texts.h"
#include "regmap24/region_map.h"

namespace regmap {

namespace {

// The French texts without accents, for a picture drawn without UTF-8.
std::string plain(const std::string& text) {
  struct Swap {
    const char* from;
    const char* to;
  };
  constexpr Swap kSwaps[] = {{"é", "e"}, {"è", "e"}, {"ê", "e"}, {"à", "a"}, {"≤", "<="}};
  std::string out = text;
  for (const Swap& s : kSwaps) {
    const std::string from = s.from;
    for (std::size_t p = out.find(from); p != std::string::npos; p = out.find(from, p)) {
      out.replace(p, from.size(), s.to);
      p += std::string(s.to).size();
    }
  }
  return out;
}

// The accented note of a transition, '|' where it may go on to a second line.
std::string accented_note(const CurveNote& note) {
  const char* tp = note.name == 'C' ? "AC" : note.name == 'D' ? "BD" : "AB";
  switch (note.why) {
    case CurveWhy::None: return "";
    case CurveWhy::TriplePointWithoutValue:
      return std::string("non tracée : point triple ") + tp + "|sans valeur (voir la console)";
    case CurveWhy::TriplePointNotPositive:
      return std::string("non tracée : ") + (note.name == 'D' ? "JG" : "JL") + " ≤ 0 en " + tp;
    case CurveWhy::NoFirstGridPoint: return "non tracée : la grille n'a pas|de premier point";
    case CurveWhy::Interrupted: return "interrompue : un point|sans valeur (voir la console)";
    case CurveWhy::PointLimit: return "arrêtée au nombre maximal|de points";
    case CurveWhy::NegativeFromTriplePoint: return std::string("JL < 0 dès ") + tp + ", arrêtée|au premier point";
    case CurveWhy::OnlyNegative: return "seulement à JL < 0";
    case CurveWhy::TriplePointOutsideWindow:
      return std::string("non tracée : point triple ") + tp + " hors|de la fenêtre (voir les couleurs)";
  }
  return "";
}

constexpr const char* kHeader =
    "# Regmap24.reg: the flow regions of the map for its picture (plot/Regmap24.plt).\r\n"
    "# Codes 0 SS, 1 SW, 2 I, 3 A, 4 DB, -1 no regime. Data sets (gnuplot index):\r\n"
    "# 0 jg_min jg_max jl_min jl_max columns rows rectangles plain_names boxed_names, "
    "cells of each code: none SS SW I A DB\r\n"
    "# 1 regions: jg_lo jg_hi jl_lo jl_hi code\r\n"
    "# 2 names: jg jl code form (0 name, 1 code, 2 code on a box)\r\n"
    "# 3 transitions: name state (0 drawn, 1 outside the window, 2 not drawn) "
    "\"note\" \"note without accents\" \"reason\"\r\n"
    "# 4 points on no transition: block first last (lines of Regmap24.out, 0 the triple point)\r\n";
// The unified model's file says so, and has the code of bubble flow and its cells.
constexpr const char* kUnifiedHeader =
    "# Regmap24.reg: the flow regions of the map for its picture (plot/Regmap24.plt).\r\n"
    "# Model: unified (Barnea 1987); no traced transitions.\r\n"
    "# Codes 0 SS, 1 SW, 2 I, 3 A, 4 DB, 5 B, -1 no regime. Data sets (gnuplot index):\r\n"
    "# 0 jg_min jg_max jl_min jl_max columns rows rectangles plain_names boxed_names, "
    "cells of each code: none SS SW I A DB B\r\n"
    "# 1 regions: jg_lo jg_hi jl_lo jl_hi code\r\n"
    "# 2 names: jg jl code form (0 name, 1 code, 2 code on a box)\r\n"
    "# 3 transitions: name state (3 not a curve of this model) "
    "\"note\" \"note without accents\" \"reason\"\r\n"
    "# 4 points on no transition: none\r\n";
constexpr const char* kEmptySet = "? ? ? ?\r\n";
constexpr const char* kSetEnd = "\r\n\r\n";

// A number with `digits` significant digits (0: the shortest text that reads back to the
// same double), without locale.
void put(std::string& out, double value, int digits = 0) {
  char text[40];
  const auto r = digits > 0
                     ? std::to_chars(text, text + sizeof text, value, std::chars_format::general, digits)
                     : std::to_chars(text, text + sizeof text, value);
  out.append(text, r.ptr);
}

void put(std::string& out, long value) {
  char text[24];
  const auto r = std::to_chars(text, text + sizeof text, value);
  out.append(text, r.ptr);
}

// Cell edges carry 7 digits: a fine cell is some 0.006 decades (1.4 %) across, and two
// neighbouring rectangles write their common edge with the same text.
constexpr int kEdgeDigits = 7;

struct Rect {
  int i0, i1, j0, j1;  // columns [i0, i1), rows [j0, j1)
  int code;
};

// The cells as rectangles of one code: the runs of each row, a run merged with the run of
// the row below when it has the same columns and code.
std::vector<Rect> rectangles(const RegionMap& map) {
  std::vector<Rect> done, open, next;
  for (int j = 0; j < map.rows; ++j) {
    next.clear();
    std::size_t p = 0;
    for (int i = 0; i < map.columns;) {
      const int c = map.at(i, j);
      int e = i + 1;
      while (e < map.columns && map.at(e, j) == c) ++e;
      while (p < open.size() && open[p].i0 < i) done.push_back(open[p++]);
      if (p < open.size() && open[p].i0 == i && open[p].i1 == e && open[p].code == c) {
        Rect r = open[p++];
        r.j1 = j + 1;
        next.push_back(r);
      } else {
        next.push_back(Rect{i, e, j, j + 1, c});
      }
      i = e;
    }
    while (p < open.size()) done.push_back(open[p++]);
    open.swap(next);
  }
  done.insert(done.end(), open.begin(), open.end());
  return done;
}

double velocity(double decades) { return std::pow(10.0, decades); }

}  // namespace

std::string curve_note_text(const CurveNote& note, bool accents) {
  const std::string text = accented_note(note);
  return accents ? text : plain(text);
}

std::string region_file_text(const RegionMap& map) {
  const std::vector<Rect> rects = rectangles(map);
  const bool unified = map.model != Model::TaitelDukler1976;
  // The counts of codes -1 to 4; the unified model adds code 5.
  const int counts = unified ? kRegionCodes + 1 : kRegionCodes;
  long cells[kRegionCodes + 1] = {};
  for (const std::int8_t c : map.code) ++cells[c + 1];
  long plain_names = 0, boxed_names = 0;
  for (const RegionName& n : map.names) {
    if (!n.placed) continue;
    (n.form == NameForm::BoxedCode ? boxed_names : plain_names) += 1;
  }
  const Window& w = map.window;
  // The window's own limits at its edges, the edges between computed in decades.
  const auto x_at = [&](int i) {
    return i <= 0 ? w.jg_min : i >= map.columns ? w.jg_max : velocity(map.x_edge(i));
  };
  const auto y_at = [&](int j) {
    return j <= 0 ? w.jl_min : j >= map.rows ? w.jl_max : velocity(map.y_edge(j));
  };

  std::string out = unified ? kUnifiedHeader : kHeader;
  out.reserve(out.size() + rects.size() * 56 + 2048);
  for (const double v : {w.jg_min, w.jg_max, w.jl_min, w.jl_max}) {
    put(out, v);
    out += ' ';
  }
  for (const long v : {long{map.columns}, long{map.rows}, static_cast<long>(rects.size()),
                       plain_names, boxed_names}) {
    put(out, v);
    out += ' ';
  }
  for (int c = 0; c < counts; ++c) {
    put(out, cells[c]);
    out += c < counts - 1 ? " " : "\r\n";
  }
  out += kSetEnd;

  for (const Rect& r : rects) {
    put(out, x_at(r.i0), kEdgeDigits);
    out += ' ';
    put(out, x_at(r.i1), kEdgeDigits);
    out += ' ';
    put(out, y_at(r.j0), kEdgeDigits);
    out += ' ';
    put(out, y_at(r.j1), kEdgeDigits);
    out += ' ';
    put(out, long{r.code});
    out += "\r\n";
  }
  out += kSetEnd;

  bool any = false;
  for (int c = 0; c < kRegionCodes; ++c) {
    const RegionName& n = map.names[c];
    if (!n.placed) continue;
    any = true;
    put(out, velocity((map.x_edge(n.column) + map.x_edge(n.column + 1)) / 2), kEdgeDigits);
    out += ' ';
    put(out, velocity((map.y_edge(n.row) + map.y_edge(n.row + 1)) / 2), kEdgeDigits);
    out += ' ';
    put(out, long{c});
    out += ' ';
    put(out, static_cast<long>(n.form));
    out += "\r\n";
  }
  if (!any) out += kEmptySet;
  out += kSetEnd;

  for (const CurveNote& c : map.curves) {
    out += c.name;
    out += ' ';
    put(out, static_cast<long>(c.state));
    out += " \"" + curve_note_text(c, true) + "\" \"" + curve_note_text(c, false) + "\" \"" + c.reason + "\"\r\n";
  }
  out += kSetEnd;

  for (const NoRootRun& r : map.no_root) {
    put(out, long{r.block});
    out += ' ';
    put(out, long{r.first});
    out += ' ';
    put(out, long{r.last});
    out += "\r\n";
  }
  if (map.no_root.empty()) out += "? ? ?\r\n";
  return out;
}

}  // namespace regmap
