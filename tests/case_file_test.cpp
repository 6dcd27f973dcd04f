// The case file Regmap24.cas: its bytes, when a run writes it (when map tracing starts,
// never in a stopped run), and a file that cannot be written, which is only a warning:
// the run, its two files, its console and its exit status stay as they are without it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "driver/case_file.h"
#include "driver/console.h"
#include "driver/output_file.h"
#include "driver/program_flow.h"
#include "driver/reply_reader.h"
#include "support/test_support.h"

namespace regmap::test {
namespace {

namespace fs = std::filesystem;

const char* const kDefaultCase =
    "cas_rho_G = 1.2\r\n"
    "cas_rho_L = 1000\r\n"
    "cas_mu_G = 1.812e-05\r\n"
    "cas_mu_L = 0.001\r\n"
    "cas_D_mm = 50\r\n"
    "cas_incl_deg = 0\r\n";
const char* const kDefaultRange =
    " set xrange[ 5.000E-03: 5.000E+02]\r\n set yrange[ 5.000E-03: 5.000E+01]\r\n";
const std::string kOldCase = "cas_rho_G = 7\r\n(an earlier run)";

// The value after " = " on each line of a case file, read back as a double.
std::vector<double> values_of(const std::string& text) {
  std::vector<double> values;
  for (const std::string& line : split_crlf(text)) {
    const std::size_t eq = line.find(" = ");
    double v = 0;
    const auto [end, ec] = std::from_chars(line.data() + eq + 3, line.data() + line.size(), v);
    EXPECT_TRUE(ec == std::errc() && end == line.data() + line.size()) << line;
    values.push_back(v);
  }
  return values;
}

TEST(CaseFileText, ShortestTextThatReadsBackToTheSameValue) {
  EXPECT_EQ(case_file_text(kFluidDefaults), kDefaultCase);
  // Values whose shortest text is long, tiny or negative read back to the very same double.
  const double odd[6] = {0.1 + 0.2, 1e300, 1.0 / 3, 123456789.125, 0.1, -12.5};
  const std::string text = case_file_text(odd);
  EXPECT_EQ(split_crlf(text).size(), 6u);
  EXPECT_NE(text.find("cas_rho_G = 0.30000000000000004\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("cas_incl_deg = -12.5\r\n"), std::string::npos) << text;
  const std::vector<double> back = values_of(text);
  ASSERT_EQ(back.size(), 6u);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(back[i], odd[i]) << i;
}

// The one reader of the format reads back what the writer wrote, for the program's case
// (no model) and for the picture's (model and surface tension), to the very double; and
// names the line of a fault.
TEST(CaseFileText, ReadsBackWhatItWrote) {
  const double odd[6] = {0.1 + 0.2, 850, 1.0 / 3 * 1e-5, 0.0031, 25.4, -12.5};
  const CaseFile program = parse_case_file(case_file_text(odd));
  EXPECT_FALSE(program.has_model);
  EXPECT_EQ(program.fluids.gas_density, odd[0]);
  EXPECT_EQ(program.fluids.liquid_density, odd[1]);
  EXPECT_EQ(program.fluids.gas_viscosity, odd[2]);
  EXPECT_EQ(program.fluids.liquid_viscosity, odd[3]);
  EXPECT_EQ(program.fluids.diameter_m, odd[4] / 1000);
  EXPECT_EQ(program.fluids.inclination_deg, odd[5]);
  EXPECT_EQ(program.fluids.surface_tension, Fluids{}.surface_tension);

  Fluids f;
  f.gas_density = 7.5;
  f.inclination_deg = 10;
  f.surface_tension = 0.03;
  for (const Model model : {Model::TaitelDukler1976, Model::Barnea1987}) {
    const CaseFile picture = parse_case_file(case_file_text(f, model));
    EXPECT_TRUE(picture.has_model);
    EXPECT_EQ(picture.model, model);
    EXPECT_EQ(picture.fluids.gas_density, 7.5);
    EXPECT_EQ(picture.fluids.inclination_deg, 10);
    EXPECT_EQ(picture.fluids.surface_tension, 0.03);
    EXPECT_EQ(picture.fluids.diameter_m, f.diameter_m * 1000 / 1000);
  }

  const struct {
    std::string text;
    const char* message;
  } faults[] = {
      {std::string(kDefaultCase) + "cas_rho_X = 1\r\n", "line 7: unknown name cas_rho_X"},
      {"# a comment\r\n\r\ncas_rho_G = heavy\r\n", "line 3: the value is not a number"},
      {std::string(kDefaultCase) + "cas_model = \"td2000\"\r\n", "line 7: cas_model is \"td1976\" or \"barnea1987\""},
      {std::string(kDefaultCase) + "system(\"touch X\")\r\n", "line 7: expected name = value"},
      {"cas_rho_G = 1.2\r\n", "cas_rho_L is missing"},
  };
  for (const auto& c : faults) {
    try {
      parse_case_file(c.text);
      ADD_FAILURE() << "no error for " << c.text;
    } catch (const CaseFileError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

// The range file: the program's (limits in its layout) and the command's (shortest
// round-trip limits) read back to their windows; a line of another form is named.
TEST(RangeFileText, ReadsBackWhatItWrote) {
  Window w;
  w.points_per_decade_gas = 7;
  parse_range_file(kDefaultRange, w);
  EXPECT_EQ(w.jg_min, 0.005);
  EXPECT_EQ(w.jg_max, 500);
  EXPECT_EQ(w.jl_min, 0.005);
  EXPECT_EQ(w.jl_max, 50);
  EXPECT_EQ(w.points_per_decade_gas, 7);
  EXPECT_EQ(range_file_line('x', " 5.000E-03", " 5.000E+02") + "\r\n" +
                range_file_line('y', " 5.000E-03", " 5.000E+01") + "\r\n",
            kDefaultRange);

  Window odd;
  odd.jg_min = 0.1 + 0.2;
  odd.jg_max = 1234.5678;
  odd.jl_min = 1e-12;
  odd.jl_max = 1.0 / 3;
  EXPECT_EQ(range_file_text(odd), " set xrange[0.30000000000000004:1234.5678]\r\n set yrange[1e-12:0.3333333333333333]\r\n");
  Window back;
  parse_range_file(range_file_text(odd), back);
  EXPECT_EQ(back.jg_min, odd.jg_min);
  EXPECT_EQ(back.jg_max, odd.jg_max);
  EXPECT_EQ(back.jl_min, odd.jl_min);
  EXPECT_EQ(back.jl_max, odd.jl_max);

  const struct {
    std::string text;
    const char* message;
  } faults[] = {
      {std::string(kDefaultRange) + "system(\"touch X\")\r\n", "line 3: expected set xrange[...] or set yrange[...]"},
      {" set xrange[1:two]\r\n set yrange[1:2]\r\n", "line 1: expected two numbers [min:max]"},
      {" set yrange[1:2]\r\n", "xrange is missing"},
  };
  for (const auto& c : faults) {
    Window any;
    try {
      parse_range_file(c.text, any);
      ADD_FAILURE() << "no error for " << c.text;
    } catch (const CaseFileError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

// Whole runs in-process in a scratch directory, on the real file system.
TEST(CaseFileRun, HoldsTheValuesTheMenuLeftWith) {
  struct Case {
    const char* what;
    const char* replies;
    double expected[6];
  };
  const Case cases[] = {
      {"defaults", "0,0\n0,0\n", {1.2, 1000, 1.812e-5, 0.001, 50, 0}},
      {"edits in menu units", "6,-5\n3,1.5e-5\n5,100\n0,0\n0,0\n", {1.2, 1000, 1.5e-5, 0.001, 100, -5}},
      // A refused value is named and the menu shown again: the case holds what was kept.
      {"refused, then mended", "1,-1\n0,0\n1,2.5\n0,0\n0,0\n", {2.5, 1000, 1.812e-5, 0.001, 50, 0}},
      // The map menu's values are not part of the case.
      {"map menu edits", "0,0\n2,100\n5,10\n0,0\n", {1.2, 1000, 1.812e-5, 0.001, 50, 0}},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    write_file(kCaseFileName, kOldCase + std::string(500, 'x'));
    const InProcessRun r = run_in_process(c.replies);
    EXPECT_EQ(r.status, 0) << c.what;
    EXPECT_EQ(r.errors, "") << c.what;
    const std::string text = read_file(kCaseFileName);
    EXPECT_EQ(text, case_file_text(c.expected)) << c.what;
    const std::vector<double> back = values_of(text);
    ASSERT_EQ(back.size(), 6u) << c.what;
    for (int i = 0; i < 6; ++i) EXPECT_EQ(back[i], c.expected[i]) << c.what << " item " << i + 1;
  }
}

TEST(CaseFileRun, StopInAMenuLeavesAnExistingCaseAsItWasAndCreatesNone) {
  const char* const stops[] = {"-1,0\n", "", "6,-5\n-1,0\n", "0,0\n-1,0\n", "0,0\n2,100\n"};
  for (const char* input : stops) {
    ScratchDir dir;
    write_file(kCaseFileName, kOldCase);
    InProcessRun r = run_in_process(input);
    EXPECT_EQ(r.status, 0) << input;
    EXPECT_EQ(read_file(kCaseFileName), kOldCase) << input;
    fs::remove(kCaseFileName);
    r = run_in_process(input);
    EXPECT_FALSE(file_exists(kCaseFileName)) << input;
  }
}

// The case is written once the range file is complete and before the first curve point:
// a curve file on a full disk ends the run with the case written, a range file on a full
// disk ends it before the case.
TEST(CaseFileRun, WrittenAfterTheRangeFileAndBeforeTheCurves) {
  {
    ScratchDir dir;
    fs::create_symlink("/dev/full", "Regmap24.out");
    const InProcessRun r = run_in_process(kDefaultReplies);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(read_file(kCaseFileName), kDefaultCase);
  }
  {
    ScratchDir dir;
    write_file(kCaseFileName, kOldCase);
    fs::create_symlink("/dev/full", "Regmap24.plp");
    const InProcessRun r = run_in_process(kDefaultReplies);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(read_file(kCaseFileName), kOldCase);
  }
}

// The real file system, with the calls on the case file made to fail as told.
class FailingCase final : public FileSystem {
 public:
  int open_errno = 0;
  int cut_errno = 0;
  int write_errno = 0;
  std::size_t write_before_failing = 0;  // bytes written before the write fails
  int close_errno = 0;

  int open_for_writing(const char* path) override {
    if (std::string(path) == kCaseFileName && open_errno != 0) {
      errno = open_errno;
      return -1;
    }
    const int fd = FileSystem::open_for_writing(path);
    if (std::string(path) == kCaseFileName) case_fd_ = fd;
    return fd;
  }
  int cut_to_zero(int fd) override {
    if (fd == case_fd_ && cut_errno != 0 && cuts_++ == 0) {
      errno = cut_errno;
      return -1;
    }
    return FileSystem::cut_to_zero(fd);
  }
  long write(int fd, const char* data, std::size_t size) override {
    if (fd != case_fd_ || write_errno == 0) return FileSystem::write(fd, data, size);
    if (written_ < write_before_failing) {
      const std::size_t n = std::min(size, write_before_failing - written_);
      written_ += n;
      return FileSystem::write(fd, data, n);
    }
    errno = write_errno;
    return -1;
  }
  int close(int fd) override {
    const int result = FileSystem::close(fd);
    if (fd != case_fd_ || close_errno == 0) return result;
    case_fd_ = -1;
    errno = close_errno;
    return -1;
  }

 private:
  int case_fd_ = -1;
  int cuts_ = 0;
  std::size_t written_ = 0;
};

TEST(CaseFileSeam, AFailureIsAWarningAndTheRunGoesOnAsWithoutIt) {
  std::string clean_console;
  std::string clean_curve;
  {
    ScratchDir dir;
    FileSystem real;
    const SeamRun clean = run_with(real);
    ASSERT_EQ(clean.status, 0);
    ASSERT_EQ(clean.errors, "");
    clean_console = clean.console;
    clean_curve = read_file("Regmap24.out");
    ASSERT_EQ(split_crlf(clean_curve).size(), 318u);
  }
  struct Case {
    const char* what;
    void (*arrange)(FailingCase&);
    const char* warning;
    bool file_left_empty;  // the file exists and holds nothing (no half case)
  };
  const Case cases[] = {
      {"cannot open", [](FailingCase& f) { f.open_errno = EACCES; },
       "Regmap24: warning: cannot open file Regmap24.cas: Permission denied", false},
      {"cannot cut", [](FailingCase& f) { f.cut_errno = EIO; },
       "Regmap24: warning: cannot write file Regmap24.cas: Input/output error", false},
      {"disk full at once", [](FailingCase& f) { f.write_errno = ENOSPC; },
       "Regmap24: warning: cannot write file Regmap24.cas: No space left on device", true},
      {"disk full half way",
       [](FailingCase& f) {
         f.write_errno = ENOSPC;
         f.write_before_failing = 40;
       },
       "Regmap24: warning: cannot write file Regmap24.cas: No space left on device", true},
      {"cannot close", [](FailingCase& f) { f.close_errno = EDQUOT; },
       "Regmap24: warning: cannot close file Regmap24.cas: Disk quota exceeded", false},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    write_file(kCaseFileName, kOldCase);
    FailingCase files;
    c.arrange(files);
    const SeamRun r = run_with(files);
    EXPECT_EQ(r.status, 0) << c.what;
    EXPECT_EQ(r.errors, std::string(c.warning) +
                            " (the map is still traced and written; its picture has no case)\n")
        << c.what;
    EXPECT_EQ(r.console, clean_console) << c.what;
    EXPECT_EQ(r.plots, 1u) << c.what;
    EXPECT_EQ(read_file("Regmap24.out"), clean_curve) << c.what;
    EXPECT_EQ(read_file("Regmap24.plp"), kDefaultRange) << c.what;
    if (c.file_left_empty) {
      EXPECT_EQ(read_file(kCaseFileName), "") << c.what;
    }
  }
}

// As a process: a directory in the way of the case file.
TEST(CaseFileProcess, DirectoryInTheWayGivesAWarningAndAWholeRun) {
  ScratchDir dir;
  fs::create_directory("bin");
  write_file("bin/wgnuplot.exe", "#!/bin/sh\nexit 0\n");
  fs::permissions("bin/wgnuplot.exe", fs::perms::owner_all);
  fs::create_directory(kCaseFileName);
  const ProcessRun r = run_process(dir.path(), kDefaultReplies, dir.path() + "/bin");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err,
            "Regmap24: warning: cannot open file Regmap24.cas: Is a directory (the map is still "
            "traced and written; its picture has no case)\n");
  EXPECT_EQ(split_crlf(read_file("Regmap24.out")).size(), 318u);
  EXPECT_EQ(read_file("Regmap24.plp"), kDefaultRange);
  EXPECT_EQ(r.out.find("Gnuplot"), std::string::npos);
  EXPECT_TRUE(fs::is_directory(kCaseFileName));
}

}  // namespace
}  // namespace regmap::test
