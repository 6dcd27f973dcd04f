#include "command/line_picture.h"

#include <spawn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern char** environ;

namespace regmap {

namespace {

// Regime colours, by Regime's order (SS, SW, I, A, DB, B).
constexpr const char* kColours[6] = {"#1f77b4", "#17becf", "#d62728", "#ff7f0e", "#2ca02c", "#9467bd"};

void put(std::string& out, double v) {
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
}

// The first executable `name` in the directories of PATH, or "".
std::string find_on_path(const char* name) {
  const char* path = std::getenv("PATH");
  if (path == nullptr) return "";
  std::string dirs = path;
  std::size_t pos = 0;
  for (;;) {
    const std::size_t end = dirs.find(':', pos);
    std::string candidate = dirs.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
    if (candidate.empty()) candidate.push_back('.');  // an empty entry is the working directory
    candidate += '/';
    candidate += name;
    struct stat st {};
    if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(candidate.c_str(), X_OK) == 0) {
      return candidate;
    }
    if (end == std::string::npos) return "";
    pos = end + 1;
  }
}

// Runs `gnuplot script` in `dir` (its output to standard error, no DISPLAY); the exit
// status, or -1 with errno set when it cannot be started.
int run_gnuplot(const std::string& gnuplot, const std::string& script, const std::string& dir) {
  std::vector<char*> env;
  for (char** e = environ; e != nullptr && *e != nullptr; ++e) {
    if (std::strncmp(*e, "DISPLAY=", 8) != 0) env.push_back(*e);
  }
  env.push_back(nullptr);
  std::string program = gnuplot, arg = script;
  char* argv[] = {program.data(), arg.data(), nullptr};
  posix_spawn_file_actions_t actions;
  if (posix_spawn_file_actions_init(&actions) != 0) return -1;
  posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
  posix_spawn_file_actions_adddup2(&actions, STDERR_FILENO, STDOUT_FILENO);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, env.data());
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    errno = rc;
    return -1;
  }
  int raw = 0;
  while (::waitpid(pid, &raw, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
}

bool write_file(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  return static_cast<bool>(out);
}

}  // namespace

std::string line_picture_data(const LineResult& result) {
  std::string out;
  for (const LineStep& s : result.steps) {
    put(out, s.x / 1000);
    out += ' ';
    put(out, s.elevation);
    out += ' ';
    put(out, s.pressure / 1e5);
    out += ' ';
    put(out, s.holdup);
    out += ' ';
    out += std::to_string(static_cast<int>(s.regime));
    out += '\n';
  }
  return out;
}

std::string line_picture_script(const std::string& data_file, const std::string& png_file,
                                const std::string& title) {
  std::string s;
  s += "set terminal pngcairo size 1000,900 font 'sans,10'\n";
  s += "set output '" + png_file + "'\n";
  s += "set datafile separator ' '\n";
  s += "set grid\nset key outside right top\n";
  for (int k = 0; k < 6; ++k) {
    s += "set linetype " + std::to_string(k + 1) + " lc rgb '" + kColours[k] + "'\n";
  }
  s += "set multiplot layout 3,1 title '" + title + "'\n";
  // Each panel: the line in grey, the rows as points of their regime's colour; the key
  // from empty plots, one per regime.
  const auto panel = [&](const char* ylabel, int column, bool last) {
    s += std::string("set ylabel '") + ylabel + "'\n";
    s += last ? "set xlabel 'x (km)'\n" : "unset xlabel\n";
    s += "plot '" + data_file + "' using 1:" + std::to_string(column) + " with lines lc rgb '#999999' notitle, \\\n";
    s += "     '" + data_file + "' using 1:" + std::to_string(column) + ":($5+1) with points pt 7 ps 0.5 lc variable notitle";
    const char* names[6] = {"SS", "SW", "I", "A", "DB", "B"};
    for (int k = 0; k < 6; ++k) {
      s += ", \\\n     NaN with points pt 7 lt " + std::to_string(k + 1) + " title '" + names[k] + "'";
    }
    s += "\n";
  };
  panel("elevation (m)", 2, false);
  panel("pressure (bar)", 3, false);
  panel("holdup H_L", 4, true);
  s += "unset multiplot\nset output\n";
  return s;
}

bool draw_line_picture(const LineResult& result, const std::string& model_name,
                       const std::string& png_path, std::string& why) {
  if (result.steps.empty()) {
    why = "no point of the line was computed: no picture written";
    return false;
  }
  const std::string gnuplot = find_on_path("gnuplot");
  if (gnuplot.empty()) {
    why = "gnuplot is not installed (not found on PATH), so the line cannot be drawn; "
          "install it, e.g. on Debian or Ubuntu with: apt-get install gnuplot-nox";
    return false;
  }
  const char* base = std::getenv("TMPDIR");
  std::string dir = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/regmap24-line.XXXXXX";
  if (::mkdtemp(dir.data()) == nullptr) {
    why = "cannot make a temporary directory: " + std::string(std::strerror(errno));
    return false;
  }
  struct Cleanup {
    std::string dir;
    ~Cleanup() {
      std::error_code ec;
      std::filesystem::remove_all(dir, ec);
    }
  } cleanup{dir};
  std::string title = "Line, " + model_name;
  if (result.end != LineEnd::Arrived) title += " (stopped)";
  if (!write_file(dir + "/line.dat", line_picture_data(result)) ||
      !write_file(dir + "/line.plt", line_picture_script("line.dat", "line.png", title))) {
    why = "cannot write the temporary files in " + dir;
    return false;
  }
  const int status = run_gnuplot(gnuplot, "line.plt", dir);
  if (status != 0) {
    why = status < 0 ? gnuplot + " cannot be started: " + std::strerror(errno)
                     : "gnuplot failed with status " + std::to_string(status) + "; no picture written";
    return false;
  }
  std::ifstream in(dir + "/line.png", std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.size() < 8 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n", 8) != 0) {
    why = "gnuplot wrote no PNG picture; no picture written";
    return false;
  }
  // Through a file beside the target moved over it: the earlier picture stays on failure.
  std::string pending = png_path + ".XXXXXX";
  const int fd = ::mkstemp(pending.data());
  if (fd < 0) {
    why = "cannot write " + png_path + ": " + std::strerror(errno);
    return false;
  }
  ::close(fd);
  const mode_t mask = ::umask(0);
  ::umask(mask);
  if (!write_file(pending, bytes) || ::chmod(pending.c_str(), 0666 & ~mask) != 0 ||
      ::rename(pending.c_str(), png_path.c_str()) != 0) {
    why = "cannot write " + png_path + ": " + std::strerror(errno);
    ::unlink(pending.c_str());
    return false;
  }
  return true;
}

}  // namespace regmap
