// End to end with the real gnuplot: the operating points of Regmap24.pts marked on the map,
// and the regions of a classified grid painted behind the curves. The grid comes from a
// stand-in for regmap24-classify on PATH that prints a fixed grid in the agreed form and
// records its arguments; the plot script reports what it has drawn on the error stream
// when REGMAP24_PLOT_REPORT=1.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace regmap::test {
namespace {

namespace fs = std::filesystem;

const std::string kSourcePlot = REGMAP24_SOURCE_DIR "/plot";
const std::string kPngSignature("\x89PNG\r\n\x1a\n", 8);



// Lines of a text ended by LF.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(pos, end - pos));
    pos = end + 1;
  }
  return lines;
}

// The line of `text` that starts with `prefix` ("" when none).
std::string line_starting(const std::string& text, const std::string& prefix) {
  for (const std::string& line : lines_of(text)) {
    if (line.rfind(prefix, 0) == 0) return line;
  }
  return "";
}

// A grid of the default window, 40 columns (JG from 10^-2.3, 8 per decade) by 30 rows (JL
// from 10^-2.3): stratified smooth and wavy in the lower third, intermittent and annular in
// the middle third, dispersed bubbles above, and a strip of points without a regime at the
// top right.
const char* const kFakeGrid =
    "awk 'BEGIN { print \"# jg jl code (stand-in)\";"
    " for (j = 0; j < 30; j++) { for (i = 0; i < 40; i++) {"
    "  c = (j < 10) ? (i < 20 ? 0 : 1) : (j < 20) ? (i < 20 ? 2 : 3) : (i < 36 ? 4 : -1);"
    "  printf \"%.6g %.6g %d\\n\", 10^(-2.3 + i * 0.125), 10^(-2.3 + j * 0.13), c }"
    " print \"\" } }'\n";

class PlotPointsRegions : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!gnuplot_installed()) {
      GTEST_SKIP() << "gnuplot is not installed: install it (apt-get install gnuplot-nox) "
                      "to run the end-to-end tests of the map picture";
    }
    io_ = scratch_.path() + "/io";
    work_ = scratch_.path() + "/work";
    bin_ = scratch_.path() + "/bin";
    fs::create_directory(io_);
    fs::create_directory(work_);
    fs::create_directory(bin_);
  }

  // A stand-in regmap24-classify: records its arguments, then runs `body`.
  void fake_classifier(const std::string& body) {
    const std::string path = bin_ + "/regmap24-classify";
    write_file(path, "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + io_ + "/classify-args'\n" + body);
    fs::permissions(path, fs::perms::owner_all);
  }

  struct Run {
    int status = 0;
    std::string out;
    std::string err;
  };
  // The built program in the working directory, with the launcher, the stand-in's directory
  // and gnuplot on PATH.
  Run program(const std::string& replies) {
    write_file(io_ + "/stdin", replies);
    const std::string cmd = "cd '" + work_ + "' && unset DISPLAY WAYLAND_DISPLAY && PATH='" +
                            kSourcePlot + "':'" + bin_ + "':" + gnuplot_system_path() +
                            " REGMAP24_PLOT_REPORT=1 '" REGMAP24_EXE "' <'" + io_ +
                            "/stdin' >'" + io_ + "/stdout' 2>'" + io_ + "/stderr'";
    const int raw = std::system(cmd.c_str());
    Run r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    r.out = read_file(io_ + "/stdout");
    r.err = read_file(io_ + "/stderr");
    return r;
  }

  // The run ends normally with a new picture, and the error stream holds the launcher's
  // line and the script's report, plus `also` (a line of the stand-in), and nothing else:
  // no word from gnuplot.
  void expect_clean_picture(const Run& r, const std::vector<std::string>& also = {}) {
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.find("Gnuplot script launch"), std::string::npos);
    for (const std::string& line : lines_of(r.err)) {
      bool known = line.empty() || line.rfind("wgnuplot.exe: no Regmap24.plt", 0) == 0 ||
                   line.rfind("Regmap24.plt: ", 0) == 0 || line.rfind("    ", 0) == 0 ||
                   line.rfind("B : ", 0) == 0 || line.rfind("C : ", 0) == 0 ||
                   line.rfind("D : ", 0) == 0;
      for (const std::string& a : also) known = known || line == a;
      EXPECT_TRUE(known) << "unexpected on the error stream: " << line;
    }
    const std::string png = read_file(work_ + "/Regmap24.png");
    ASSERT_GT(png.size(), kPngSignature.size());
    EXPECT_EQ(png.substr(0, kPngSignature.size()), kPngSignature);
  }

  ScratchDir scratch_;
  std::string io_;
  std::string work_;
  std::string bin_;
};

