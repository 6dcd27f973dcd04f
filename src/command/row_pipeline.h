// The rows mode of regmap24-classify: the points of the input classified in order, on the
// calling thread or on worker threads, each with the thread's own flow model record.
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

// Classifies the points of `in` for `fluids` (checked already) and writes the CSV header
// and one row per point to `out`, in input order. With more than one thread, a reader
// hands chunks of rows to `threads` workers through a fixed ring of chunks, and writes
// the chunks back in order as they are done: memory stays bounded whatever the input.
void classify_rows(const Fluids& fluids, RowInput& in, OutputBuffer& out, int threads);

}  // namespace regmap
