"""regmap24-classify against a peer: the Taitel-Dukler classification of the Python
fluids library (fluids.two_phase.Taitel_Dukler_regime) on a 40 x 40 logarithmic grid of
the default horizontal case, air and water in a 50 mm pipe (JG 0.01-300 m/s, JL
0.003-30 m/s). The peer fits the curves of the published figure and takes mass flow and
quality; Regmap24 solves the momentum balance of the stratified layers. At least 93 % of
the points must agree, and every disagreement must lie next to a boundary: within one grid
cell of a point that Regmap24 puts into the peer's regime.

The command is found in REGMAP24_CLASSIFY (set by CTest), else build/release/.
"""
import math
import os
import subprocess

import pytest

import fluids.two_phase as fluids_two_phase

RHO_G, RHO_L, MU_G, MU_L, D = 1.2, 1000.0, 1.812e-5, 1e-3, 0.05
AREA = math.pi / 4 * D * D
N = 40
REQUIRED_AGREEMENT = 0.93

PEER_CODES = {
    "stratified smooth": "SS",
    "stratified wavy": "SW",
    "intermittent": "I",
    "annular": "A",
    "bubbly": "DB",
}


def command():
    here = os.path.dirname(os.path.abspath(__file__))
    default = os.path.join(here, "..", "..", "build", "release", "regmap24-classify")
    return os.environ.get("REGMAP24_CLASSIFY", default)


def grid():
    jg = [0.01 * 30000 ** (i / (N - 1)) for i in range(N)]
    jl = [0.003 * 10000 ** (j / (N - 1)) for j in range(N)]
    return jg, jl


def ours(jg, jl):
    rows = "jg,jl\n" + "".join(f"{g!r},{l!r}\n" for l in jl for g in jg)
    out = subprocess.run([command()], input=rows, capture_output=True, text=True, check=True)
    lines = out.stdout.splitlines()
    assert lines[0].startswith("jg,jl,regime,")
    codes = [line.split(",")[2] for line in lines[1:]]
    assert len(codes) == N * N
    return [codes[j * N:(j + 1) * N] for j in range(N)]  # [jl index][jg index]


def peer(jg, jl):
    result = []
    for l in jl:
        row = []
        for g in jg:
            m = (RHO_G * g + RHO_L * l) * AREA
            x = RHO_G * g * AREA / m
            regime = fluids_two_phase.Taitel_Dukler_regime(m, x, RHO_L, RHO_G, MU_L, MU_G, D, 0)[0]
            row.append(PEER_CODES[regime])
        result.append(row)
    return result


def test_agreement_with_fluids_taitel_dukler():
    jg, jl = grid()
    a, b = ours(jg, jl), peer(jg, jl)
    agree = sum(a[j][i] == b[j][i] for j in range(N) for i in range(N))
    share = agree / (N * N)
    print(f"agreement with fluids.Taitel_Dukler_regime: {agree} of {N * N} points, {100 * share:.1f} %")

    far = []
    for j in range(N):
        for i in range(N):
            if a[j][i] == b[j][i]:
                continue
            near = [a[jj][ii] for jj in range(max(0, j - 1), min(N, j + 2))
                    for ii in range(max(0, i - 1), min(N, i + 2))]
            if b[j][i] not in near:
                far.append((jg[i], jl[j], a[j][i], b[j][i]))
    assert share >= REQUIRED_AGREEMENT, f"{100 * share:.1f} % agreement"
    assert not far, "disagreements away from a boundary (jg, jl, ours, peer): " + repr(far)
