// The flow regions of a map, as data for its picture: the window cut into a grid of cells
// about one pixel of the picture each, every cell given the regime of its centre by
// classify() with the chosen model; a place inside each region for its name; and, for each
// transition of the 1976 map, whether the picture can draw its traced curve and, if not,
// why (from what trace() reports). Pure computation: nothing is read or written here;
// region_file_text() gives the text of the file of regions that the plot script reads.
//
// Like trace() and classify(), each call works on a flow model record of the calling
// thread and leaves nothing behind.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "regmap24/regmap24.h"

#pragma GCC visibility push(default)  // the interface (see regmap24.h)
namespace regmap {

// The code of a cell (and of a region): 0 SS, 1 SW, 2 I, 3 A, 4 DB, 5 B (bubble, the
// unified model only), or kNoRegime where the point has no regime (the momentum balance of
// the stratified layers has no root).
inline constexpr int kNoRegime = -1;
inline constexpr int kRegionCodes = 6;  // the codes 0 to 5
int region_code(Regime regime) noexcept;

// The grid. The window is cut into coarse_columns x coarse_rows equal cells in decades
// (log10 of the velocities), each classified at its centre. A cell whose code differs from
// one of its eight neighbours lies on a boundary: it is cut into four, each quarter
// classified at its centre, and so on while the cells are larger than one fine cell, so
// the fine grid (coarse x refine cells across) is classified only along the boundaries and
// the rest takes the code of the coarse cell around it. A region narrower than a coarse
// cell can be missed; at 100 x 80 coarse cells over the default window that is 0.05
// decades. `refine` is a power of two.
//
// The default fine grid, 800 x 640, is about the plot area of the picture (792 x 648 pixels
// in plot/Regmap24.plt), so a fine cell is about a pixel and the boundaries are smooth at
// the picture's resolution. region_map() refuses with InputError (naming the field) a count
// below 1, a refinement that is not a power of two from 1 to 64, and more than 8192 fine
// cells along either axis.
struct RegionGridSize {
  int coarse_columns = 100;
  int coarse_rows = 80;
  int refine = 8;
};

// How a region is named: by its name, by its code (SS, SW, I, A, DB, B) where the name does
// not fit, or by its code on an opaque box where even the code fits only a little over the
// region's edge. A region too small for that is not named.
enum class NameForm { Name = 0, Code = 1, BoxedCode = 2 };

struct RegionName {
  bool placed = false;
  int column = 0;  // the fine cell at the centre of the text
  int row = 0;
  NameForm form = NameForm::Name;
};

// What the picture can draw of a transition of the 1976 map.
enum class CurveState {
  Drawn = 0,          // at least one point (its triple point included) in the window
  OutsideWindow = 1,  // traced, but no point in the window
  NotDrawn = 2,       // not traced, or traced where a logarithmic map has no place (JL <= 0)
  NotOfModel = 3,     // the model of the map has no such curve (the unified model)
};

// Why a transition is not drawn, or drawn only in part (the picture's note says it in its
// own words).
enum class CurveWhy {
  None = 0,                  // drawn whole, or traced but outside the window
  TriplePointWithoutValue,   // not traced: its triple point has no value
  TriplePointNotPositive,    // not traced: JL <= 0 at AC (curve C), JG <= 0 at BD (curve D)
  NoFirstGridPoint,          // not traced: the grid has no first point
  Interrupted,               // a point had no value; the points before it stand
  PointLimit,                // stopped at the most points a curve may have
  NegativeFromTriplePoint,   // JL < 0 from its triple point on: stopped at the first point
  OnlyNegative,              // its points lie only at JL < 0
  TriplePointOutsideWindow,  // not traced, its triple point lying outside the window,
                             // though the classified cells show its boundary inside it
};

struct CurveNote {
  char name = 'A';  // A, B, C or D
  CurveState state = CurveState::Drawn;
  CurveWhy why = CurveWhy::None;
  std::string reason;  // trace()'s reason (English), "" when the curve left the window
};

// A run of points of a traced curve that are on no transition (MapPoint::no_root), as
// lines of the program's curve file Regmap24.out: the block (0 B, 1 A lower, 2 A upper,
// 3 D, 4 C) and its lines first to last, line 0 the block's triple point, line k the
// curve's point k - 1.
struct NoRootRun {
  int block = 0;
  int first = 0;
  int last = 0;
};

struct RegionMap {
  Model model = Model::TaitelDukler1976;  // the model that classified the cells
  Window window;  // the window as given
  int columns = 0;  // fine cells across JG and JL
  int rows = 0;
  // Code of fine cell (column i, row j) at code[j * columns + i]; row 0 at the lowest JL,
  // column 0 at the lowest JG.
  std::vector<std::int8_t> code;
  long classified = 0;  // the points classified to fill the grid
  RegionName names[kRegionCodes];  // indexed by code
  CurveNote curves[4];  // A, B, C, D
  std::vector<NoRootRun> no_root;  // the 1976 map's points on no transition, block by block

