// The reference runs stored under tests/data/<name>/: the replies typed into the menus
// (stdin) and the bytes the program wrote for them (console, Regmap24.out, Regmap24.plp).
// scripts/regen-fixtures.sh writes them; tests/data/README.md tells what each run covers.
#pragma once

#include <string>
#include <vector>

#include "support/curve_file.h"

namespace regmap::test {

// The folder of the reference runs in the source tree, and the stub plotter (a script
// that exits 0) with which they were recorded and are replayed.
std::string reference_data_dir();
std::string reference_stub_plotter_dir();

struct ReferenceRun {
  std::string name;
  std::string replies;  // stdin
  std::string console;
  std::string curve;    // Regmap24.out
  std::string range;    // Regmap24.plp
};

// The runs, in the order of the table in the test; each folder must hold all four files.
extern const char* const kReferenceRunNames[8];

ReferenceRun load_reference_run(const std::string& name);

// The fluid menu and the map menu values after plain replies "item,value", one a line,
// each menu left by "0,0", starting from the menu defaults.
struct MenuValues {
  double fluid[6];
  double map[6];
};
MenuValues menu_values_from_replies(const std::string& replies);

// Where a point of the curve file lies on the map.
enum class PointKind { AB, B, A, BD, D, AC, C };
const char* point_kind_name(PointKind kind);

// One computed point of a run: its line in the curve file, the two velocities read back
// from it, and the friction laws of its regime line on the console.
struct WrittenPoint {
  PointKind kind = PointKind::B;
  std::size_t block = 0;  // 0 B, 1 A lower, 2 A upper, 3 D, 4 C
  std::size_t line = 0;   // index in the block, the head being 0
  std::string text;       // the point line
  double JG = 0;
  double JL = 0;
  bool gas_turbulent = true;
  bool liquid_turbulent = true;
  bool capped = false;    // its regime iteration was cut off (the laws shown are the next ones)
};

// Pairs the regime lines of the console with the point lines of the curve file. The console
// shows AB, the points of B, of both branches of A, BD, the points of D, AC and those of C;
// the curve file holds the same points with AB again at the head of both A blocks. Block
// heads that stand for a point without a value ("?") have no regime line. Any departure
// (counts or velocities that do not match) is put into `fault`.
std::vector<WrittenPoint> traced_points(const std::string& console, const CurveFile& file,
                                       std::string& fault);

}  // namespace regmap::test
