// regmap24-classify --png as a process: a PNG of the map of either model, drawn by the plot
// script from files that the command writes into a temporary directory of its own; the
// regions of those files against the library's classification; the points of --points;
// and the failures (a path that cannot be written, gnuplot missing or failing, options of
// the wrong mode), each with a message, its status and no picture.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "regmap24/region_map.h"
#include "regmap24/regmap24.h"
#include "regmap24/run_files.h"
#include "support/test_support.h"

extern char** environ;

namespace regmap {
namespace {

namespace fs = std::filesystem;
using test::read_file;
using test::ScratchDir;
using test::write_file;

struct CommandRun {
  int status = -1;
  std::string out, err;
};

// The directory of gnuplot, or "" when it is not installed.
std::string gnuplot_dir() {
  std::string dir;
  if (FILE* p = ::popen("command -v gnuplot", "r")) {
    char line[4096] = {};
    if (std::fgets(line, sizeof line, p) != nullptr) {
      dir = fs::path(std::string(line, std::strcspn(line, "\n"))).parent_path().string();
    }
    ::pclose(p);
  }
  return dir;
}

class MapPicture : public testing::Test {
 protected:
  void SetUp() override {
    tmp_ = dir_.path() + "/tmp";
    fs::create_directory(tmp_);
    real_gnuplot_ = gnuplot_dir();
  }

  // Runs regmap24-classify with `args` in the scratch directory, PATH set to `path`, TMPDIR
  // to a directory of its own, and the plot script's report on.
  CommandRun run(const std::vector<std::string>& args, const std::string& path) {
    std::vector<std::string> all{REGMAP24_CLASSIFY_EXE};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env_text = {"PATH=" + path, "TMPDIR=" + tmp_, "REGMAP24_PLOT_REPORT=1",
                                         "HOME=" + dir_.path()};
    std::vector<char*> env;
    for (std::string& e : env_text) env.push_back(e.data());
    env.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, ".out", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, ".err", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    CommandRun r;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return r;
    int raw = 0;
    waitpid(pid, &raw, 0);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    r.out = read_file(".out");
    r.err = read_file(".err");
    fs::remove(".out");
    fs::remove(".err");
    return r;
  }

  // A PATH whose gnuplot is the real one behind a wrapper that first copies the files it is
  // given to draw into `capture_` (and then runs with status `status` when not 0).
  std::string capturing_path(int status = 0) {
    const std::string bin = dir_.path() + "/capture-bin";
    fs::create_directories(bin);
    fs::create_directories(capture_);
    const std::string body = "#!/bin/sh\ncp Regmap24.* '" + capture_ + "/'\n" +
                             (status != 0 ? "exit " + std::to_string(status) + "\n"
                                          : "exec '" + real_gnuplot_ + "/gnuplot' \"$@\"\n");
    write_file(bin + "/gnuplot", body);
    fs::permissions(bin + "/gnuplot", fs::perms::owner_all);
    return bin + ":/usr/bin:/bin";
  }

  std::string system_path() const { return real_gnuplot_ + ":/usr/bin:/bin"; }

  bool temporary_left() const { return !fs::is_empty(tmp_); }

