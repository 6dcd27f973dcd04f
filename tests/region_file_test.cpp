// Regmap24.reg: its text read back as gnuplot reads it (the rectangles cover every cell once
// with its code), and its place in a run: written after the curve and range files, and a
// failure to write it only a warning.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "driver/region_file.h"
#include "regmap24/region_map.h"
#include "support/test_support.h"

namespace regmap::test {
namespace {

namespace fs = std::filesystem;

const char* const kDefaultRange =
    " set xrange[ 5.000E-03: 5.000E+02]\r\n set yrange[ 5.000E-03: 5.000E+01]\r\n";

// The data sets of the text: lines without '#' lines, split at two empty lines.
std::vector<std::vector<std::string>> data_sets(const std::string& text) {
  std::vector<std::vector<std::string>> sets(1);
  int empty = 0;
  for (const std::string& line : split_crlf(text)) {
    if (line.empty()) {
      if (++empty == 2) sets.emplace_back();
      continue;
    }
    empty = 0;
    if (line[0] != '#') sets.back().push_back(line);
  }
  if (!sets.empty() && sets.back().empty()) sets.pop_back();
  return sets;
}

std::vector<double> numbers(const std::string& line) {
  std::istringstream in(line);
  std::vector<double> v;
  for (double x; in >> x;) v.push_back(x);
  return v;
}

// A small grid of the default case (160 x 128 cells), refined twice.
const RegionGridSize kSmall{40, 32, 4};

TEST(RegionFileText, RectanglesCoverEveryCellOnceWithItsCode) {
  for (const double slope : {0.0, -5.0}) {
    Fluids f;
    f.inclination_deg = slope;
    const RegionMap map = region_map(f, Window{}, Model::TaitelDukler1976, kSmall);
    const std::string text = region_file_text(map);
    EXPECT_EQ(text.find('\n'), text.find("\r\n") + 1) << "CR LF line ends";
    const auto sets = data_sets(text);
    ASSERT_EQ(sets.size(), 5u) << slope;
    ASSERT_EQ(sets[0].size(), 1u);
    const std::vector<double> head = numbers(sets[0][0]);
    ASSERT_EQ(head.size(), 15u);
    EXPECT_EQ(head[0], 0.005);
    EXPECT_EQ(head[1], 500);
    EXPECT_EQ(head[2], 0.005);
    EXPECT_EQ(head[3], 50);
    EXPECT_EQ(head[4], map.columns);
    EXPECT_EQ(head[5], map.rows);
    EXPECT_EQ(head[6], static_cast<double>(sets[1].size()));

    // Each rectangle back to cells: its edges in cells of the window, whole numbers to
    // the 7 digits written.
    const double x0 = std::log10(0.005), y0 = std::log10(0.005);
    const double dx = (std::log10(500.0) - x0) / map.columns, dy = (std::log10(50.0) - y0) / map.rows;
    const auto cell = [](double v) {
      const double r = std::round(v);
      EXPECT_NEAR(v, r, 1e-4);
      return static_cast<int>(r);
    };
    std::vector<int> covered(map.code.size(), 0);
    long cells[6] = {};
    for (const std::string& line : sets[1]) {
      const std::vector<double> r = numbers(line);
      ASSERT_EQ(r.size(), 5u) << line;
      const int i0 = cell((std::log10(r[0]) - x0) / dx), i1 = cell((std::log10(r[1]) - x0) / dx);
      const int j0 = cell((std::log10(r[2]) - y0) / dy), j1 = cell((std::log10(r[3]) - y0) / dy);
      ASSERT_TRUE(0 <= i0 && i0 < i1 && i1 <= map.columns && 0 <= j0 && j0 < j1 && j1 <= map.rows)
          << line;
      for (int j = j0; j < j1; ++j) {
        for (int i = i0; i < i1; ++i) {
          ++covered[static_cast<std::size_t>(j) * map.columns + i];
          EXPECT_EQ(map.at(i, j), static_cast<int>(r[4])) << line << ": cell " << i << ", " << j;
        }
      }
      cells[static_cast<int>(r[4]) + 1] += static_cast<long>(i1 - i0) * (j1 - j0);
    }
    for (std::size_t k = 0; k < covered.size(); ++k) {
      ASSERT_EQ(covered[k], 1) << "cell " << k % map.columns << ", " << k / map.columns;
    }
    for (int c = 0; c < 6; ++c) EXPECT_EQ(head[9 + c], cells[c]) << "code " << c - 1;
    // Fewer rectangles than rows of runs: runs of one code are merged across rows.
    EXPECT_LT(sets[1].size(), static_cast<std::size_t>(map.rows) * 3);

    // The names: at the centre of their cell, with their code and form.
    long plain = 0, boxed = 0;
    for (int c = 0; c < 5; ++c) {
      const RegionName& n = map.names[c];
      if (!n.placed) continue;
      (n.form == NameForm::BoxedCode ? boxed : plain) += 1;
      bool found = false;
      for (const std::string& line : sets[2]) {
        const std::vector<double> v = numbers(line);
        if (v.size() != 4 || v[2] != c) continue;
        found = true;
        EXPECT_NEAR((std::log10(v[0]) - x0) / dx, n.column + 0.5, 1e-4) << line;
        EXPECT_NEAR((std::log10(v[1]) - y0) / dy, n.row + 0.5, 1e-4) << line;
        EXPECT_EQ(v[3], static_cast<int>(n.form)) << line;
      }
      EXPECT_TRUE(found) << "no name line for code " << c;
    }
    EXPECT_EQ(head[7], plain);
    EXPECT_EQ(head[8], boxed);
    EXPECT_EQ(static_cast<long>(sets[2].size()), plain + boxed);
  }
}

TEST(RegionFileText, TransitionsAndAnEmptySetOfNames) {
  Fluids f;
  f.inclination_deg = -5;
  RegionMap map = region_map(f, Window{}, Model::TaitelDukler1976, kSmall);
  for (RegionName& n : map.names) n.placed = false;
  const auto sets = data_sets(region_file_text(map));
  ASSERT_EQ(sets.size(), 5u);
  EXPECT_EQ(sets[2], std::vector<std::string>{"? ? ? ?"});
  const std::vector<std::string> transitions = {
      "A 2 \"JL < 0 dès AB, arrêtée|au premier point\" \"JL < 0 des AB, arretee|au premier "
      "point\" \"\"",
      "B 2 \"JL < 0 dès AB, arrêtée|au premier point\" \"JL < 0 des AB, arretee|au premier "
      "point\" \"\"",
      "C 2 \"non tracée : JL ≤ 0 en AC\" \"non tracee : JL <= 0 en AC\" \"JL of triple point "
      "AC is negative or zero (liquid flowing back)\"",
      "D 0 \"\" \"\" \"\""};
  EXPECT_EQ(sets[3], transitions);
}

// The points of the traced curves that are on no transition (MapPoint::no_root: the point
// stands at an end of the angle interval) are listed for the picture as runs of lines of
// Regmap24.out: "block first last", line 0 the block's triple point. In the wide window of
// the reference run (JG to 5000 m/s, JL from 1e-12 m/s) the upper branch of A has such a
// run from JG = 190 m/s on, which the picture would otherwise join to the curve, from JL =
// 6e-9 back up to 2.4e-6 m/s; the default map has none.
TEST(RegionFileText, PointsOnNoTransitionAsLinesOfTheCurveFile) {
  Window wide;
  wide.jg_max = 5000;
  wide.jl_min = 1e-12;
  const Map m = trace(Fluids{}, wide);
  const RegionMap map = region_map(Fluids{}, wide, Model::TaitelDukler1976, kSmall);
  const auto sets = data_sets(region_file_text(map));
  ASSERT_EQ(sets.size(), 5u);
  // The blocks of the program's curve file for this window, line by line.
  const auto blocks = data_sets(read_file(REGMAP24_SOURCE_DIR "/tests/data/wide_window_A_without_root/Regmap24.out"));
  ASSERT_EQ(blocks.size(), 5u);
  const TriplePoint* heads[5] = {&m.AB, &m.AB, &m.AB, &m.BD, &m.AC};
  const Curve* curves[5] = {&m.B, &m.A_lower, &m.A_upper, &m.D, &m.C};
  std::vector<std::vector<bool>> expected(5), listed(5);
  int flagged = 0;
  for (int b = 0; b < 5; ++b) {
    ASSERT_EQ(blocks[b].size(), curves[b]->points.size() + 1) << "block " << b;
    expected[b].push_back(heads[b]->has_value && heads[b]->point.no_root);
    for (const MapPoint& p : curves[b]->points) expected[b].push_back(p.no_root);
    for (const bool f : expected[b]) flagged += f;
    listed[b].assign(expected[b].size(), false);
  }
  ASSERT_GT(flagged, 10);
  for (const std::string& line : sets[4]) {
    const std::vector<double> v = numbers(line);
    ASSERT_EQ(v.size(), 3u) << line;
    const int b = static_cast<int>(v[0]), first = static_cast<int>(v[1]), last = static_cast<int>(v[2]);
    ASSERT_TRUE(0 <= b && b < 5 && 0 <= first && first <= last &&
                last < static_cast<int>(expected[b].size())) << line;
    for (int k = first; k <= last; ++k) {
      EXPECT_FALSE(listed[b][k]) << line << ": listed twice";
      listed[b][k] = true;
    }
  }
  EXPECT_EQ(listed, expected);
  // The jl of the points listed in block 2 (the upper branch of A) reach down to 6e-9 m/s.
  double lowest = 1;
  for (std::size_t k = 0; k < blocks[2].size(); ++k) {
    if (listed[2][k]) lowest = std::min(lowest, numbers(blocks[2][k])[1]);
  }
  EXPECT_LT(lowest, 1e-8);

  const auto plain = data_sets(region_file_text(region_map(Fluids{}, Window{}, Model::TaitelDukler1976, kSmall)));
  ASSERT_EQ(plain.size(), 5u);
  EXPECT_EQ(plain[4], std::vector<std::string>{"? ? ?"});
}

// ------------------------------------------------------------------ in a run

// The run of the default menus writes the file of the default region map.
TEST(RegionFileRun, HoldsTheRegionsOfTheRun) {
  ScratchDir dir;
  const InProcessRun r = run_in_process(kDefaultReplies);
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(r.errors, "");
  EXPECT_EQ(read_file(kRegionFileName), region_file_text(region_map(Fluids{}, Window{})));
}

// A run stopped in a menu, or ended by a curve or range file that cannot be written, leaves
// an earlier region file as it was: the file comes after the other two are complete.
TEST(RegionFileRun, WrittenOnlyAfterTheCurveAndRangeFiles) {
  const std::string old = "# an earlier run\r\n";
  for (const char* input : {"-1,0\n", "0,0\n-1,0\n", ""}) {
    ScratchDir dir;
    write_file(kRegionFileName, old);
    const InProcessRun r = run_in_process(input);
    EXPECT_EQ(r.status, 0) << input;
    EXPECT_EQ(read_file(kRegionFileName), old) << input;
  }
  for (const char* full : {"Regmap24.out", "Regmap24.plp"}) {
    ScratchDir dir;
    write_file(kRegionFileName, old);
    fs::create_symlink("/dev/full", full);
    const InProcessRun r = run_in_process(kDefaultReplies);
    EXPECT_EQ(r.status, 1) << full;
    EXPECT_EQ(read_file(kRegionFileName), old) << full;
  }
}

// A region file that cannot be written: a warning on the error stream, and the status, the
// console and the other files as in a run without the failure.
TEST(RegionFileProcess, AFailureIsAWarningAndTheRunGoesOnAsWithoutIt) {
  ScratchDir dir;
  fs::create_directory("bin");
  write_file("bin/wgnuplot.exe", "#!/bin/sh\n: > started\nexit 0\n");
  fs::permissions("bin/wgnuplot.exe", fs::perms::owner_all);
  fs::create_directory("clean");
  const ProcessRun clean = run_process(dir.path() + "/clean", kDefaultReplies, dir.path() + "/bin");
  ASSERT_EQ(clean.status, 0);
  ASSERT_EQ(clean.err, "");
  struct Case {
    const char* what;
    void (*arrange)();
    const char* warning;
  };
  const Case cases[] = {
      {"directory in the way", [] { fs::create_directory(kRegionFileName); },
       "Regmap24: warning: cannot open file Regmap24.reg: Is a directory"},
      {"disk full", [] { fs::create_symlink("/dev/full", kRegionFileName); },
       "Regmap24: warning: cannot write file Regmap24.reg: No space left on device"},
  };
  for (const Case& c : cases) {
    const std::string work = dir.path() + "/" + c.what;
    fs::create_directory(work);
    fs::current_path(work);
    c.arrange();
    const ProcessRun r = run_process(work, kDefaultReplies, dir.path() + "/bin");
    EXPECT_EQ(r.status, 0) << c.what;
    EXPECT_EQ(r.err, std::string(c.warning) +
                         " (the map is still traced and written; its picture has no regions)\n")
        << c.what;
    EXPECT_EQ(r.out, clean.out) << c.what;
    for (const char* name : {"Regmap24.out", "Regmap24.plp", "Regmap24.cas"}) {
      EXPECT_EQ(read_file(work + "/" + name), read_file(dir.path() + "/clean/" + name))
          << c.what << ": " << name;
    }
    EXPECT_EQ(read_file(work + "/Regmap24.plp"), kDefaultRange);
    EXPECT_TRUE(file_exists(work + "/started")) << c.what << ": the plotter still runs";
    fs::current_path(dir.path());
  }
}

}  // namespace
}  // namespace regmap::test
