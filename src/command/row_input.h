// The rows mode of regmap24-classify: the points of the input read a chunk at a time,
// each chunk classified by the library's batch classification (on its thread pool) and
// written in input order before the next chunk is read, so memory stays bounded whatever
// the length of the input.
#pragma once

#include <string>

#include "command/classify_io.h"
#include "regmap24/regmap24.h"

namespace regmap {

// The points of an input of rows: a header on the first row names the columns (jg,jl
// without one); blank lines and comments are passed over; every bad row, and every row
// whose fluids the model refuses, is named with its line number on standard error.
class RowInput {
 public:
  // The rows' fluids are those of `classifier` with the row's columns put in, checked
  // against its model.
  RowInput(int fd, const Classifier& classifier) : reader_(fd), classifier_(classifier) {}
  // Reads up to the first row, a header or a point. False when the header cannot be used
  // (an unknown or repeated column name, jg or jl missing): it is named on standard error
  // and no row can be read.
  bool start();
  const RowLayout& layout() const { return layout_; }
  // The next usable point, with its fluids; false at the end of the input.
  bool next(Row& row, Fluids& fluids);
  // At least one row was bad, or the input could not be read.
  bool had_bad_rows() const { return bad_; }

 private:
  // A parsed line: true when it is a usable point.
  bool take(long number, const Row& row, Fluids& fluids);
  // The refusal of the model for `fluids` ("" when usable), remembered for the last fluids
  // checked, so a run of rows with the same fluids is checked once.
  const std::string& refusal_of(const Fluids& fluids);

  LineReader reader_;
  const Classifier& classifier_;
  RowLayout layout_;
  long number_ = 0;
  bool bad_ = false;
  // The first row when it is not a header, read by start().
  bool pending_ = false;
  long pending_number_ = 0;
  Row pending_row_;
  bool checked_ = false;
  Fluids checked_fluids_;
  std::string checked_refusal_;
};

// Rows per chunk: a few milliseconds of work for each thread of a two-processor machine,
// and about 1.5 MB of points, fluids and results.
inline constexpr int kChunkRows = 4096;

// Writes the CSV header, then classifies the points of `in` with `classifier` a chunk at
// a time on `threads` threads (as Classifier::classify, or for the rows' own fluids as
// regmap::classify with fluids per point) and writes one row per point, in input order:
// the classification, then the fluid columns of the input (in its order), then with
// `with_margins` the four margins. Stops reading as soon as the output has failed
// (out.error()). False when the input's header cannot be used (nothing written).
bool classify_rows(const Classifier& classifier, RowInput& in, OutputBuffer& out, unsigned threads,
                   bool with_margins);

}  // namespace regmap
