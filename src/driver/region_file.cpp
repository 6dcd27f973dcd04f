#include "driver/region_file.h"

#include <exception>
#include <new>
#include <string>

#include "driver/console.h"
#include "driver/side_file.h"

namespace regmap {

bool write_region_file(const double PFLU[6], const double PMAP[6], FileSystem& files,
                       ByteSink& errors) {
  const Fluids fluids{PFLU[0], PFLU[1], PFLU[2], PFLU[3], PFLU[4] / 1000, PFLU[5]};
  const Window window{PMAP[0], PMAP[1], PMAP[2], PMAP[3], PMAP[4], PMAP[5]};
  std::string text;
  std::string failure;
  try {
    text = region_file_text(region_map(fluids, window, Model::TaitelDukler1976));
  } catch (const std::bad_alloc&) {
    failure = "out of memory";
  } catch (const std::exception& e) {
    failure = e.what();
  }
  constexpr const char* kConsequence =
      "the map is still traced and written; its picture has no regions";
  if (!failure.empty()) {
    const std::string warning = std::string("Regmap24: warning: cannot compute the regions of ") +
                                kRegionFileName + ": " + failure + " (" + kConsequence + ")\n";
    errors.write(warning.data(), warning.size());
    errors.flush();
    // An empty file, so that the picture does not take the regions of an earlier run.
    write_side_file(kRegionFileName, "", files, errors, kConsequence);
    return false;
  }
  return write_side_file(kRegionFileName, text, files, errors, kConsequence);
}

}  // namespace regmap
