// Drawing a picture with gnuplot, for the commands' --png: the program found on PATH, a
// private temporary directory for the files it reads, gnuplot run there on a script, and
// the picture moved to its place only when it is complete (a failure leaves no file, or
// the earlier one, at the path asked for).
#pragma once

#include <string>

namespace regmap {

// Whether `path` is a regular file (and executable by this user when asked).
bool is_file(const std::string& path, bool executable);

// The first executable `name` in the absolute directories of PATH, or "". An empty or
// relative entry (the working directory) is passed over: a program is never taken from
// the directory the command happens to run in.
std::string find_on_path(const char* name);

// The one line that says gnuplot is missing and how to install it; `what` is the thing
// that cannot be drawn ("the map").
std::string gnuplot_missing(const std::string& what);

// Writes `bytes` to a new file `path` (created, not there before); false with errno set.
bool write_new_file(const std::string& path, const std::string& bytes);

// Whether `bytes` begin with the PNG signature and hold more than it.
bool is_png(const std::string& bytes);

// Runs `gnuplot script` in the directory `dir` (after `gnuplot -e definitions` when there
// are definitions, commands the command itself has formatted) and waits for it; its
// standard output goes to the command's standard error, so that the command's own output
// stays clean. The environment is the command's without DISPLAY, so that the script writes
// its PNG and opens no window. Returns the exit status (128 + signal), or -1 with errno
// set when it cannot be started.
int run_gnuplot(const std::string& gnuplot, const std::string& script, const std::string& dir,
                const std::string& definitions = {});

// A private temporary directory under TMPDIR (else /tmp), named from `prefix`, removed
// with everything in it when the object goes; path() is "" when it cannot be made (errno
// set).
class TemporaryDirectory {
 public:
  explicit TemporaryDirectory(const char* prefix);
  ~TemporaryDirectory();
  TemporaryDirectory(const TemporaryDirectory&) = delete;
  TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// The picture's file while it is written: a new file beside the target, moved over it by
// commit(); removed if it never is. Made at once, so that a path that cannot be written is
// refused before any work (open() false, errno set).
class PendingFile {
 public:
  explicit PendingFile(const std::string& target);
  ~PendingFile();
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;
  bool open() const { return !path_.empty(); }

  // Writes `bytes` and moves the file to the target, readable as any file the user
  // writes; false with errno set.
  bool commit(const std::string& bytes);

 private:
  std::string target_;
  std::string path_;
};

}  // namespace regmap
