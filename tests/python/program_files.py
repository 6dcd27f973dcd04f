"""Running the program Regmap24 and reading back its curve file, for comparisons with the
module. The program path comes from REGMAP24_EXE (set by the test registration)."""

import os
import stat
import subprocess

# The line that stands for a triple point without a value at the head of its block.
MISSING_POINT_LINE = "             ?             ?"

# The menu parameter numbers of the keyword arguments of regmap24.trace.
FLUID_MENU = ("gas_density", "liquid_density", "gas_viscosity", "liquid_viscosity",
              "diameter", "inclination")
MAP_MENU = ("jg_min", "jg_max", "jl_min", "jl_max", "points_per_decade_gas",
            "points_per_decade_liquid")

# The blocks of the curve file in their order, each with the triple point at its head.
BLOCKS = (("B", "AB"), ("A_lower", "AB"), ("A_upper", "AB"), ("D", "BD"), ("C", "AC"))


def scientific(value, width=14, decimals=6):
    """The program's scientific layout: the value expanded to 17 significant digits, cut
    to 1 + decimals digits with rounding half away from zero on that expansion, exponent
    "E+dd" (sign and three digits without the letter beyond 99), right-justified; a value
    that does not fit or is not finite gives asterisks."""
    if value != value or value in (float("inf"), float("-inf")):
        return "*" * width
    if value == 0:
        text = "0." + "0" * decimals + "E+00"
    else:
        mantissa, exponent = ("%.16e" % abs(value)).split("e")
        digits = mantissa.replace(".", "")
        exponent = int(exponent)
        count = decimals + 1
        kept = int(digits[:count])
        if digits[count] >= "5":
            kept += 1
            if kept == 10 ** count:  # the carry ran out of the leading digit
                kept //= 10
                exponent += 1
        kept = str(kept)
        exp_text = "E%+03d" % exponent if abs(exponent) <= 99 else "%+04d" % exponent
        text = ("-" if value < 0 else "") + kept[0] + "." + kept[1:] + exp_text
    return text.rjust(width) if len(text) <= width else "*" * width


def point_line(jg, jl):
    return scientific(jg) + scientific(jl)


def expected_blocks(m):
    """The blocks of the curve file that the traced map `m` stands for: its triple point at
    the head (the missing-point line where it has no value), then the curve's points."""
    blocks = []
    for curve, head in BLOCKS:
        point = m.triple_points[head]
        lines = [MISSING_POINT_LINE if point is None else point_line(*point)]
        c = m.curves[curve]
        lines += [point_line(jg, jl) for jg, jl in zip(c.jg.tolist(), c.jl.tolist())]
        blocks.append(lines)
    return blocks


def read_blocks(path):
    """The point lines of each block of a curve file: lines ended by CR LF, blocks
    separated by two empty lines."""
    data = open(path, "rb").read().decode("ascii")
    assert data.endswith("\r\n"), "the curve file does not end with CR LF"
    lines = data[:-2].split("\r\n")
    assert all("\n" not in line and "\r" not in line for line in lines), "lone CR or LF"
    blocks = [[]]
    i = 0
    while i < len(lines):
        if lines[i] == "":
            assert i + 1 < len(lines) and lines[i + 1] == "", f"single empty line {i + 1}"
            blocks.append([])
            i += 2
        else:
            blocks[-1].append(lines[i])
            i += 1
    return blocks


def menu_replies(**kwargs):
    """The menu replies that set the keyword arguments of regmap24.trace (SI) in the
    program's menus (diameter in mm), then leave both menus."""
    unknown = set(kwargs) - set(FLUID_MENU) - set(MAP_MENU)
    assert not unknown, unknown
    replies = []
    for menu in (FLUID_MENU, MAP_MENU):
        for number, name in enumerate(menu, start=1):
            if name in kwargs:
                value = kwargs[name] * 1000 if name == "diameter" else kwargs[name]
                replies.append(f"{number},{value!r}")
        replies.append("0,0")
    return "\n".join(replies) + "\n"


def run_program(workdir, **kwargs):
    """Runs Regmap24 in `workdir` with the menus set from `kwargs`, a plotter that only
    exits 0 first on PATH, and returns the path of its curve file."""
    exe = os.environ["REGMAP24_EXE"]
    bindir = os.path.join(workdir, "bin")
    os.makedirs(bindir, exist_ok=True)
    plotter = os.path.join(bindir, "wgnuplot.exe")
    with open(plotter, "w") as f:
        f.write("#!/bin/sh\nexit 0\n")
    os.chmod(plotter, os.stat(plotter).st_mode | stat.S_IXUSR)
    env = dict(os.environ, PATH=bindir + os.pathsep + os.environ.get("PATH", ""))
    run = subprocess.run([exe], input=menu_replies(**kwargs), cwd=workdir, env=env,
                         capture_output=True, text=True, timeout=120)
    assert run.returncode == 0, run.stderr
    assert "Gnuplot script launch was not successful" not in run.stdout
    return os.path.join(workdir, "Regmap24.out")