  ScratchDir dir_;
  std::string tmp_;
  std::string real_gnuplot_;
  std::string capture_ = dir_.path() + "/captured";
};

#define REQUIRE_GNUPLOT()                                                              \
  if (real_gnuplot_.empty()) {                                                         \
    GTEST_SKIP() << "gnuplot is not installed (apt-get install gnuplot-nox)";          \
  }

// The picture: a PNG of the script's size (1200 x 800) with real content.
void expect_png(const std::string& path) {
  const std::string png = read_file(path);
  ASSERT_GT(png.size(), 20000u) << path;
  EXPECT_EQ(png.compare(0, 8, "\x89PNG\r\n\x1a\n", 8), 0) << path;
  const auto be32 = [&](std::size_t at) {
    return (static_cast<unsigned>(static_cast<unsigned char>(png[at])) << 24) |
           (static_cast<unsigned>(static_cast<unsigned char>(png[at + 1])) << 16) |
           (static_cast<unsigned>(static_cast<unsigned char>(png[at + 2])) << 8) |
           static_cast<unsigned>(static_cast<unsigned char>(png[at + 3]));
  };
  EXPECT_EQ(png.compare(12, 4, "IHDR"), 0);
  EXPECT_EQ(be32(16), 1200u);
  EXPECT_EQ(be32(20), 800u);
}

std::string line_starting(const std::string& text, const std::string& prefix) {
  std::istringstream s(text);
  for (std::string line; std::getline(s, line);) {
    if (line.rfind(prefix, 0) == 0) return line;
  }
  return "";
}

// The data sets of a region file (gnuplot's index), each a list of its lines without '#'
// lines and without the CR LF.
std::vector<std::vector<std::string>> data_sets(const std::string& text) {
  std::vector<std::vector<std::string>> sets(1);
  int empty = 0;
  for (const std::string& line : test::split_crlf(text)) {
    if (line.empty()) {
      if (++empty == 2 && !sets.back().empty()) sets.emplace_back();
      continue;
    }
    empty = 0;
    if (line[0] != '#') sets.back().push_back(line);
  }
  if (sets.back().empty()) sets.pop_back();
  return sets;
}

std::vector<double> numbers(const std::string& line) {
  std::istringstream s(line);
  std::vector<double> v;
  for (double x; s >> x;) v.push_back(x);
  return v;
}

// The fine grid of a region file, rebuilt from its rectangles.
struct Grid {
  double x0, x1, y0, y1;
  int columns, rows;
  std::vector<int> code;
  int at(int i, int j) const { return code[static_cast<std::size_t>(j) * columns + i]; }
};

Grid grid_of(const std::string& reg) {
  const auto sets = data_sets(reg);
  Grid g{};
  if (sets.size() != 5) {
    ADD_FAILURE() << "the region file has " << sets.size() << " data sets";
    return g;
  }
  const std::vector<double> head = numbers(sets[0][0]);
  g.x0 = std::log10(head[0]);
  g.x1 = std::log10(head[1]);
  g.y0 = std::log10(head[2]);
  g.y1 = std::log10(head[3]);
  g.columns = static_cast<int>(head[4]);
  g.rows = static_cast<int>(head[5]);
  g.code.assign(static_cast<std::size_t>(g.columns) * g.rows, -99);
  const double dx = (g.x1 - g.x0) / g.columns, dy = (g.y1 - g.y0) / g.rows;
  for (const std::string& line : sets[1]) {
    const std::vector<double> r = numbers(line);
    const int i0 = static_cast<int>(std::lround((std::log10(r[0]) - g.x0) / dx));
    const int i1 = static_cast<int>(std::lround((std::log10(r[1]) - g.x0) / dx));
    const int j0 = static_cast<int>(std::lround((std::log10(r[2]) - g.y0) / dy));
    const int j1 = static_cast<int>(std::lround((std::log10(r[3]) - g.y0) / dy));
    for (int j = j0; j < j1; ++j) {
      for (int i = i0; i < i1; ++i) g.code[static_cast<std::size_t>(j) * g.columns + i] = static_cast<int>(r[4]);
    }
  }
  return g;
}

// Every tenth fine cell each way of the drawn file against classify() at the cell's centre
// with the model of the picture: equal, or (a cell of a refined boundary whose centre was
// not classified itself) the classified code lies within 8 cells. A wrong model, a grid
// shifted or scaled, or a code that stands for another regime fails.
void expect_regions_match_classification(const Grid& g, const Fluids& fluids, Model model) {
  ASSERT_EQ(g.columns, 800);
  ASSERT_EQ(g.rows, 640);
  const double dx = (g.x1 - g.x0) / g.columns, dy = (g.y1 - g.y0) / g.rows;
  int checked = 0, near_boundary = 0;
  for (int j = 5; j < g.rows; j += 10) {
    for (int i = 5; i < g.columns; i += 10) {
      const Classification c = classify(fluids, model, std::pow(10.0, g.x0 + (i + 0.5) * dx),
                                        std::pow(10.0, g.y0 + (j + 0.5) * dy));
      const int expected = c.status == ClassificationStatus::Ok ? region_code(c.regime) : kNoRegime;
      ++checked;
      if (g.at(i, j) == expected) continue;
      bool found = false;
      for (int b = std::max(0, j - 8); b <= std::min(g.rows - 1, j + 8) && !found; ++b) {
        for (int a = std::max(0, i - 8); a <= std::min(g.columns - 1, i + 8); ++a) {
          if (g.at(a, b) == expected) found = true;
        }
      }
      EXPECT_TRUE(found) << "cell " << i << ", " << j << ": file " << g.at(i, j) << ", classify "
                         << expected;
      ++near_boundary;
    }
  }
  EXPECT_EQ(checked, 80 * 64);
  EXPECT_LT(near_boundary, checked / 100) << "cells that differ from their classification";
}

struct PictureCase {
  const char* name;
  std::vector<std::string> args;
  Fluids fluids;
  Model model;
};

Fluids inclined(double deg, double diameter_m = 0.05, double sigma = 0.072) {
  Fluids f;
  f.inclination_deg = deg;
  f.diameter_m = diameter_m;
  f.surface_tension = sigma;
  return f;
}

const PictureCase kCases[] = {
    {"td1976_horizontal", {}, Fluids{}, Model::TaitelDukler1976},
    {"td1976_10deg_down", {"--inclination", "10"}, inclined(10), Model::TaitelDukler1976},
    // Vertical upward in a 100 mm pipe: the four regions of the unified model there, bubble
    // flow among them.
    {"barnea1987_vertical_up_100mm",
     {"--model", "barnea1987", "--inclination", "-90", "--diameter", "0.1"},
     inclined(-90, 0.1),
     Model::Barnea1987},
    {"barnea1987_10deg_down_sigma",
     {"--model", "barnea1987", "--inclination", "10", "--surface-tension", "0.03"},
     inclined(10, 0.05, 0.03),
     Model::Barnea1987},
};

// The files that the script drew from (captured by a wrapper around gnuplot) hold the
// regions of the model, the window and the case; the PNG is complete; the temporary
// directory is gone.
TEST_F(MapPicture, DrawsTheRegionsOfTheModelFromFilesOfItsOwn) {
  REQUIRE_GNUPLOT();
  for (const PictureCase& c : kCases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(capture_);
    std::vector<std::string> args = {"--grid", "--png", "map.png"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const CommandRun r = run(args, capturing_path());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    expect_png("map.png");
    EXPECT_FALSE(temporary_left());

    const std::string reg = read_file(capture_ + "/Regmap24.reg");
    expect_regions_match_classification(grid_of(reg), c.fluids, c.model);
    // The file is the library's for the model (the picture of the interactive program draws
    // the same bytes for the 1976 model).
    EXPECT_EQ(reg, region_file_text(region_map(c.fluids, Window{}, c.model)));
    EXPECT_EQ(read_file(capture_ + "/Regmap24.plp"), " set xrange[0.005:500]\r\n set yrange[0.005:50]\r\n");
    const std::string cas = read_file(capture_ + "/Regmap24.cas");
    EXPECT_NE(cas.find(c.model == Model::TaitelDukler1976 ? "cas_model = \"td1976\"\r\n"
                                                          : "cas_model = \"barnea1987\"\r\n"),
              std::string::npos)
        << cas;
    // The 1976 model has its traced curves, five blocks; the unified model none.
    if (c.model == Model::TaitelDukler1976) {
      // The curve file of the interactive program, from the library's one writer of it.
      const std::string out = read_file(capture_ + "/Regmap24.out");
      const auto blocks = data_sets(out);
      ASSERT_EQ(blocks.size(), 5u);
      const Map m = trace(c.fluids, Window{});
      EXPECT_EQ(blocks[0].size(), 1 + m.B.points.size());
      EXPECT_EQ(blocks[3].size(), 1 + m.D.points.size());
      EXPECT_EQ(out, curve_file_text(m));
      EXPECT_EQ(line_starting(r.err, "Regmap24.plt: title: "),
                "Regmap24.plt: title: Carte d'écoulement de Taitel et Dukler");
      EXPECT_EQ(line_starting(r.err, "Regmap24.plt: subtitle: ").rfind("Regmap24.plt: subtitle: Taitel-Dukler 1976 ;  gaz", 0), 0u);
    } else {
      EXPECT_FALSE(fs::exists(capture_ + "/Regmap24.out"));
      EXPECT_EQ(line_starting(r.err, "Regmap24.plt: title: "),
                "Regmap24.plt: title: Carte d'écoulement, modèle unifié (Barnea 1987)");
      char sigma[64];
      std::snprintf(sigma, sizeof sigma, "Regmap24.plt: subtitle: Barnea 1987, σ %g N/m ;  gaz", c.fluids.surface_tension);
      EXPECT_EQ(line_starting(r.err, "Regmap24.plt: subtitle: ").rfind(sigma, 0), 0u) << r.err;
      // No transition in the key, and the regions of the model are all drawn and named.
      EXPECT_EQ(line_starting(r.err, "Regmap24.plt: not drawn: "), "Regmap24.plt: not drawn: ");
      const Grid g = grid_of(reg);
      int present = 0;
      for (int code = 0; code < kRegionCodes; ++code) present += std::find(g.code.begin(), g.code.end(), code) != g.code.end();
      EXPECT_EQ(line_starting(r.err, "Regmap24.plt: regions: ").rfind("Regmap24.plt: regions: " + std::to_string(present) + " drawn from 800 x 640 cells, " + std::to_string(present) + " named", 0), 0u) << r.err;
    }
  }
}

// Operating points of --points are marked as the script marks Regmap24.pts: the command's
// own CSV with a sign per regime, and plain jg,jl rows alike.
TEST_F(MapPicture, MarksTheOperatingPointsOfACsv) {
  REQUIRE_GNUPLOT();
  write_file("points.csv",
             "jg,jl,regime,hl_over_d,X,Y,F,K,T,gas_law,liquid_law\n"
             "0.1,0.01,SS,0.2,1,0,0.1,0.1,0.1,L,L\n"
             "30,0.1,A,0.05,1,0,2,2,2,T,T\n"
             "1000,1,A,0.05,1,0,2,2,2,T,T\n");
  CommandRun r = run({"--grid", "--png", "map.png", "--points", "points.csv"}, system_path());
  ASSERT_EQ(r.status, 0) << r.err;
  expect_png("map.png");
  EXPECT_EQ(line_starting(r.err, "Regmap24.plt: points: "),
            "Regmap24.plt: points: 3 read, 2 in the window (NONE 0, SS 1, SW 0, I 0, A 1, DB 0)");
  // Few points: each named beside its mark by its row number.
  EXPECT_EQ(line_starting(r.err, "Regmap24.plt: point names: "), "Regmap24.plt: point names: 1 2 3");
  write_file("plain.csv", "jg,jl\n0.1,0.01\n1,1\n");
  r = run({"--grid", "--png", "map.png", "--points", "plain.csv"}, system_path());
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(line_starting(r.err, "Regmap24.plt: points: "), "Regmap24.plt: points: 2 read, 2 in the window");
  EXPECT_EQ(line_starting(r.err, "Regmap24.plt: point names: "), "Regmap24.plt: point names: 1 2");
}

// The points are named by the user's ID column where the command's CSV repeats one (the
// first column that is neither the command's nor one of fluids), after the margins' and
// the fluids' columns too; more than 30 points in the window are not named.
TEST_F(MapPicture, NamesThePointsByTheirIdColumn) {
  REQUIRE_GNUPLOT();
  write_file("wells.csv", "# wells of the field\nDiameter (mm),Well,jg,jl,Comment\n50,W-1,0.1,0.01,first\n"
                         "50,W 2,5,0.05,\n50,P8,1,1,x\n");
  CommandRun r = run({"--margins", "wells.csv"}, system_path());
  ASSERT_EQ(r.status, 0) << r.err;
  write_file("classified.csv", r.out);
  r = run({"--grid", "--png", "map.png", "--points", "classified.csv"}, system_path());
  ASSERT_EQ(r.status, 0) << r.err;
  expect_png("map.png");
  EXPECT_EQ(line_starting(r.err, "Regmap24.plt: point names: "), "Regmap24.plt: point names: W-1 W 2 P8");
  std::string many = "jg,jl,Point\n";
  for (int k = 0; k < 31; ++k) many += std::to_string(0.1 + 0.1 * k) + ",0.1,P" + std::to_string(k) + "\n";
  write_file("many.csv", many);
  r = run({"--grid", "--png", "map.png", "--points", "many.csv"}, system_path());
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(line_starting(r.err, "Regmap24.plt: point names: "), "");
}

// In a directory holding a plot script and case and range files of someone else's, each
// with a shell command in it, --png draws from the script that came with the program and
// nothing of those files runs; --plot-script names another script, which then runs.
TEST_F(MapPicture, ScriptAndFilesOfTheWorkingDirectoryAreNeverRun) {
  REQUIRE_GNUPLOT();
  const std::string here = dir_.path();
  const auto touch = [&](const char* name) { return "system(\"touch '" + here + "/" + name + "'\")\n"; };
  write_file("Regmap24.plt", touch("ran_plt") +
                                 "set terminal png size 1200, 800\nset output 'Regmap24.png'\nplot x\n");
  write_file("Regmap24.cas", "cas_rho_G = 1.2\n" + touch("ran_cas"));
  write_file("Regmap24.plp", " set xrange[0.005:500]\n" + touch("ran_plp"));
  CommandRun r = run({"--grid", "--png", "out.png"}, system_path());
  ASSERT_EQ(r.status, 0) << r.err;
  expect_png("out.png");
  // The shipped script's report: the map of the default case, with its regions.
  EXPECT_EQ(line_starting(r.err, "Regmap24.plt: title: "),
            "Regmap24.plt: title: Carte d'écoulement de Taitel et Dukler");
  EXPECT_EQ(line_starting(r.err, "Regmap24.plt: regions: ").rfind("Regmap24.plt: regions: 5 drawn", 0), 0u) << r.err;
  for (const char* ran : {"ran_plt", "ran_cas", "ran_plp"}) EXPECT_FALSE(fs::exists(ran)) << ran;

  // Named on the command line, a script is run (here the one of the working directory).
  r = run({"--grid", "--png", "out.png", "--plot-script", "Regmap24.plt"}, system_path());
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(fs::exists("ran_plt"));
  EXPECT_EQ(line_starting(r.err, "Regmap24.plt: title: "), "");
  const struct {
    std::vector<std::string> args;
    const char* message;
  } refused[] = {
      {{"--grid", "--png", "out.png", "--plot-script", "missing.plt"},
       "regmap24-classify: --plot-script missing.plt: not a readable file\n"},
      {{"--grid", "--png", "out.png", "--plot-script", "."},
       "regmap24-classify: --plot-script .: not a readable file\n"},
      {{"--grid", "--plot-script", "Regmap24.plt"},
       "regmap24-classify: --plot-script draws the picture of --png\n"},
  };
  for (const auto& c : refused) {
    r = run(c.args, system_path());
    EXPECT_EQ(r.status, 2) << c.message;
    EXPECT_EQ(r.err, c.message);
  }
}

// Points classified for other fluids or another slope (the per-row columns of the command's
// CSV) do not belong on the map: they are left out of the picture, and standard error and
// the picture's key say how many (the first of them named with its line and field).
TEST_F(MapPicture, PointsOfOtherFluidsOrSlopeAreLeftOutAndCounted) {
  REQUIRE_GNUPLOT();
  write_file("points.csv",
             "jg,jl,regime,hl_over_d,X,Y,F,K,T,gas_law,liquid_law,inclination,diameter\n"
             "0.1,0.01,I,0.9,2,-7000,0.005,0.1,0.004,L,L,-1,0.05\n"
             "1,0.1,SS,0.2,2.8,780,0.05,3.5,0.02,T,T,2,0.05\n"
             // 1 % off the map's diameter is another pipe.
             "10,0.1,A,0.1,1,100,2,2,2,T,T,2,0.0505\n"
             "20,0.1,A,0.1,1,100,2,2,2,T,T,2,0.05\n");
  CommandRun r = run({"--grid", "--png", "map.png", "--inclination", "2", "--points", "points.csv"}, system_path());
  ASSERT_EQ(r.status, 0) << r.err;
  expect_png("map.png");
  EXPECT_EQ(line_starting(r.err, "regmap24-classify: "),
            "regmap24-classify: --points points.csv: 2 points of other fluids or slope than the map's "
            "left out (line 2: inclination -1, the map's 2)");
  EXPECT_EQ(line_starting(r.err, "Regmap24.plt: points: "),
            "Regmap24.plt: points: 2 read, 2 in the window (NONE 0, SS 1, SW 0, I 0, A 1, DB 0); "
            "2 of other fluids or slope left out");
  // The picture names the points by their rows: a row left out keeps its place as a row of
  // no number, which the picture skips (2 read above), so the last point is still row 4.
  r = run({"--grid", "--png", "map.png", "--inclination", "2", "--points", "points.csv"}, capturing_path());
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string drawn = read_file(capture_ + "/Regmap24.pts");
  EXPECT_EQ(drawn.substr(drawn.find('\n') + 1),
            "NaN,NaN\n"
            "1,0.1,SS,0.2,2.8,780,0.05,3.5,0.02,T,T,2,0.05\n"
            "NaN,NaN\n"
            "20,0.1,A,0.1,1,100,2,2,2,T,T,2,0.05\n");
  // Columns in words and with units count as the command reads them: a point of an 80 mm
  // pipe is left out of the map of a 50 mm pipe, named in the column's unit.
  write_file("units.csv",
             "jg,jl,Point,Diameter [mm],Inclination\n"
             "0.1,0.01,P1,50,2\n"
             "1,0.1,P2,80,2\n"
             "10,0.1,P3,50.0,2\n");
  r = run({"--grid", "--png", "map.png", "--inclination", "2", "--points", "units.csv"}, system_path());
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(line_starting(r.err, "regmap24-classify: "),
            "regmap24-classify: --points units.csv: 1 point of other fluids or slope than the map's "
            "left out (line 3: Diameter [mm] 80, the map's 50)");
  EXPECT_EQ(line_starting(r.err, "Regmap24.plt: points: "),
            "Regmap24.plt: points: 2 read, 2 in the window; 1 of other fluids or slope left out");
  // The same points on the map of their own slope: none left out, nothing said.
  write_file("same.csv", "jg,jl,inclination\n0.1,0.01,2\n1,0.1,2\n");
  r = run({"--grid", "--png", "map.png", "--inclination", "2", "--points", "same.csv"}, system_path());
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(line_starting(r.err, "regmap24-classify: "), "");
  EXPECT_EQ(line_starting(r.err, "Regmap24.plt: points: "), "Regmap24.plt: points: 2 read, 2 in the window");
}

// The case file that --png writes for its picture reads back with --case: the same fluids,
// surface tension and model, so the rows classified from it are those of the options.
TEST_F(MapPicture, ItsCaseFileReadsBackWithCase) {
  REQUIRE_GNUPLOT();
  const std::vector<std::string> cases[] = {
      {"--inclination", "-3", "--diameter", "0.0254", "--liquid-viscosity", "0.0031"},
      {"--model", "barnea1987", "--inclination", "10", "--surface-tension", "0.03", "--gas-density", "7.5"},
  };
  write_file("rows.csv", "jg,jl\n0.1,0.01\n1,0.2\n20,0.05\n0.5,3\n");
  for (const auto& options : cases) {
    fs::remove_all(capture_);
    std::vector<std::string> args = {"--grid", "--png", "map.png"};
    args.insert(args.end(), options.begin(), options.end());
    CommandRun r = run(args, capturing_path());
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> direct = options;
    direct.push_back("rows.csv");
    const CommandRun expected = run(direct, system_path());
    ASSERT_EQ(expected.status, 0) << expected.err;
    r = run({"--case", capture_ + "/Regmap24.cas", "rows.csv"}, system_path());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, expected.out) << options[1];
  }
}

// The curve file of --png has a line for every point, as the program's has, so that the
// runs of points on no transition that Regmap24.reg lists (lines of each block) fall on
// those points; the script leaves them out. In the wide window the upper branch of A has
// such a run.
TEST_F(MapPicture, CurveFileLinesMatchThePointsOnNoTransitionOfTheRegionFile) {
  REQUIRE_GNUPLOT();
  const CommandRun r = run({"--grid", "--png", "map.png", "--jg-max", "5000", "--jl-min", "1e-12"}, capturing_path());
  ASSERT_EQ(r.status, 0) << r.err;
  Window wide;
  wide.jg_max = 5000;
  wide.jl_min = 1e-12;
  const Map m = trace(Fluids{}, wide);
  const std::string out = read_file(capture_ + "/Regmap24.out");
  const auto blocks = data_sets(out);
  ASSERT_EQ(blocks.size(), 5u);
  const Curve* curves[5] = {&m.B, &m.A_lower, &m.A_upper, &m.D, &m.C};
  for (int b = 0; b < 5; ++b) {
    ASSERT_EQ(blocks[b].size(), curves[b]->points.size() + 1) << "block " << b;
  }
  EXPECT_EQ(out, curve_file_text(m));
  const auto reg = data_sets(read_file(capture_ + "/Regmap24.reg"));
  ASSERT_EQ(reg.size(), 5u);
  ASSERT_FALSE(reg[4].empty());
  EXPECT_NE(reg[4][0], "? ? ?");
}

// A path that cannot be written is refused before any work, with status 2 and no file; an
// earlier picture at the path stays when the new one cannot be drawn.
TEST_F(MapPicture, APathThatCannotBeWrittenGivesStatus2AndNoFile) {
  fs::create_directory("adir");
  const struct {
    const char* path;
    const char* message;
  } cases[] = {
      {"no/such/dir/map.png", "regmap24-classify: --png no/such/dir/map.png: cannot be written: No such file or directory\n"},
      {"adir", "regmap24-classify: --png adir: is a directory, not a file name\n"},
      {"", "regmap24-classify: --png : is a directory, not a file name\n"},
  };
  for (const auto& c : cases) {
    const CommandRun r = run({"--grid", "--png", c.path}, system_path());
    EXPECT_EQ(r.status, 2) << c.path;
    EXPECT_EQ(r.err, c.message);
    EXPECT_EQ(r.out, "");
  }
  EXPECT_FALSE(fs::exists("no"));
  EXPECT_TRUE(fs::is_empty("adir"));
  const CommandRun r = run({"--grid", "--png", "map.png", "--points", "missing.csv"}, system_path());
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "regmap24-classify: --points missing.csv: cannot be read: No such file or directory\n");
  EXPECT_FALSE(fs::exists("map.png"));
  EXPECT_FALSE(temporary_left());
}

// Without gnuplot, or with a gnuplot that fails, a message and status 1, no picture (an
// earlier one stays as it was), nothing left behind.
TEST_F(MapPicture, GnuplotMissingOrFailingLeavesNoPicture) {
  CommandRun r = run({"--grid", "--png", "map.png"}, dir_.path() + "/nothing-here");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("gnuplot is not installed (not found on PATH)"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists("map.png"));

  write_file("map.png", "earlier picture");
  r = run({"--grid", "--png", "map.png"}, capturing_path(3));
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("failed with status 3; no picture written"), std::string::npos) << r.err;
  EXPECT_EQ(read_file("map.png"), "earlier picture");
  // The script was given its files all the same.
  EXPECT_TRUE(fs::exists(capture_ + "/Regmap24.reg"));
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(".")) names.push_back(e.path().filename().string());
  for (const std::string& n : names) EXPECT_EQ(n.find("map.png."), std::string::npos) << n;
  EXPECT_FALSE(temporary_left());
}

// --png belongs to grid mode and draws in place of the grid lines; --points goes with it.
// Refused fluids are named as in the other modes. Each is status 2 with no file.
TEST_F(MapPicture, OptionsOfAnotherModeAndRefusedFluids) {
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"--png", "map.png"}, "regmap24-classify: --png is an option of grid mode (--grid)\n"},
      {{"--grid", "--points", "p.csv"}, "regmap24-classify: --points marks points on the picture of --png\n"},
      {{"--grid", "--png", "map.png", "--csv"},
       "regmap24-classify: --csv writes the grid lines, which --png draws instead\n"},
      {{"--grid", "--png", "map.png", "--points-per-decade", "5"},
       "regmap24-classify: --points-per-decade sets the grid lines, which --png draws instead\n"},
  };
  for (const auto& c : cases) {
    const CommandRun r = run(c.args, system_path());
    EXPECT_EQ(r.status, 2) << c.message;
    EXPECT_EQ(r.err, c.message);
  }
  const CommandRun r = run({"--grid", "--png", "map.png", "--diameter", "0"}, system_path());
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("--diameter 0: must be above 0"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists("map.png"));
  EXPECT_FALSE(temporary_left());
}

}  // namespace
}  // namespace regmap
