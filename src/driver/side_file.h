// A file written beside the curve and range files for the picture (the case file, the
// region file): written whole in one go, replacing an earlier one. It is not one of the
// program's two output files: a failure to write it is a warning on the error stream, and
// the run, its other files and its exit status go on as without it.
#pragma once

#include <string_view>

namespace regmap {

class ByteSink;
struct FileSystem;

// Writes `text` to the file `name` in the working directory. On a failure it writes one
// line to `errors`, "Regmap24: warning: cannot <open|write|close> file <name>: <reason>"
// followed by " (" `consequence` ")", leaves the file empty where it could cut it (half a
// file would mislead the picture), and returns false.
bool write_side_file(const char* name, std::string_view text, FileSystem& files,
                     ByteSink& errors, const char* consequence);

}  // namespace regmap
