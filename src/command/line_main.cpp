// regmap24-line: the pressure, regime and holdup along a pipeline of straight segments.
#include "command/line_command.h"

int main(int argc, char** argv) { return regmap::run_line_command(argc, argv); }
