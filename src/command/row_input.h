// The rows mode of regmap24-classify: the points of the input read a chunk at a time,
// each chunk classified by the library's batch classification (on its thread pool) and
// written in input order before the next chunk is read, so memory stays bounded whatever
// the length of the input.
#pragma once

#include "command/classify_io.h"
#include "regmap24/regmap24.h"

namespace regmap {

// The points of an input of rows: blank lines, comments and a header on the first row are
// passed over; every bad row is named with its line number on standard error.
class RowInput {
 public:
  explicit RowInput(int fd) : reader_(fd) {}
  // The next point; false at the end of the input.
  bool next(double& jg, double& jl);
  // At least one row was bad, or the input could not be read.
  bool had_bad_rows() const { return bad_; }

 private:
  LineReader reader_;
  long number_ = 0;
  bool first_ = true;
  bool bad_ = false;
};

// Rows per chunk: a few milliseconds of work for each thread of a two-processor machine,
// and about 0.6 MB of points and results.
inline constexpr int kChunkRows = 4096;

// Writes the CSV header, then classifies the points of `in` with `classifier` a chunk at
// a time on `threads` threads (as Classifier::classify) and writes one row per point, in
// input order. Stops reading as soon as the output has failed (out.error()).
void classify_rows(const Classifier& classifier, RowInput& in, OutputBuffer& out, unsigned threads);

}  // namespace regmap