  int at(int column, int row) const { return code[static_cast<std::size_t>(row) * columns + column]; }
  // The cell edges in decades: column i spans [x_edge(i), x_edge(i + 1)].
  double x_edge(int column) const;
  double y_edge(int row) const;
};

// Places the name of every region present in `map.code` (its grid filled), for names of
// the sizes of the picture's (the 12-point names of plot/Regmap24.plt, a fine cell taken as
// a pixel): the cell nearest the region's centre of mass around which a rectangle of the
// region's own cells holds the text with a margin, tried with 3, 2, 1.5 and 1 times the name's size, then
// the code with 1 (NameForm::Code) and 0.7 (NameForm::BoxedCode) times its size. Ties go
// to the lowest row, then the lowest column.
void place_names(RegionMap& map);

// The whole region map of the case for `model`: classifies the grid of `window` for
// `fluids`, places the names, and, for the 1976 model, says what the picture can draw of
// each curve from trace(fluids, window) (for the unified model every curve is
// CurveState::NotOfModel). Refused fluids or window throw InputError, as trace() and
// Classifier do; std::bad_alloc when memory runs out.
RegionMap region_map(const Fluids& fluids, const Window& window,
                     Model model = Model::TaitelDukler1976, const RegionGridSize& size = {});

// The text of the file of regions (Regmap24.reg) that plot/Regmap24.plt reads for `map`:
// text that gnuplot reads as it stands, lines ended by CR LF, '#' lines for the reader.
// Five data sets (gnuplot's `index`), separated by two empty lines:
//
//   index 0  one line: jg_min jg_max jl_min jl_max (the window, m/s), columns rows (of
//            the grid of fine cells), rectangles (the lines of set 1), plain_names
//            boxed_names (the names of set 2 without and with a box), then the number of
//            fine cells of each code: none SS SW I A DB, and for the unified model B
//   index 1  the regions: jg_lo jg_hi jl_lo jl_hi code, a rectangle of cells of one code
//            a line; together they cover the window once, without gaps or overlaps
//   index 2  the names of the regions: jg jl code form, at the centre of the text; form 0
//            the name, 1 the code, 2 the code on an opaque box; a region without room for
//            its code has no line; "? ? ? ?" (read as missing) when no region is named,
//            so that set 3 keeps its index
//   index 3  the transitions A, B, C, D, one line each: name state "note" "note without
//            accents" "reason"; state 0 drawn, 1 traced but with no point in the window,
//            2 not drawn, 3 not a curve of the model; the note (French, '|' where it may
//            break) says why the curve is not drawn or drawn only in part, the reason is
//            trace()'s (English); both "" for a curve that ended by leaving the window
//   index 4  the points of the curves that are on no transition, which the picture leaves
//            out: block first last, one NoRootRun a line; "? ? ?" when there is none
//
// The file of a 1976 map is that of the interactive program, byte for byte.
std::string region_file_text(const RegionMap& map);

}  // namespace regmap
#pragma GCC visibility pop
