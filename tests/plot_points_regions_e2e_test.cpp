// End to end with the real gnuplot: the regions of Regmap24.reg painted behind the curves
// and named, with no call to regmap24-classify and no gap between the cells, and the
// operating points of Regmap24.pts marked on the map. The plot script reports what it has
// drawn on the error stream when REGMAP24_PLOT_REPORT=1.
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

  // A stand-in regmap24-classify on PATH that leaves a mark when it is called: the picture
  // must not call it.
  void classifier_trap() {
    const std::string path = bin_ + "/regmap24-classify";
    write_file(path, "#!/bin/sh\n: > '" + io_ + "/classify-called'\nexit 2\n");
    fs::permissions(path, fs::perms::owner_all);
  }
  bool classifier_called() const { return file_exists(io_ + "/classify-called"); }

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

  // gnuplot alone on the files of the working directory, as the launcher runs it.
  Run replot() {
    const std::string cmd = "cd '" + work_ + "' && unset DISPLAY WAYLAND_DISPLAY && PATH='" +
                            kSourcePlot + "':'" + bin_ + "':" + gnuplot_system_path() +
                            " REGMAP24_PLOT_REPORT=1 wgnuplot.exe Regmap24.plt >'" + io_ +
                            "/stdout' 2>'" + io_ + "/stderr'";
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

// The regions of the program's Regmap24.reg, at 1 degree upward (no curve A, B or C: the
// I-A boundary and the others come from the cells alone) and horizontal; no call to
// regmap24-classify.
TEST_F(PlotPointsRegions, RegionsOfTheRegionFile) {
  classifier_trap();
  struct Case {
    const char* replies;
    const char* regions;
  };
  const Case cases[] = {
      {"6,-1\n0,0\n0,0\n", "Regmap24.plt: regions: 4 drawn from 800 x 640 cells, 4 named"},
      {kDefaultReplies, "Regmap24.plt: regions: 5 drawn from 800 x 640 cells, 5 named"},
  };
  for (const Case& c : cases) {
    const Run r = program(c.replies);
    expect_clean_picture(r);
    const std::string line = line_starting(r.err, "Regmap24.plt: regions: ");
    EXPECT_EQ(line.substr(0, line.find(" (")), c.regions) << c.replies;
  }
  EXPECT_FALSE(classifier_called());
}

// The script draws what the file says: a hand-made region file of two cells with one name
// is drawn as such, whatever the curves.
TEST_F(PlotPointsRegions, DrawsTheRegionsAsTheFileGivesThem) {
  ASSERT_EQ(program(kDefaultReplies).status, 0);
  write_file(work_ + "/Regmap24.reg",
             "# two cells\r\n0.005 500 0.005 50 2 1 2 1 0 0 0 0 1 1 0\r\n\r\n\r\n"
             "0.005 0.5 0.005 50 2\r\n0.5 500 0.005 50 3\r\n\r\n\r\n"
             "0.05 0.5 2 1\r\n\r\n\r\n"
             "A 0 \"\" \"\" \"\"\r\nB 0 \"\" \"\" \"\"\r\n"
             "C 2 \"non tracée : essai|sur deux lignes\" \"non tracee\" \"test\"\r\n"
             "D 0 \"\" \"\" \"\"\r\n");
  const Run r = replot();
  expect_clean_picture(r);
  EXPECT_EQ(line_starting(r.err, "Regmap24.plt: regions: "),
            "Regmap24.plt: regions: 2 drawn from 2 x 1 cells, 1 named (2 rectangles)");
  EXPECT_NE(r.err.find("Regmap24.plt: not drawn: C : non tracée : essai\n    sur deux lignes\n"),
            std::string::npos)
      << r.err;
}

// Without a usable region file the map has its curves only, and gnuplot has nothing to say:
// no file, an empty one (a write that failed), or one of another window.
TEST_F(PlotPointsRegions, CurvesOnlyWithoutAUsableRegionFile) {
  ASSERT_EQ(program(kDefaultReplies).status, 0);
  const std::string reg = read_file(work_ + "/Regmap24.reg");
  struct Case {
    const char* what;
    std::string reg;  // "-" for no file
    const char* why;
  };
  const Case cases[] = {
      {"no file", "-", "no Regmap24.reg"},
      {"empty file", "", "no Regmap24.reg"},
      {"another window", "# x\r\n0.001" + reg.substr(reg.find(" 500 0.005 50 ")), 
       "Regmap24.reg is of another window"},
  };
  for (const Case& c : cases) {
    fs::remove(work_ + "/Regmap24.reg");
    if (c.reg != "-") write_file(work_ + "/Regmap24.reg", c.reg);
    fs::remove(work_ + "/Regmap24.png");
    const Run r = replot();
    expect_clean_picture(r);
    EXPECT_EQ(line_starting(r.err, "Regmap24.plt: regions: "),
              std::string("Regmap24.plt: regions: none (") + c.why + ")")
        << c.what;
  }
}

// The regions are painted without a gap: inside the plot area of the default map no pixel
// is white (the grid lines are grey, the names dark). Read with matplotlib, where the
// Python of the system has it.
TEST_F(PlotPointsRegions, NoWhitePixelBetweenTheCells) {
  if (std::system("/usr/bin/python3 -c 'import matplotlib.image' >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "no matplotlib for /usr/bin/python3 (apt-get install python3-matplotlib)";
  }
  for (const char* replies : {kDefaultReplies, "6,-5\n0,0\n0,0\n"}) {
    const Run r = program(replies);
    expect_clean_picture(r);
    // The plot area: 9 % to 75 % of the width, 10 % to 91 % of the height from the top
    // (with the subtitle), 3 pixels in from the frame.
    const std::string cmd =
        "/usr/bin/python3 -c 'import sys, matplotlib.image as m; i = m.imread(sys.argv[1])[:, :, :3]; "
        "h, w = i.shape[:2]; b = i[int(0.10 * h) + 3:int(0.91 * h) - 3, int(0.09 * w) + 3:int(0.75 * w) - 3]; "
        "print((b.min(axis=2) > 0.97).sum())' '" + work_ + "/Regmap24.png' > '" + io_ + "/white'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_EQ(read_file(io_ + "/white"), "0\n") << replies << ": white pixels in the plot area";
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

}  // namespace
}  // namespace regmap::test
