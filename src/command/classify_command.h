// regmap24-classify: the regime of operating points, from rows of an input or on a
// logarithmic grid of the map window.
#pragma once

namespace regmap {

// Runs the command with its arguments; returns the exit status: 0 when every row was
// classified, 2 for a bad option, bad fluid values, an unreadable file or at least one
// bad row (each named on standard error by its line; the other rows are still
// classified), 1 when the output cannot be written.
int run_classify_command(int argc, char** argv);

}  // namespace regmap
