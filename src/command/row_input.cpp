#include "command/row_input.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <span>
#include <string>

namespace regmap {

namespace {

void report_bad_row(long number, const char* problem) {
  const std::string line =
      "regmap24-classify: line " + std::to_string(number) + ": " + problem + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace

bool RowInput::next(double& jg, double& jl) {
  std::string_view line;
  bool too_long = false;
  while (reader_.next(line, too_long)) {
    ++number_;
    const Row row = too_long ? Row{RowKind::Bad, 0, 0, "line too long"} : parse_row(line);
    if (row.kind == RowKind::Blank || row.kind == RowKind::Comment) continue;
    const bool may_be_header = first_;
    first_ = false;
    if (row.kind == RowKind::Header && may_be_header) continue;
    if (row.kind != RowKind::Point) {
      report_bad_row(number_, row.kind == RowKind::Header
                                  ? "a header is allowed only on the first row"
                                  : row.problem);
      bad_ = true;
      continue;
    }
    jg = row.jg;
    jl = row.jl;
    return true;
  }
  if (reader_.error() != 0) {
    const std::string text = std::string("regmap24-classify: cannot read the input: ") +
                             std::strerror(reader_.error()) + "\n";
    std::fwrite(text.data(), 1, text.size(), stderr);
    bad_ = true;
  }
  return false;
}

void classify_rows(const Classifier& classifier, RowInput& in, OutputBuffer& out, unsigned threads) {
  out.put(csv_header(classifier.model()));
  struct Chunk {
    double jg[kChunkRows];
    double jl[kChunkRows];
    Classification result[kChunkRows];
  };
  const auto chunk = std::make_unique<Chunk>();
  for (bool end = false; !end && out.error() == 0;) {
    std::size_t rows = 0;
    while (rows < kChunkRows && in.next(chunk->jg[rows], chunk->jl[rows])) ++rows;
    end = rows < kChunkRows;
    classifier.classify(std::span<const double>(chunk->jg, rows), std::span<const double>(chunk->jl, rows),
                        std::span<Classification>(chunk->result, rows), threads);
    for (std::size_t i = 0; i < rows && out.error() == 0; ++i) {
      write_csv_row(out, chunk->jg[i], chunk->jl[i], chunk->result[i], classifier.model());
    }
  }
}

}  // namespace regmap