// An upward slope of one degree: the grid of the classifier reaches the picture (all five
// regions drawn and named, the points without a regime too), and the classifier was asked
// for the grid of this run's case and window.
TEST_F(PlotPointsRegions, ClassifiedRegionsAtAnUpwardSlope) {
  fake_classifier(kFakeGrid);
  const Run r = program("6,-1\n0,0\n0,0\n");
  expect_clean_picture(r);
  EXPECT_NE(line_starting(r.err, "Regmap24.plt: subtitle: ").find("conduite 1° (montante)"),
            std::string::npos)
      << r.err;
  EXPECT_EQ(line_starting(r.err, "Regmap24.plt: regions: "),
            "Regmap24.plt: regions: 5 drawn from 40 x 30 points, 5 named");
  const std::vector<std::string> args = lines_of(read_file(io_ + "/classify-args"));
  const std::vector<std::string> expected = {"--grid", "--points-per-decade", "20", "--case",
                                             "Regmap24.cas", "--plp", "Regmap24.plp"};
  EXPECT_EQ(args, expected);
}

// A classifier that fails, or one that prints no grid, leaves the picture as without it.
TEST_F(PlotPointsRegions, FailingClassifierLeavesThePictureOfTheCurves) {
  struct Case {
    const char* what;
    const char* body;
    std::vector<std::string> says;
  };
  const Case cases[] = {
      {"bad option", "echo 'regmap24-classify: bad option' >&2\nexit 2\n",
       {"regmap24-classify: bad option"}},
      {"no grid", "echo '# nothing'\n", {}},
      {"grid of one row", "echo '0.01 0.01 0'\necho '0.1 0.01 1'\necho\n", {}},
  };
  for (const Case& c : cases) {
    fake_classifier(c.body);
    fs::remove(work_ + "/Regmap24.png");
    const Run r = program(kDefaultReplies);
    expect_clean_picture(r, c.says);
    EXPECT_EQ(line_starting(r.err, "Regmap24.plt: regions: "),
              "Regmap24.plt: regions: none (regmap24-classify gave no usable grid)")
        << c.what;
  }
}

// Operating points beside the map: the classifier's CSV (a sign per regime, NONE included;
// points outside the window or at a velocity of zero or below are left out), or plain
// "jg,jl" rows with or without a header, CR LF or LF.
TEST_F(PlotPointsRegions, OperatingPointsFromRegmap24Pts) {
  struct Case {
    const char* what;
    std::string pts;
    const char* report;
  };
  const Case cases[] = {
      {"classified",
       "jg,jl,regime,hl_over_d,X,Y,F,K,T,gas_law,liquid_law\n"
       "0.1,0.01,SS,0.2,1,0,0.1,1,1,L,T\n5,0.05,SW,0.1,1,0,0.1,1,1,T,T\n"
       "1,1,I,0.5,1,0,1,1,1,T,T\n2,1.5,I,0.5,1,0,1,1,1,T,T\n50,0.1,A,0.1,1,0,1,1,1,T,T\n"
       "1,20,DB,0.9,1,0,1,1,1,T,T\n3,0.3,NONE,,,,,,,,\n-1,2,I,,,,,,,,\n1000,1,A,,,,,,,,\n",
       "Regmap24.plt: points: 8 read, 7 in the window (NONE 1, SS 1, SW 1, I 2, A 1, DB 1)"},
      {"plain with header, CR LF", "jg,jl\r\n0.1,0.01\r\n1,1\r\n1e4,1\r\n",
       "Regmap24.plt: points: 3 read, 2 in the window"},
      {"plain without header", "0.1,0.01\n1,1\n10,0.1\n0,1\n",
       "Regmap24.plt: points: 3 read, 3 in the window"},
  };
  for (const Case& c : cases) {
    write_file(work_ + "/Regmap24.pts", c.pts);
    fs::remove(work_ + "/Regmap24.png");
    const Run r = program(kDefaultReplies);
    expect_clean_picture(r);
    EXPECT_EQ(line_starting(r.err, "Regmap24.plt: points: "), c.report) << c.what;
  }
  // Without the file there are no points, and no report of them.
  fs::remove(work_ + "/Regmap24.pts");
  const Run r = program(kDefaultReplies);
  expect_clean_picture(r);
  EXPECT_EQ(line_starting(r.err, "Regmap24.plt: points: "), "");
}

// The real regmap24-classify of this build, where it has one, at an upward slope: its grid
// reaches the picture.
TEST_F(PlotPointsRegions, RealClassifierAtAnUpwardSlope) {
  const fs::path classify = fs::path(REGMAP24_EXE).parent_path() / "regmap24-classify";
  if (!fs::exists(classify)) GTEST_SKIP() << "this build has no regmap24-classify";
  fs::copy_file(classify, bin_ + "/regmap24-classify");
  const Run r = program("6,-1\n0,0\n0,0\n");
  expect_clean_picture(r);
  const std::string regions = line_starting(r.err, "Regmap24.plt: regions: ");
  EXPECT_EQ(regions.rfind("Regmap24.plt: regions: ", 0), 0u) << r.err;
  EXPECT_EQ(regions.find("none"), std::string::npos) << regions;
}

}  // namespace
}  // namespace regmap::test
