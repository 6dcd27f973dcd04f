#include "command/line_command.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "command/input_file.h"
#include "command/line_picture.h"
#include "regmap24/line.h"
#include "regmap24/regmap24.h"

namespace regmap {

namespace {

constexpr const char* kName = "regmap24-line";
constexpr int kStopped = 1;
constexpr int kBadInput = 2;
// The most bytes of a file of segments: some hundred thousand segments.
constexpr std::size_t kSegmentFileLimit = kPointsFileLimit;

void error_line(const std::string& text) {
  const std::string line = std::string(kName) + ": " + text + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

std::vector<std::string_view> split_fields(std::string_view line) {
  std::vector<std::string_view> fields;
  for (;;) {
    const std::size_t comma = line.find(',');
    fields.push_back(trim(line.substr(0, comma)));
    if (comma == std::string_view::npos) return fields;
    line.remove_prefix(comma + 1);
  }
}

// The shortest text that reads back to the same double; "" for NaN or infinity.
void put_number(std::string& out, double v) {
  if (!std::isfinite(v)) return;
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
}

// The column of a header name: 0 length, 1 inclination, 2 diameter; -1 for another name.
int column_of(std::string_view name) {
  if (name == "length" || name == "length_m") return 0;
  if (name == "inclination" || name == "inclination_deg") return 1;
  if (name == "diameter" || name == "diameter_m") return 2;
  return -1;
}

constexpr const char* kColumnNames[3] = {"length", "inclination", "diameter"};

// The column named by a field of the library's Segment.
const char* column_of_field(const char* field) {
  const std::string_view f(field);
  if (f == "length_m") return "length";
  if (f == "inclination_deg") return "inclination";
  return "diameter";
}

// Writes `text` to `path` through a new file beside it moved over it, so that a failed
// write leaves the earlier file; "-" is standard output. False with errno set.
bool write_text(const std::string& path, const std::string& text) {
  if (path == "-") {
    return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0;
  }
  std::string pending = path + ".XXXXXX";
  const int fd = ::mkstemp(pending.data());
  if (fd < 0) return false;
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int e = errno;
      ::close(fd);
      ::unlink(pending.c_str());
      errno = e;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0666 & ~mask);
  if (::close(fd) != 0 || ::rename(pending.c_str(), path.c_str()) != 0) {
    const int e = errno;
    ::unlink(pending.c_str());
    errno = e;
    return false;
  }
  return true;
}

}  // namespace

bool read_segments(std::string_view text, std::vector<Segment>& segments, std::string& error,
                   std::vector<long>* lines) {
  segments.clear();
  if (lines != nullptr) lines->clear();
  int order[3] = {0, 1, 2};  // order[k]: the column of field k
  bool first = true;
  long line_number = 0;
  while (!text.empty()) {
    const std::size_t nl = text.find('\n');
    const std::string_view raw = text.substr(0, nl);
    text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
    ++line_number;
    const std::string_view line = trim(raw);
    if (line.empty() || line.front() == '#') continue;
    const auto fields = split_fields(line);
    const std::string where = std::to_string(line_number) + ": ";
    if (first) {
      first = false;
      bool any_number = false;
      for (std::string_view f : fields) {
        double v = 0;
        const auto r = std::from_chars(f.data(), f.data() + f.size(), v);
        if (!f.empty() && r.ec == std::errc() && r.ptr == f.data() + f.size()) any_number = true;
      }
      if (!any_number) {
        bool seen[3] = {false, false, false};
        if (fields.size() != 3) {
          error = where + "the header must name the three columns length, inclination, diameter";
          return false;
        }
        for (int k = 0; k < 3; ++k) {
          const int col = column_of(fields[static_cast<std::size_t>(k)]);
          if (col < 0 || seen[col]) {
            error = where + "header: unknown or repeated column \"" + std::string(fields[static_cast<std::size_t>(k)]) +
                    "\" (the columns are length, inclination, diameter)";
            return false;
          }
          seen[col] = true;
          order[col] = k;
        }
        continue;
      }
    }
    if (fields.size() != 3) {
      error = where + "a segment has three fields (length, inclination, diameter), this row " +
              std::to_string(fields.size());
      return false;
    }
    double v[3];
    for (int col = 0; col < 3; ++col) {
      const std::string_view f = fields[static_cast<std::size_t>(order[col])];
      const auto r = std::from_chars(f.data(), f.data() + f.size(), v[col]);
      if (f.empty() || r.ec != std::errc() || r.ptr != f.data() + f.size()) {
        error = where + kColumnNames[col] + ": not a number: \"" + std::string(f) + "\"";
        return false;
      }
    }
    const Segment s{v[0], v[1], v[2]};
    const char* field = nullptr;
    const char* reason = nullptr;
    if (segment_refusal(s, field, reason)) {
      error = where + column_of_field(field) + ": " + reason;
      return false;
    }
    segments.push_back(s);
    if (lines != nullptr) lines->push_back(line_number);
  }
  if (segments.empty()) {
    error = "the file has no segment";
    return false;
  }
  return true;
}

std::string line_table_text(const LineResult& result, bool margins) {
  std::string out = "x,elevation,pressure,gas_density,jg,jl,regime,holdup,dpdx,dpdx_friction,dpdx_gravity,segment";
  out += margins ? ",jl_up,jl_down,jg_up,jg_down\n" : "\n";
  for (const LineStep& s : result.steps) {
    for (double v : {s.x, s.elevation, s.pressure, s.gas_density, s.jg, s.jl}) {
      put_number(out, v);
      out += ',';
    }
    out += regime_code(s.regime);
    for (double v : {s.holdup, s.dpdx, s.dpdx_friction, s.dpdx_gravity}) {
      out += ',';
      put_number(out, v);
    }
    out += ',';
    out += std::to_string(s.segment);
    if (margins) {
      for (double v : {s.margins.jl_up, s.margins.jl_down, s.margins.jg_up, s.margins.jg_down}) {
        out += ',';
        put_number(out, v);
      }
    }
    out += '\n';
  }
  return out;
}

std::string line_summary_text(const LineResult& result) {
  std::string out;
  const auto number = [&](const char* name, double v) {
    out += name;
    out += ',';
    put_number(out, v);
    out += '\n';
  };
  number("inlet_pressure", result.inlet_pressure);
  number("outlet_pressure", result.outlet_pressure);
  number("friction_drop", result.friction_drop);
  number("gravity_drop", result.gravity_drop);
  number("liquid_inventory", result.liquid_inventory);
  for (std::size_t k = 0; k + 1 < kRegimeCount; ++k) {
    out += "length_";
    out += regime_code(static_cast<Regime>(k));
    out += ',';
    put_number(out, result.regime_length[k]);
    out += '\n';
  }
  out += "end,";
  out += line_end_name(result.end);
  out += '\n';
  if (result.end != LineEnd::Arrived) {
    number("stop_x", result.stop_x);
    out += "stop_segment," + std::to_string(result.stop_segment) + "\n";
    out += "reason,\"";
    out += result.reason;
    out += "\"\n";
  }
  return out;
}

int run_line_command(int argc, char** argv) {
  CLI::App app{
      "Marches a pipeline of straight segments (a CSV FILE of length (m), inclination "
      "(degrees, positive downward) and diameter (m), one segment a row, an optional header "
      "naming the columns) from its inlet pressure, or back from its outlet pressure, with "
      "the regime, holdup and pressure gradient of a flow-pattern model at every step; the "
      "gas density is proportional to the absolute pressure (isothermal). Writes the "
      "per-step CSV (x,elevation,pressure,gas_density,jg,jl,regime,holdup,dpdx,"
      "dpdx_friction,dpdx_gravity,segment; dpdx = -dp/dx, Pa/m) and the totals as name,value "
      "lines on standard error or in --summary FILE.",
      kName};
  app.set_version_flag("--version", std::string(kName) + " " + version());
  std::string input = "-", output = "-", summary, png, model_name = "barnea1987";
  LineFlow flow;
  LineOptions options;
  double inlet = NAN, outlet = NAN;
  app.add_option("file", input, "The segments (CSV); - or none for standard input");
  app.add_option("--gas-mass-flow", flow.gas_mass_flow, "Gas mass flow rate, kg/s")->required();
  app.add_option("--liquid-mass-flow", flow.liquid_mass_flow, "Liquid mass flow rate, kg/s")->required();
  CLI::Option* o_in = app.add_option("--inlet-pressure", inlet, "Inlet pressure, Pa absolute");
  CLI::Option* o_out = app.add_option("--outlet-pressure", outlet, "Outlet pressure, Pa absolute (march back to the inlet)");
  o_in->excludes(o_out);
  app.add_option("--gas-density", flow.gas.reference_density, "Gas density at the reference pressure, kg/m3")->required();
  app.add_option("--reference-pressure", flow.gas.reference_pressure, "Pressure of --gas-density, Pa absolute")->required();
  app.add_option("--liquid-density", flow.liquid_density, "Liquid density, kg/m3")->capture_default_str();
  app.add_option("--gas-viscosity", flow.gas_viscosity, "Gas dynamic viscosity, Pa s")->capture_default_str();
  app.add_option("--liquid-viscosity", flow.liquid_viscosity, "Liquid dynamic viscosity, Pa s")->capture_default_str();
  app.add_option("--surface-tension", flow.surface_tension, "Surface tension, N/m")->capture_default_str();
  app.add_option("--model", model_name, "The flow-pattern model: td1976 or barnea1987")
      ->check(CLI::IsMember({"td1976", "barnea1987"}))
      ->capture_default_str();
  app.add_option("--tolerance", options.relative_tolerance, "Local error allowed per step, relative to the pressure")
      ->capture_default_str();
  app.add_option("--max-step", options.max_step_m, "Longest step, m (also the widest spacing of the rows)");
  app.add_option("--minimum-pressure", options.minimum_pressure,
                 "The march stops where the pressure would fall below this, Pa absolute")
      ->capture_default_str();
  app.add_flag("--margins", options.margins, "Add the margins of each row (jl_up,jl_down,jg_up,jg_down)");
  app.add_option("-o,--output", output, "The per-step CSV; - for standard output (default)");
  app.add_option("--summary", summary, "Write the totals to FILE instead of standard error");
  app.add_option("--png", png, "Draw the line (elevation, pressure and holdup along it, coloured by regime) to a PNG FILE (needs gnuplot)");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    if (e.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) return app.exit(e);
    error_line(e.what());
    return kBadInput;
  }
  if (o_in->count() + o_out->count() != 1) {
    error_line("give exactly one of --inlet-pressure and --outlet-pressure");
    return kBadInput;
  }
  // The segments, read whole but bounded: a regular file, or standard input (a file or a
  // pipe) up to the same size.
  std::string text;
  const std::string failure = input == "-" ? read_input_stream(STDIN_FILENO, kSegmentFileLimit, text)
                                           : read_input_file(input, kSegmentFileLimit, text);
  if (!failure.empty()) {
    error_line((input == "-" ? std::string("standard input") : input) + ": " + failure);
    return kBadInput;
  }
  std::vector<Segment> segments;
  std::vector<long> lines;
  std::string error;
  const std::string source = input == "-" ? std::string("standard input") : input;
  if (!read_segments(text, segments, error, &lines)) {
    error_line(source + ":" + error);
    return kBadInput;
  }
  const Model model = model_name == "td1976" ? Model::TaitelDukler1976 : Model::Barnea1987;
  LineResult result;
  try {
    result = o_in->count() ? line_from_inlet(segments, flow, model, inlet, options)
                           : line_from_outlet(segments, flow, model, outlet, options);
  } catch (const InputError& e) {
    // The options' names for the library's fields.
    std::string field = e.field();
    if (field == "pressure") field = o_in->count() ? "inlet-pressure" : "outlet-pressure";
    if (field == "max_step_m") field = "max-step";
    if (field == "relative_tolerance") field = "tolerance";
    if (field.rfind("segments[", 0) != 0) {
      for (char& c : field) {
        if (c == '_') c = '-';
      }
    }
    if (field.rfind("segments[", 0) == 0) {
      // "segments[i].name": the segment's line of the file and its column.
      const std::size_t i = std::stoul(field.substr(9));
      const std::string name = field.substr(field.find('.') + 1);
      error_line(source + ":" + std::to_string(lines[i]) + ": " + column_of_field(name.c_str()) + ": " +
                 e.reason());
    } else {
      error_line("--" + field + ": " + e.reason());
    }
    return kBadInput;
  }
  int status = result.end == LineEnd::Arrived ? 0 : kStopped;
  if (!write_text(output, line_table_text(result, options.margins))) {
    error_line("cannot write " + output + ": " + std::strerror(errno));
    return kStopped;
  }
  const std::string totals = line_summary_text(result);
  if (summary.empty()) {
    std::fwrite(totals.data(), 1, totals.size(), stderr);
  } else if (!write_text(summary, totals)) {
    error_line("cannot write " + summary + ": " + std::strerror(errno));
    status = kStopped;
  }
  if (result.end != LineEnd::Arrived) {
    char where[64];
    std::snprintf(where, sizeof where, "%.6g m (segment %zu)", result.stop_x, result.stop_segment);
    error_line(std::string("the march stopped at x = ") + where + ": " + result.reason);
  }
  if (!png.empty()) {
    std::string why;
    if (!draw_line_picture(result, model_name, png, why)) {
      error_line(why);
      status = kStopped;
    }
  }
  return status;
}

}  // namespace regmap
