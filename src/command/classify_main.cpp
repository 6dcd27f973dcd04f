// regmap24-classify: the regime of gas-liquid operating points on the Taitel-Dukler map.
#include "command/classify_command.h"

int main(int argc, char** argv) { return regmap::run_classify_command(argc, argv); }
