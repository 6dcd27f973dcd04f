#include "driver/case_file.h"

#include <string>

#include "driver/side_file.h"

namespace regmap {

std::string case_file_text(const double PFLU[6]) {
  return case_file_text(CaseValues{{PFLU[0], PFLU[1], PFLU[2], PFLU[3], PFLU[4], PFLU[5]}});
}

bool write_case_file(const double PFLU[6], FileSystem& files, ByteSink& errors) {
  return write_side_file(kCaseFileName, case_file_text(PFLU), files, errors,
                         "the map is still traced and written; its picture has no case");
}

}  // namespace regmap
