#include "command/row_input.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <span>
#include <string>

namespace regmap {

namespace {

void report_line(long number, const std::string& text) {
  const std::string line = "regmap24-classify: line " + std::to_string(number) + ": " + text + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
}

// A refused field of the library under the name of its column.
const char* column_of_field(const std::string& field) {
  if (field == "diameter_m") return "diameter";
  if (field == "inclination_deg") return "inclination";
  return field.c_str();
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
    } else {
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

const std::string& RowInput::refusal_of(const Fluids& fluids) {
  if (checked_ && std::memcmp(&checked_fluids_, &fluids, sizeof(Fluids)) == 0) return checked_refusal_;
  checked_ = true;
  checked_fluids_ = fluids;
  checked_refusal_.clear();
  try {
    const Classifier check(fluids, classifier_.model());
  } catch (const InputError& e) {
    for (const InputError::Refusal& r : e.refusals()) {
      if (!checked_refusal_.empty()) checked_refusal_ += "; ";
      checked_refusal_ += std::string(column_of_field(r.field)) + ": " + r.reason;
    }
  }
  return checked_refusal_;
}

bool RowInput::take(long number, const Row& row, Fluids& fluids) {
  if (row.kind == RowKind::Blank || row.kind == RowKind::Comment) return false;
  if (row.kind != RowKind::Point) {
    // "a header ...", or the column and its problem ("jg is not a number").
    std::string text;
    if (row.kind == RowKind::Header) {
      text = "a header is allowed only on the first row";
    } else {
      text = row.field;
      if (!text.empty()) text += ' ';
      text += row.problem;
    }
    report_line(number, text);
    bad_ = true;
    return false;
  }
  if (!layout_.has_fluids()) return true;
  fluids = row_fluids(classifier_.fluids(), layout_, row);
  const std::string& refusal = refusal_of(fluids);
  if (refusal.empty()) return true;
  report_line(number, refusal);
  bad_ = true;
  return false;
}

bool RowInput::next(Row& row, Fluids& fluids) {
  if (pending_) {
    pending_ = false;
    row = pending_row_;
    if (take(pending_number_, row, fluids)) return true;
  }
  std::string_view line;
  bool too_long = false;
  while (reader_.next(line, too_long)) {
    ++number_;
    if (too_long) {
      row = Row{};
      row.kind = RowKind::Bad;
      row.problem = "line too long";
    } else {
      row = parse_row(line, layout_);
      if (row.kind == RowKind::Bad && looks_like_header(line)) {
        RowLayout other;
        if (parse_header(line, other).empty()) row.kind = RowKind::Header;
      }
    }
    if (take(number_, row, fluids)) return true;
  }
  if (reader_.error() != 0) {
    const std::string text = std::string("regmap24-classify: cannot read the input: ") +
                             std::strerror(reader_.error()) + "\n";
    std::fwrite(text.data(), 1, text.size(), stderr);
    bad_ = true;
  }
  return false;
}

bool classify_rows(const Classifier& classifier, RowInput& in, OutputBuffer& out, unsigned threads,
                   bool with_margins) {
  if (!in.start()) return false;
  const RowLayout& layout = in.layout();
  const bool per_row = layout.has_fluids();
  const std::string header = csv_header(classifier.model());
  out.put(std::string_view(header).substr(0, header.size() - 1));
  for (int k = 0; k < layout.count; ++k) {
    if (layout.columns[k] == Column::Jg || layout.columns[k] == Column::Jl) continue;
    out.put(',');
    out.put(std::string_view(column_name(layout.columns[k])));
  }
  if (with_margins) out.put(margin_columns());
  out.put('\n');
  struct Chunk {
    double jg[kChunkRows];
    double jl[kChunkRows];
    Fluids fluids[kChunkRows];
    Row row[kChunkRows];
    Classification result[kChunkRows];
    Margins margins[kChunkRows];
  };
  const auto chunk = std::make_unique<Chunk>();
  for (bool end = false; !end && out.error() == 0;) {
    std::size_t rows = 0;
    while (rows < kChunkRows && in.next(chunk->row[rows], chunk->fluids[rows])) {
      chunk->jg[rows] = chunk->row[rows].jg();
      chunk->jl[rows] = chunk->row[rows].jl();
      ++rows;
    }
    end = rows < kChunkRows;
    const std::span<const double> jg(chunk->jg, rows), jl(chunk->jl, rows);
    const std::span<const Fluids> fluids(chunk->fluids, rows);
    if (per_row) {
      classify(fluids, classifier.model(), jg, jl, std::span<Classification>(chunk->result, rows), threads);
      if (with_margins) margins(fluids, classifier.model(), jg, jl, std::span<Margins>(chunk->margins, rows), threads);
    } else {
      classifier.classify(jg, jl, std::span<Classification>(chunk->result, rows), threads);
      if (with_margins) margins(classifier, jg, jl, std::span<Margins>(chunk->margins, rows), threads);
    }
    for (std::size_t i = 0; i < rows && out.error() == 0; ++i) {
      write_csv_fields(out, chunk->jg[i], chunk->jl[i], chunk->result[i], classifier.model());
      const Row& row = chunk->row[i];
      if (row.echo_length >= 0) {
        out.put(std::string_view(row.echo, static_cast<std::size_t>(row.echo_length)));
      } else {
        for (int k = 0; k < layout.count; ++k) {
          if (layout.columns[k] == Column::Jg || layout.columns[k] == Column::Jl) continue;
          out.put(',');
          out.put(row.value[static_cast<int>(layout.columns[k])]);
        }
      }
      if (with_margins) write_margins(out, chunk->margins[i]);
      out.put('\n');
    }
  }
  return true;
}

}  // namespace regmap
