// The rows mode of regmap24-classify: the points of the input read a chunk at a time,
// each chunk classified by the library's batch classification (on its thread pool) and
// written in input order before the next chunk is read, so memory stays bounded whatever
// the length of the input.
#pragma once

#include <deque>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "command/classify_io.h"
#include "regmap24/regmap24.h"

namespace regmap {

// The rows of an input: a header on the first row names the columns (jg,jl without one);
// blank lines and comments are passed over; every other line is a row, a point or a bad
// row. A bad row, or one whose fluids the model refuses, is named with its line number on
// standard error and comes back with its message for the output.
class RowInput {
 public:
  // The rows' fluids are those of `classifier` with the row's columns put in, checked
  // against its model.
  RowInput(int fd, const Classifier& classifier) : reader_(fd), classifier_(classifier) {}
  // Reads up to the first row, a header or a point. False when the header cannot be used
  // (a repeated column, an unknown unit, jg or jl missing): it is named on standard error
  // and no row can be read.
  bool start();
  const RowLayout& layout() const { return layout_; }
  // The next row, with its fluids; false at the end of the input. A row of kind Bad (the
  // model's refusals too) carries its message in `message`.
  bool next(Row& row, Fluids& fluids, std::string_view& message);
  // At least one row was bad, or the input could not be read.
  bool had_bad_rows() const { return bad_; }
  // The rows read (points and bad rows).
  long rows() const { return rows_; }

 private:
  // Checks a parsed line; false for a line that is not a row (blank, comment).
  bool take(long number, Row& row, Fluids& fluids, std::string_view& message);
  // The refusal of the model for `fluids` ("" when usable), remembered for the last fluids
  // checked, so a run of rows with the same fluids is checked once. Warns, once per text,
  // about the implausible values of the row's columns.
  const std::string& refusal_of(long number, const Fluids& fluids);
  void refuse(long number, Row& row, std::string text, std::string_view& message);

  LineReader reader_;
  const Classifier& classifier_;
  RowLayout layout_;
  long number_ = 0;
  long rows_ = 0;
  bool bad_ = false;
  // The first row when it is not a header, read by start().
  bool pending_ = false;
  long pending_number_ = 0;
  Row pending_row_;
  bool checked_ = false;
  Fluids checked_fluids_;
  std::string checked_refusal_;
  // The messages of the bad rows of the current chunk, kept until the chunk is written.
  std::deque<std::string> messages_;
  std::set<std::string> warned_;

 public:
  // Forgets the messages of the rows already written (between chunks).
  void clear_messages() { messages_.clear(); }
};

// Rows per chunk: a few milliseconds of work for each thread of a two-processor machine,
// and about 1.5 MB of points, fluids and results.
inline constexpr int kChunkRows = 4096;

// Writes the CSV header, then classifies the points of `in` with `classifier` a chunk at
// a time on `threads` threads (as Classifier::classify, or for the rows' own fluids as
// regmap::classify with fluids per point) and writes one row per input row, in input
// order: the classification (NONE and empty for a bad row), then the columns of the input
// other than jg and jl as it spells them (in its order, under its header's names), then
// with `with_margins` the four margins, then the message of a bad row (empty for a point).
// Stops reading as soon as the output has failed (out.error()). False when the input's
// header cannot be used (nothing written).
bool classify_rows(const Classifier& classifier, RowInput& in, OutputBuffer& out, unsigned threads,
                   bool with_margins);

}  // namespace regmap
