"""The classification beside a peer: fluids.two_phase.Taitel_Dukler_regime (the Python
library fluids, Debian python3-fluids), which classifies with the correlations of the
same paper. The two differ near the boundaries (the peer uses Blasius friction for both
phases and its own fits of the stratified level), so the check is on the share of agreeing
points over a grid that covers the whole map."""

import collections

import numpy as np
from fluids.two_phase import Taitel_Dukler_regime

import regmap24

PEER_CODES = {"stratified smooth": "SS", "stratified wavy": "SW", "intermittent": "I",
              "annular": "A", "bubbly": "DB"}


def test_agreement_with_the_fluids_library_on_a_40_by_40_grid():
    rhog, rhol, mug, mul, diameter = 1.2, 1000.0, 1.812e-5, 1e-3, 0.05
    area = np.pi * diameter ** 2 / 4
    jg, jl = np.meshgrid(np.logspace(np.log10(0.01), np.log10(300), 40),
                         np.logspace(np.log10(0.003), np.log10(30), 40))
    ours = regmap24.classify(jg, jl, gas_density=rhog, liquid_density=rhol,
                             gas_viscosity=mug, liquid_viscosity=mul, diameter=diameter)
    pairs = collections.Counter()
    for g, l, regime in zip(jg.ravel(), jl.ravel(), ours.regime.ravel()):
        # The peer takes the total mass flow and the gas mass fraction.
        gas, liquid = rhog * g * area, rhol * l * area
        peer = Taitel_Dukler_regime(m=gas + liquid, x=gas / (gas + liquid), rhol=rhol,
                                    rhog=rhog, mul=mul, mug=mug, D=diameter, angle=0.0,
                                    g=9.81)[0]
        pairs[(str(regime), PEER_CODES[peer])] += 1
    agreeing = sum(n for (a, b), n in pairs.items() if a == b)
    share = agreeing / jg.size
    print(f"agreement with fluids: {share:.1%}; disagreements: "
          f"{sorted(((a, b, n) for (a, b), n in pairs.items() if a != b), key=lambda t: -t[2])}")
    assert share >= 0.93, pairs
