#include "command/row_input.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <span>
#include <string>

namespace regmap {

namespace {

void report_line(long number, const std::string& text) {
  const std::string line = "regmap24-classify: line " + std::to_string(number) + ": " + text + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
}

// The column of a field of Fluids (the library's name in a refusal or a warning).
Column column_of_field(const std::string& field) {
  if (field == "gas_density") return Column::GasDensity;
  if (field == "liquid_density") return Column::LiquidDensity;
  if (field == "gas_viscosity") return Column::GasViscosity;
  if (field == "liquid_viscosity") return Column::LiquidViscosity;
  if (field == "diameter_m") return Column::Diameter;
  if (field == "inclination_deg") return Column::Inclination;
  if (field == "surface_tension") return Column::SurfaceTension;
  return Column::Other;
}

// The name the input gives the column of a field of Fluids with the row's value in the
// unit of its header ("Diameter = 0"), or the option where the value came from an option,
// the case file or the default ("--liquid-density").
std::string name_in(const RowLayout& layout, const std::string& field, const Fluids* fluids = nullptr) {
  const Column column = column_of_field(field);
  for (int k = 0; k < layout.count; ++k) {
    if (layout.columns[k] != column || column == Column::Other) continue;
    std::string name = layout.names[k];
    if (fluids != nullptr) {
      const double values[] = {fluids->gas_density,      fluids->liquid_density, fluids->gas_viscosity,
                               fluids->liquid_viscosity, fluids->diameter_m,     fluids->inclination_deg,
                               fluids->surface_tension};
      char text[32];
      const auto r = std::to_chars(text, text + sizeof text, values[static_cast<int>(column) - 2] / layout.factor[k]);
      name += " = " + std::string(text, r.ptr);
    }
    return name;
  }
  if (column == Column::Other) return field;
  // The value of an option: "--liquid-density".
  std::string option = std::string("--") + column_name(column);
  for (char& c : option) c = c == '_' ? '-' : c;
  return option;
}

}  // namespace

bool RowInput::start() {
  std::string_view line;
  bool too_long = false;
  while (reader_.next(line, too_long)) {
    ++number_;
    if (too_long) {
      pending_row_ = Row{};
      pending_row_.kind = RowKind::Bad;
      pending_row_.problem = "line too long";
      pending_row_.echo_length = -1;
    } else {
      layout_.separator = detect_separator(line);
      const Row row = parse_row(line, layout_);
      if (row.kind == RowKind::Blank || row.kind == RowKind::Comment) continue;
      if (looks_like_header(line)) {
        const std::string problem = parse_header(line, layout_);
        if (!problem.empty()) {
          report_line(number_, problem);
          bad_ = true;
          return false;
        }
        return true;
      }
      pending_row_ = row;
    }
    pending_ = true;
    pending_number_ = number_;
    return true;
  }
  return true;
}

const std::string& RowInput::refusal_of(long number, const Fluids& fluids) {
  if (checked_ && std::memcmp(&checked_fluids_, &fluids, sizeof(Fluids)) == 0) return checked_refusal_;
  checked_ = true;
  checked_fluids_ = fluids;
  checked_refusal_.clear();
  try {
    const Classifier check(fluids, classifier_.model());
  } catch (const InputError& e) {
    for (const InputError::Refusal& r : e.refusals()) {
      if (!checked_refusal_.empty()) checked_refusal_ += "; ";
      checked_refusal_ += name_in(layout_, r.field, &fluids) + ": " + r.reason;
    }
  }
  // Implausible values of the row's own columns, each text once in the run (the options'
  // values are warned about before the rows).
  if (checked_refusal_.empty()) {
    for (const PlausibilityWarning& w : plausibility_warnings(fluids)) {
      const Column column = column_of_field(w.field);
      const bool own = layout_.has(column) || (column == Column::GasDensity && layout_.has(Column::LiquidDensity));
      if (!own || !warned_.insert(w.text).second) continue;
      std::string line = "regmap24-classify: warning: line " + std::to_string(number) + ": ";
      for (int k = 0; k < layout_.count; ++k) {
        if (layout_.columns[k] == column) line += "column \"" + layout_.headers[k] + "\": ";
      }
      line += w.text + "\n";
      std::fwrite(line.data(), 1, line.size(), stderr);
    }
  }
  return checked_refusal_;
}

void RowInput::refuse(long number, Row& row, std::string text, std::string_view& message) {
  report_line(number, text);
  bad_ = true;
  row.kind = RowKind::Bad;
  messages_.push_back(std::move(text));
  message = messages_.back();
}

bool RowInput::take(long number, Row& row, Fluids& fluids, std::string_view& message) {
  message = {};
  if (row.kind == RowKind::Blank || row.kind == RowKind::Comment) return false;
  ++rows_;
  if (row.kind == RowKind::Header) {
    refuse(number, row, "a header is allowed only on the first row", message);
    return true;
  }
  if (row.kind == RowKind::Bad) {
    refuse(number, row, row_problem(row), message);
    return true;
  }
  fluids = classifier_.fluids();
  if (!layout_.has_fluids()) return true;
  fluids = row_fluids(classifier_.fluids(), layout_, row);
  const std::string& refusal = refusal_of(number, fluids);
  if (!refusal.empty()) refuse(number, row, refusal, message);
  return true;
}

bool RowInput::next(Row& row, Fluids& fluids, std::string_view& message) {
  if (pending_) {
    pending_ = false;
    row = pending_row_;
    if (take(pending_number_, row, fluids, message)) return true;
  }
  std::string_view line;
  bool too_long = false;
  while (reader_.next(line, too_long)) {
    ++number_;
    if (too_long) {
      row = Row{};
      row.kind = RowKind::Bad;
      row.problem = "line too long";
      row.echo_length = -1;
    } else {
      row = parse_row(line, layout_);
      if (row.kind == RowKind::Bad && looks_like_header(line)) {
        RowLayout other;
        if (parse_header(line, other).empty()) row.kind = RowKind::Header;
      }
    }
    if (take(number_, row, fluids, message)) return true;
  }
  if (reader_.error() != 0) {
    const std::string text = std::string("regmap24-classify: cannot read the input: ") +
                             std::strerror(reader_.error()) + "\n";
    std::fwrite(text.data(), 1, text.size(), stderr);
    bad_ = true;
  }
  return false;
}

namespace {

// The columns of the input other than jg and jl, as the row spells them; from the values
// for a point whose text did not fit, empty for a bad row whose text did not fit.
void write_echo(OutputBuffer& out, const RowLayout& layout, const Row& row) {
  if (row.echo_length >= 0) {
    out.put(std::string_view(row.echo, static_cast<std::size_t>(row.echo_length)));
    return;
  }
  for (int k = 0; k < layout.count; ++k) {
    const Column column = layout.columns[k];
    if (column == Column::Jg || column == Column::Jl) continue;
    out.put(',');
    if (row.kind == RowKind::Point && column != Column::Other) out.put(row.value[static_cast<int>(column)]);
  }
}

}  // namespace

bool classify_rows(const Classifier& classifier, RowInput& in, OutputBuffer& out, unsigned threads,
                   bool with_margins) {
  if (!in.start()) return false;
  const RowLayout& layout = in.layout();
  const bool per_row = layout.has_fluids();
  const bool hydraulics = classifier.hydraulics() != Hydraulics::Off;
  const std::string header = csv_header(classifier.model(), hydraulics);
  out.put(std::string_view(header).substr(0, header.size() - 1));
  for (int k = 0; k < layout.count; ++k) {
    if (layout.columns[k] == Column::Jg || layout.columns[k] == Column::Jl) continue;
    out.put(',');
    put_csv_field(out, layout.headers[k]);
  }
  if (with_margins) out.put(margin_columns());
  out.put(std::string_view(",message\n"));
  struct Chunk {
    // The points of the chunk's rows, in order; point[i] is the index of row i among them,
    // -1 for a bad row.
    double jg[kChunkRows];
    double jl[kChunkRows];
    Fluids fluids[kChunkRows];
    Classification result[kChunkRows];
    Margins margins[kChunkRows];
    Row row[kChunkRows];
    int point[kChunkRows];
    std::string_view message[kChunkRows];
  };
  const auto chunk = std::make_unique<Chunk>();
  for (bool end = false; !end && out.error() == 0;) {
    std::size_t rows = 0, points = 0;
    in.clear_messages();
    while (rows < kChunkRows && in.next(chunk->row[rows], chunk->fluids[points], chunk->message[rows])) {
      const Row& row = chunk->row[rows];
      if (row.kind == RowKind::Point) {
        chunk->jg[points] = row.jg();
        chunk->jl[points] = row.jl();
        chunk->point[rows] = static_cast<int>(points++);
      } else {
        chunk->point[rows] = -1;
      }
      ++rows;
    }
    end = rows < kChunkRows;
    const std::span<const double> jg(chunk->jg, points), jl(chunk->jl, points);
    const std::span<const Fluids> fluids(chunk->fluids, points);
    if (per_row) {
      classify(fluids, classifier.model(), jg, jl, std::span<Classification>(chunk->result, points), threads,
               classifier.hydraulics());
      if (with_margins) margins(fluids, classifier.model(), jg, jl, std::span<Margins>(chunk->margins, points), threads);
    } else {
      classifier.classify(jg, jl, std::span<Classification>(chunk->result, points), threads);
      if (with_margins) margins(classifier, jg, jl, std::span<Margins>(chunk->margins, points), threads);
    }
    for (std::size_t i = 0; i < rows && out.error() == 0; ++i) {
      const Row& row = chunk->row[i];
      const int p = chunk->point[i];
      if (p >= 0) {
        write_csv_fields(out, chunk->jg[p], chunk->jl[p], chunk->result[p], classifier.model(), hydraulics);
      } else {
        // A bad row: its velocities where they were read, no regime.
        const double g = std::isfinite(row.jg()) && row.jg() > 0 ? row.jg() : std::numeric_limits<double>::quiet_NaN();
        const double l = std::isfinite(row.jl()) && row.jl() > 0 ? row.jl() : std::numeric_limits<double>::quiet_NaN();
        write_csv_fields(out, g, l, Classification{}, classifier.model(), hydraulics);
      }
      write_echo(out, layout, row);
      if (with_margins) {
        if (p >= 0) {
          write_margins(out, chunk->margins[p]);
        } else {
          write_margins(out, Margins{});
        }
      }
      out.put(',');
      put_csv_field(out, chunk->message[i]);
      out.put('\n');
    }
  }
  if (in.rows() == 0 && !in.had_bad_rows()) {
    const std::string_view text = "regmap24-classify: no rows\n";
    std::fwrite(text.data(), 1, text.size(), stderr);
  }
  return true;
}

}  // namespace regmap
