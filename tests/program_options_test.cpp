// The program's two options: --help (or -h) and --version answer on standard output and
// end the program with status 0 before any file is touched; every other argument is
// ignored, and the run is then byte for byte the run without arguments.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace regmap::test {
namespace {

namespace fs = std::filesystem;

struct ArgsRun {
  int status = 0;
  std::string out;
  std::string err;
};

// Runs the built Regmap24 with `args` (already quoted for the shell) in `dir`, with `input`
// on standard input and a plotter stub that does nothing at the front of PATH. The streams
// go through files in `io`, outside `dir`, so that `dir` holds only what the program made.
ArgsRun run_with_args(const std::string& dir, const std::string& io, const std::string& args,
                      const std::string& input) {
  write_file(io + "/stdin", input);
  const std::string cmd = "cd '" + dir + "' && PATH='" + io + "/bin':\"$PATH\" '" REGMAP24_EXE
                          "' " + args + " <'" + io + "/stdin' >'" + io + "/stdout' 2>'" + io +
                          "/stderr'";
  const int raw = std::system(cmd.c_str());
  ArgsRun r;
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
  r.out = read_file(io + "/stdout");
  r.err = read_file(io + "/stderr");
  return r;
}

std::vector<std::string> names_in(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

class ProgramOptions : public ::testing::Test {
 protected:
  void SetUp() override {
    io_ = scratch_.path() + "/io";
    work_ = scratch_.path() + "/work";
    fs::create_directories(io_ + "/bin");
    fs::create_directory(work_);
    write_file(io_ + "/bin/wgnuplot.exe", "#!/bin/sh\nexit 0\n");
    fs::permissions(io_ + "/bin/wgnuplot.exe", fs::perms::owner_all);
  }
  ArgsRun run(const std::string& args, const std::string& input = kDefaultReplies) {
    return run_with_args(work_, io_, args, input);
  }

  ScratchDir scratch_;
  std::string io_;
  std::string work_;
};

TEST_F(ProgramOptions, HelpDescribesTheProgramAndTouchesNoFile) {
  for (const char* args : {"--help", "-h", "ignored --help", "-h --version"}) {
    const ArgsRun r = run(args);
    EXPECT_EQ(r.status, 0) << args;
    EXPECT_EQ(r.err, "") << args;
    EXPECT_EQ(r.out.rfind("Usage: Regmap24", 0), 0u) << args;
    // What it does, both menus, the files and the plot hand-off.
    for (const char* part : {"Taitel and Dukler", "fluid menu", "map menu", "\"0,0\"",
                             "cannot be read", "Retour DOS", "Regmap24.out", "Regmap24.plp",
                             "Regmap24.cas", "Regmap24.reg", "wgnuplot.exe Regmap24.plt",
                             "Regmap24.png",
                             "--version"}) {
      EXPECT_NE(r.out.find(part), std::string::npos) << args << ": no " << part;
    }
    // No menu, and nothing written in the working directory.
    EXPECT_EQ(r.out.find("CARTE D'ECOULEMENT"), std::string::npos) << args;
    EXPECT_TRUE(names_in(work_).empty()) << args << ": " << names_in(work_).front();
  }
}

TEST_F(ProgramOptions, VersionIsOneLineAndTouchesNoFile) {
  for (const char* args : {"--version", "x --version --help"}) {
    const ArgsRun r = run(args);
    EXPECT_EQ(r.status, 0) << args;
    EXPECT_EQ(r.err, "") << args;
    EXPECT_TRUE(std::regex_match(r.out, std::regex("Regmap24 [0-9]+\\.[0-9]+\\.[0-9]+\n"))) << r.out;
    EXPECT_TRUE(names_in(work_).empty()) << args;
  }
}

// Other arguments, including near misses of the two options, change nothing at all.
TEST_F(ProgramOptions, OtherArgumentsAreIgnored) {
  const ArgsRun plain = run("");
  ASSERT_EQ(plain.status, 0);
  const std::string curve = read_file(work_ + "/Regmap24.out");
  const std::string range = read_file(work_ + "/Regmap24.plp");
  const std::string cas = read_file(work_ + "/Regmap24.cas");
  const std::string regions = read_file(work_ + "/Regmap24.reg");
  ASSERT_EQ(split_crlf(curve).size(), 318u);
  for (const char* args : {"map", "--helpme", "-help", "--Version", "-v", "'' -", "6,10"}) {
    fs::remove(work_ + "/Regmap24.out");
    fs::remove(work_ + "/Regmap24.plp");
    fs::remove(work_ + "/Regmap24.cas");
    fs::remove(work_ + "/Regmap24.reg");
    const ArgsRun r = run(args);
    EXPECT_EQ(r.status, 0) << args;
    EXPECT_EQ(r.out, plain.out) << args;
    EXPECT_EQ(r.err, plain.err) << args;
    EXPECT_EQ(read_file(work_ + "/Regmap24.out"), curve) << args;
    EXPECT_EQ(read_file(work_ + "/Regmap24.plp"), range) << args;
    EXPECT_EQ(read_file(work_ + "/Regmap24.cas"), cas) << args;
    EXPECT_EQ(read_file(work_ + "/Regmap24.reg"), regions) << args;
  }
}

}  // namespace
}  // namespace regmap::test
