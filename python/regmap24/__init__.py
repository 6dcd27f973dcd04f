"""The Taitel-Dukler flow-pattern map of gas-liquid flow in a horizontal or inclined pipe.

``trace`` computes the map: the triple points AB, BD, AC and the transitions

- A, the Kelvin-Helmholtz limit of the stratified layer (stratified to intermittent or annular),
- B, the liquid filling half the pipe (intermittent against annular),
- C, stratified smooth against stratified wavy,
- D, intermittent against dispersed bubble,

with the numbers that the program Regmap24 writes to its curve file for the same fluids
and window. ``classify`` gives the regime of operating points from the same
stratified-flow model or with the unified model of Barnea (1987), vectorised over numpy
arrays; ``plot_map`` draws the map of either model with matplotlib.

Units are SI (kg/m3, Pa s, m, m/s); the inclination is in degrees, positive for downward
flow. Bad arguments raise ValueError naming the argument and the reason.

Example
-------
>>> import regmap24
>>> m = regmap24.trace(inclination=1.0)    # 1 degree downward
>>> m.triple_points["AB"]                  # (jg, jl), m/s
(3.1652281982843005, 0.48669250579813206)
>>> m.B.jg[:3]
array([3.31131121, 3.63078055, 3.98107171])
>>> regmap24.classify([0.1, 10.0], 0.01).regime
array(['SS', 'SW'], dtype='<U4')
"""

import warnings as _warnings

from . import _regmap24
from ._regmap24 import Curve, Map

__version__ = _regmap24.__version__

__all__ = ["trace", "classify", "line", "Line", "Classification", "columns", "fields",
           "plot_map", "Map", "Curve", "REGIME_NAMES", "PlausibilityWarning", "__version__"]

REGIME_NAMES = {
    "SS": "stratified smooth",
    "SW": "stratified wavy",
    "I": "intermittent",
    "A": "annular",
    "DB": "dispersed bubble",
    "B": "bubble (the unified model, upward)",
    "NONE": "no equilibrium level",
}

MODELS = ("td1976", "barnea1987")

# The library's field table (regmap24/fields.h): (name, part, kind, column, doc) for every
# quantity of every part of the result, then the margins.
_FIELDS = tuple(_regmap24.fields())
_DOCS = {name: doc for name, _part, _kind, _column, doc in _FIELDS}
_DOCS["jg"] = "superficial gas velocity, m/s (broadcast)"
_DOCS["jl"] = "superficial liquid velocity, m/s (broadcast)"
_MARGINS = tuple(name for name, part, *_ in _FIELDS if part == "margins")


class PlausibilityWarning(UserWarning):
    """A value that the model takes but that is probably a slip of unit or of field (a
    diameter of 200 m, meant in mm; a gas denser than half its liquid). The text is that of
    regmap24-classify's warning: "diameter 200 m: did you mean 200 mm?"."""


_FLUID_KEYWORDS = ("gas_density", "liquid_density", "gas_viscosity", "liquid_viscosity",
                   "diameter", "inclination", "surface_tension")


def _warn_implausible(stacklevel, **fluids):
    """warnings.warn of the library's plausibility warnings of the fluids, each distinct text
    once; a keyword may be an array (every distinct case of the arrays is checked). Called
    after the classification, so the arrays broadcast together."""
    import numpy as np
    values = np.broadcast_arrays(*[np.asarray(fluids[k], dtype=float) for k in _FLUID_KEYWORDS])
    table = np.column_stack([np.ravel(v) for v in values])
    cases = table[:1] if table.shape[0] <= 1 or not any(v.ndim for v in values) else np.unique(table, axis=0)
    seen = set()
    for case in cases:
        for _field, text in _regmap24.plausibility_warnings(*(float(x) for x in case)):
            if text not in seen:
                seen.add(text)
                _warnings.warn(text, PlausibilityWarning, stacklevel=stacklevel + 1)


def fields():
    """The library's field table: a list of (name, part, kind, column, doc), every quantity
    of every part of a classification in the order of the parts, then the margins.

    ``part`` is 'common', 'stratified' (the 1976 model), 'unified' (Barnea 1987),
    'hydraulics' (the holdup and the pressure gradient, with ``hydraulics=True``) or
    'margins'; ``kind`` 'number', 'text', 'flag' or 'count'; ``column`` is True for the
    quantities that regmap24-classify writes as CSV columns.
    """
    return list(_FIELDS)


def columns(model="td1976", margins=False, hydraulics=False):
    """The CSV columns of regmap24-classify for ``model``, in its order (jg, jl, then the
    columns of the parts the model evaluates, those of the hydraulics after them with
    ``hydraulics=True`` as --hydraulics writes them; the margins last with ``margins=True``),
    which are also the first fields of ``Classification.as_dict()``."""
    parts = _regmap24.model_parts(model, hydraulics)
    names = ["jg", "jl"]
    names += [name for name, part, _kind, column, _doc in _FIELDS if column and part in parts]
    if margins:
        names += list(_MARGINS)
    return names


class Classification:
    """Regimes and groups of classified points; see regmap24.classify.

    Every field of the library's table is an attribute (numpy arrays of the broadcast shape,
    numpy scalars for scalar input); the quantities of a part that the model does not
    evaluate are NaN ('' or 'none' for texts). The margins are None unless asked for.
    """

    __slots__ = ("_values", "_scalar", "model", "hydraulics")

    def __init__(self, values, scalar, model, hydraulics=False):
        self._values = values
        self._scalar = scalar
        self.model = model  #: the model that classified the points: 'td1976' or 'barnea1987'
        self.hydraulics = hydraulics  #: whether the holdup and the gradient were asked for

    @property
    def shape(self):
        """The broadcast shape of jg and jl (() for scalars)."""
        import numpy as np
        return np.shape(self._values["regime"])

    @property
    def columns(self):
        """The names of regmap24-classify's columns for this result, in its order."""
        return columns(self.model, margins=self._values.get("jl_up") is not None,
                       hydraulics=self.hydraulics)

    def as_dict(self):
        """dict of every field: the command's columns first, in its order, then the other
        quantities of the table, the margins last when they were asked for; e.g. for
        pandas.DataFrame(r.as_dict()) on 1-d input."""
        names = columns(self.model, hydraulics=self.hydraulics)
        names += [name for name in self._values if name not in names and name not in _MARGINS]
        names += [name for name in _MARGINS if name in self._values]
        return {name: self._values[name] for name in names}

    def to_dataframe(self):
        """The fields as a pandas DataFrame, one row a point (the arrays flattened in C order),
        the columns as ``as_dict``. Needs pandas."""
        try:
            import pandas
        except ImportError as e:
            raise ImportError("Classification.to_dataframe needs pandas, which is not installed") from e
        import numpy as np
        return pandas.DataFrame({name: np.ravel(v) for name, v in self.as_dict().items()})

    def __repr__(self):
        if not self._scalar:
            return f"<regmap24.Classification model={self.model} shape={self.shape!r}>"
        shown = []
        for name in ("jg", "jl", "regime", "hl_over_d", "X", "Y", "F", "K", "T"):
            value = self._values[name]
            value = str(value) if name == "regime" else float(value)
            shown.append(f"{name}={value!r}")
        return "Classification(" + ", ".join(shown) + ")"


def _field_property(name):
    return property(lambda self: self._values.get(name), doc=_DOCS.get(name))


for _name in ("jg", "jl") + tuple(name for name, *_ in _FIELDS):
    setattr(Classification, _name, _field_property(_name))
del _name


def trace(*, gas_density=1.2, liquid_density=1000.0, gas_viscosity=1.812e-5,
          liquid_viscosity=1e-3, diameter=0.05, inclination=0.0, jg_min=0.005, jg_max=500.0,
          jl_min=0.005, jl_max=50.0, points_per_decade_gas=25.0, points_per_decade_liquid=25.0):
    m = _regmap24.trace(
        gas_density=gas_density, liquid_density=liquid_density, gas_viscosity=gas_viscosity,
        liquid_viscosity=liquid_viscosity, diameter=diameter, inclination=inclination,
        jg_min=jg_min, jg_max=jg_max, jl_min=jl_min, jl_max=jl_max,
        points_per_decade_gas=points_per_decade_gas,
        points_per_decade_liquid=points_per_decade_liquid)
    # The map takes no surface tension: its default is never implausible.
    _warn_implausible(2, gas_density=gas_density, liquid_density=liquid_density,
                      gas_viscosity=gas_viscosity, liquid_viscosity=liquid_viscosity,
                      diameter=diameter, inclination=inclination, surface_tension=0.072)
    return m


def classify(jg, jl, *, gas_density=1.2, liquid_density=1000.0, gas_viscosity=1.812e-5,
             liquid_viscosity=1e-3, diameter=0.05, inclination=0.0, threads=0, model="td1976",
             surface_tension=0.072, margins=False, hydraulics=False, closures="refined"):
    values, scalar = _regmap24.classify(
        jg, jl, gas_density, liquid_density, gas_viscosity, liquid_viscosity, diameter,
        inclination, threads, model, surface_tension, margins, bool(hydraulics), closures)
    _warn_implausible(2, gas_density=gas_density, liquid_density=liquid_density,
                      gas_viscosity=gas_viscosity, liquid_viscosity=liquid_viscosity,
                      diameter=diameter, inclination=inclination, surface_tension=surface_tension)
    return Classification(values, scalar, model, bool(hydraulics))


class Line:
    """A pipeline marched by ``regmap24.line``: the rows of the march and the totals.

    Per row (numpy arrays, one element a row, in order of x from the inlet; two rows at the
    same x where two segments meet, one with the geometry of each): ``x`` (m along the
    axis), ``elevation`` (m above the inlet), ``pressure`` (Pa absolute), ``gas_density``
    (kg/m3), ``jg`` and ``jl`` (superficial velocities, m/s), ``regime`` (codes 'SS', 'SW',
    'I', 'A', 'DB', 'B'), ``holdup`` (liquid volume fraction), ``dpdx`` (-dp/dx, Pa/m,
    positive where the pressure falls) = ``dpdx_friction`` + ``dpdx_gravity``, ``segment``
    (index from 0), and with ``margins=True`` ``jl_up``, ``jl_down``, ``jg_up``, ``jg_down``
    (None otherwise).

    Totals over the marched part: ``inlet_pressure`` and ``outlet_pressure`` (Pa; NaN for
    the end the march did not reach), ``friction_drop`` and ``gravity_drop`` (Pa, their sum
    the pressure drop), ``liquid_inventory`` (m3), ``regime_length`` (dict of m per regime
    code). ``end`` is 'arrived', 'pressure_exhausted' (the line cannot carry the flow) or
    'point_failed' (a point without a regime or without a solution of its closure); where
    the march stopped, ``reason`` says why (None when arrived), ``stop_x`` (m) and
    ``stop_segment`` where, and the rows computed up to there stand.
    """

    _ROWS = ("x", "elevation", "pressure", "gas_density", "jg", "jl", "regime", "holdup",
             "dpdx", "dpdx_friction", "dpdx_gravity", "segment")
    _MARGINS = ("jl_up", "jl_down", "jg_up", "jg_down")

    def __init__(self, values, model):
        import numpy as np
        self.model = model  #: 'td1976' or 'barnea1987'
        for name in self._ROWS + self._MARGINS:
            value = values.get(name)
            if name == "regime":
                value = np.array(value, dtype="<U4")
            setattr(self, name, value)
        for name in ("inlet_pressure", "outlet_pressure", "friction_drop", "gravity_drop",
                     "liquid_inventory", "regime_length", "end", "reason", "stop_x",
                     "stop_segment", "evaluations"):
            setattr(self, name, values[name])

    @property
    def arrived(self):
        """True when the march reached the other end of the line."""
        return self.end == "arrived"

    def as_dict(self):
        """dict of the per-row arrays, in the order of regmap24-line's CSV columns."""
        names = self._ROWS + (self._MARGINS if self.jl_up is not None else ())
        return {name: getattr(self, name) for name in names}

    def __repr__(self):
        return (f"<regmap24.Line rows={len(self.x)} end={self.end} "
                f"inlet_pressure={self.inlet_pressure:.6g} outlet_pressure={self.outlet_pressure:.6g}>")


def line(length, inclination, diameter, *, gas_mass_flow, liquid_mass_flow, inlet_pressure=None,
         outlet_pressure=None, gas_density, reference_pressure, liquid_density=1000.0,
         gas_viscosity=1.812e-5, liquid_viscosity=1e-3, surface_tension=0.072,
         model="barnea1987", margins=False):
    """Marches a pipeline of straight segments and returns a ``Line``.

    At every step the regime, holdup and pressure gradient of ``model`` at the gas density
    of the pressure there; the steps are chosen so that halving them moves the arrival
    pressure by well under 1e-4 relative. Given ``inlet_pressure`` the march goes from the
    inlet to the arrival pressure; given ``outlet_pressure`` (a separator's) it goes back to
    the inlet pressure the line needs. Exactly one of the two.

    Parameters
    ----------
    length, inclination, diameter : array_like
        One element a segment, from the inlet: length along the axis (m), inclination
        (degrees, positive downward, -90 to 90; strictly between for 'td1976'), inner
        diameter (m).
    gas_mass_flow, liquid_mass_flow : float
        kg/s, both above 0 (a phase alone is the limit of a small flow of the other).
    inlet_pressure, outlet_pressure : float
        Pa absolute.
    gas_density : float
        kg/m3 at ``reference_pressure`` (Pa absolute): the gas is isothermal and ideal, its
        density proportional to the absolute pressure.
    liquid_density, gas_viscosity, liquid_viscosity, surface_tension : float
        kg/m3, Pa s, Pa s, N/m; the liquid is incompressible.
    model : str
        'barnea1987' (the default) or 'td1976'.
    margins : bool
        The margins of every row (as ``classify(..., margins=True)``).

    Raises
    ------
    ValueError
        Bad input, naming the argument and, for a segment, its index ('diameter[3]: must be
        a finite number above 0'). A march that cannot reach the other end is no error: the
        result's ``end``, ``reason`` and ``stop_x`` say where and why.

    Example
    -------
    >>> r = regmap24.line([1000, 500], [0, -5], [0.15, 0.15], gas_mass_flow=1.5,
    ...                   liquid_mass_flow=12, inlet_pressure=25e5, gas_density=40,
    ...                   reference_pressure=50e5, liquid_density=850)
    >>> r.end, round(r.outlet_pressure)
    ('arrived', 1747990)
    """
    import numpy as np
    if (inlet_pressure is None) == (outlet_pressure is None):
        raise ValueError("inlet_pressure, outlet_pressure: give exactly one of the two")
    arrays = []
    for name, value in (("length", length), ("inclination", inclination), ("diameter", diameter)):
        try:
            a = np.atleast_1d(np.asarray(value, dtype=float))
        except (TypeError, ValueError):
            raise ValueError(f"{name}: an array of numbers, one a segment") from None
        if a.ndim != 1:
            raise ValueError(f"{name}: a one-dimensional array, one element a segment")
        arrays.append(a)
    if not (len(arrays[0]) == len(arrays[1]) == len(arrays[2])):
        raise ValueError("length, inclination, diameter: one element a segment, the same "
                         f"number in each (got {len(arrays[0])}, {len(arrays[1])}, {len(arrays[2])})")
    if len(arrays[0]) == 0:
        raise ValueError("length: the line has no segment")
    from_inlet = inlet_pressure is not None
    values = _regmap24.line(
        arrays[0], arrays[1], arrays[2], float(gas_mass_flow), float(liquid_mass_flow),
        float(inlet_pressure if from_inlet else outlet_pressure), from_inlet, float(gas_density),
        float(reference_pressure), float(liquid_density), float(gas_viscosity),
        float(liquid_viscosity), float(surface_tension), model, bool(margins))
    return Line(values, model)


def plot_map(*, model="td1976", ax=None, points=None, labels=None, **case):
    """Draws the flow-pattern map of a case with matplotlib and returns the Axes.

    The regions are coloured by the regime of every cell of the window (the library's region
    map, classified with ``model``), each named where the library places its name; for
    'td1976' the traced transitions A, B, C, D and the triple points are drawn over them.
    The colours, line styles, axis titles and key are those of regmap24-classify --png.

    Parameters
    ----------
    model : str
        'td1976' (the default) or 'barnea1987'.
    ax : matplotlib Axes, optional
        Where to draw; a new figure when None.
    points : (jg, jl) or Classification, optional
        Operating points (m/s) marked on top, a large marker with a dark edge per regime
        ("points de régime SS" in the key): their own regimes when a Classification of the
        same model is given, otherwise classified here.
    labels : sequence of str, optional
        The name of each point (an ID such as a well's), written beside its mark where at
        most 30 points lie in the window; by default each point's number from 1, and
        ``labels=False`` writes none.
    gas_density, liquid_density, gas_viscosity, liquid_viscosity, diameter, inclination, surface_tension : float
        The case, as for ``classify``.
    jg_min, jg_max, jl_min, jl_max : float
        The window, m/s (the defaults of ``trace``).
    grid : (int, int, int)
        Coarse columns, coarse rows and refinement of the region map (100, 80, 8).
    names, legend : bool
        Write the region names; draw the key right of the axes.

    Raises
    ------
    ImportError
        matplotlib is not installed.
    ValueError
        A case or window that the program's menus refuse.

    Example
    -------
    >>> ax = regmap24.plot_map(inclination=-5.0, points=([0.1, 2.0], [0.05, 1.0]))
    >>> ax.get_xscale(), ax.get_ylabel()
    ('log', 'JL vitesse superficielle du liquide (m/s)')
    """
    # The drawing is in a module of its own so that matplotlib is imported only here. The
    # warnings of the case are given once, here, not again by the calls inside.
    from ._plot import plot_map as draw
    with _warnings.catch_warnings():
        _warnings.simplefilter("ignore", PlausibilityWarning)
        ax = draw(model=model, ax=ax, points=points, labels=labels, **case)
    defaults = dict(gas_density=1.2, liquid_density=1000.0, gas_viscosity=1.812e-5,
                    liquid_viscosity=1e-3, diameter=0.05, inclination=0.0, surface_tension=0.072)
    _warn_implausible(2, **{k: case.get(k, v) for k, v in defaults.items()})
    return ax


trace.__doc__ = """Traces the Taitel-Dukler map for the fluids, the pipe and the window.

The numbers are those that the program Regmap24 writes to Regmap24.out for the same menu
values (its diameter in mm is ``diameter * 1000``). The curves are stepped on logarithmic
grids anchored at 1 m/s: JG for A, B and D, JL for C.

Parameters
----------
gas_density, liquid_density : float
    Densities, kg/m3; the gas density above 0, the liquid density above it.
gas_viscosity, liquid_viscosity : float
    Dynamic viscosities, Pa s, above 0.
diameter : float
    Pipe diameter, m, above 0.
inclination : float
    Pipe inclination, degrees, strictly between -90 and 90, positive for downward flow.
jg_min, jg_max, jl_min, jl_max : float
    Window of the map: superficial gas and liquid velocities, m/s; each minimum above 0
    and below its maximum.
points_per_decade_gas, points_per_decade_liquid : float
    Grid points per decade of JG and of JL, above 0.

Returns
-------
Map
    ``triple_points``: dict AB, BD, AC of (jg, jl) in m/s, None where the model gives the
    point no value; the curves ``B``, ``A_lower``, ``A_upper``, ``D``, ``C`` (also in the
    dict ``curves``, in the order of the curve file), each with numpy arrays ``jg``, ``jl``
    (m/s), the friction-law letters ``gas_law``, ``liquid_law`` ('T' turbulent, 'L'
    laminar) and the bool array ``no_root``, True at points where the curve's criterion
    has no root on the angle interval (they stand where the program writes them, at an
    end of the interval, and are not on the transition: drop them with
    ``jg[~c.no_root]``); ``skipped``: dict of the curves not traced at all, with the
    reason.

Raises
------
ValueError
    An argument that the program's menus refuse, named with the reason.

Example
-------
>>> m = regmap24.trace(diameter=0.1, inclination=-2.0)   # 100 mm, 2 degrees upward
>>> m.skipped
{'C': 'JL of triple point AC is negative or zero (liquid flowing back)'}
>>> jg, jl = m.D.xy()        # curve D with BD in front, as in the curve file
>>> (jg[0], jl[0]) == m.triple_points["BD"]
True
"""

classify.__doc__ = """Classifies operating points (jg, jl) with the stratified-flow model of the map, or with the unified model of Barnea (1987).

model='td1976' (the default), Taitel & Dukler, AIChE J. 22 (1976) 47-55, the map that
``trace`` draws: each point is classified at the equilibrium liquid level of the
stratified layer (the momentum balance solved for the interface angle), with the friction
laws that the Reynolds numbers of that layer select. Stratified flow holds while F stays
below its threshold (Kelvin-Helmholtz), and is wavy where K exceeds its threshold; above
the F threshold the flow is intermittent where the layer fills more than half the pipe
(dispersed bubble where T also exceeds its threshold), annular where it fills less. The
inclination must lie strictly between -90 and 90 degrees.

model='barnea1987', Barnea, Int. J. Multiphase Flow 13 (1987) 1-12, at any inclination from
-90 to 90 degrees, decides in this order (``decided_by`` names the step):

1. 'dispersed_bubble' where d_max < min(d_CD, d_CB) and lambda_G <= 0.52 (Barnea 1986:
   turbulence breaks the gas into bubbles too small to deform or cream);
2. 'stratified' or 'downward_annular' in a pipe that is not vertical, where the 1976
   classification above is stratified: downward, annular where u_L**2 >= u_L2_threshold
   (the layer thrown up the wall), wavy where the 1976 wave criterion holds or, downward,
   Fr_L >= 1.5, else smooth (Barnea, Shoham & Taitel 1982);
3. 'film': annular where the film of holdup film_H is stable (film_H < 2/3 and
   film_Y < film_Y_threshold) and does not block the pipe (film_H < 0.24) (Barnea 1986);
4. 'bubble_flow', upward only: 'B' where diameter > bubble_D_min, angle_group <
   angle_limit and jl > bubble_jl_limit (Taitel, Barnea & Dukler 1980; Barnea et al. 1985);
5. 'otherwise': intermittent.

The 1976 fields (hl_over_d ... T_threshold, gas_law, liquid_law) then hold its stratified
step: NaN ('' for the laws) in a vertical pipe and where the layer has no equilibrium.

Parameters
----------
jg, jl : float or array_like
    Superficial gas and liquid velocities, m/s, finite and above 0; broadcast against each
    other like numpy operands (shapes (3, 1) and (4,) give (3, 4)).
gas_density, liquid_density, gas_viscosity, liquid_viscosity, diameter, inclination : float or array_like
    The fluids and the pipe, as for ``trace`` (kg/m3, Pa s, m, degrees positive downward).
    Each may be an array broadcast with jg and jl (a profile of inclinations, a gas density
    that follows the pressure): each point then has fluids of its own, and the library sets
    its record up again only where they differ from the point before. All numbers: one
    case, checked once.
threads : int
    Threads that share the points of a large array; 0 (the default) for one per core. The
    results do not depend on it.
model : str
    'td1976' (the default) or 'barnea1987'; another name raises ValueError naming ``model``.
surface_tension : float or array_like
    N/m, finite and above 0 (checked for either model; used by 'barnea1987' alone).
margins : bool
    Also give ``jl_up``, ``jl_down``, ``jg_up``, ``jg_down``: the factor by which jl (or jg)
    must be multiplied, the other velocity and the fluids held, to reach the nearest point
    of another regime within three decades (above 1 up, below 1 down); NaN where the regime
    holds over the whole range and for a point without a regime; a point without a regime
    on the way counts as another regime. Right to 1e-4 relative; a fine scan (200 steps per
    decade) then a bisection, so it costs up to some thousands of classifications a point.
    Beside each, what lies beyond: ``jl_up_regime``, ``jl_down_regime``, ``jg_up_regime``,
    ``jg_down_regime``, the regime code there ('' where the factor is NaN, 'NONE' where the
    point beyond has no regime), and ``jl_up_at`` ... ``jg_down_at``, the velocity at the
    boundary (the point's velocity times the factor, m/s): "jl x0.954 gives SW at
    jl_down_at". None unless asked for.
hydraulics : bool
    Also give the liquid holdup and the pressure gradient of each point from the closure of
    its regime (the hydraulics part of the table, NaN and 'not_asked' otherwise):
    ``holdup`` (liquid volume fraction), ``dpdx`` (-dp/dx, Pa/m, positive where the
    pressure falls along the flow), ``dpdx_friction``, ``dpdx_gravity`` (rho_s g sin theta),
    ``closure`` (stratified, annular, dispersed_bubble, bubble, slug_unit, slug_body),
    ``hydraulics_status`` ('ok', or why the point has no holdup: 'no_regime', or a slug
    unit without a solution such as 'film_zone_no_root') with ``hydraulics_reason``, and the
    closure's quantities ``closure_hl_over_d``, ``closure_film_H``, ``H_LS``, ``v_TB``
    (m/s), ``beta``, ``H_LF`` (NaN where its closure has none). Acceleration neglected,
    smooth pipe.
closures : str
    'refined' (the default: the stratified layer's interface wavy above the wave
    transition, after Andritsos & Hanratty 1987, and annular flow in a horizontal pipe or
    one sloping down by at most 10 degrees taken as that wavy layer; it scores better on
    measured data) or 'sheet' (smooth interface, the uniform annular film at every slope);
    used with ``hydraulics=True``.

Returns
-------
Classification
    numpy arrays of the broadcast shape (numpy scalars for scalar input):
    ``regime`` ('SS' stratified smooth, 'SW' stratified wavy, 'I' intermittent, 'A'
    annular, 'DB' dispersed bubble, 'NONE' where the momentum balance has no root);
    ``hl_over_d`` (equilibrium liquid level over the diameter), ``DELTA`` (interface angle,
    rad), ``X`` (Lockhart-Martinelli parameter), ``Y`` (inclination parameter), ``F``,
    ``K``, ``T`` (the transition groups) and ``F_threshold``, ``K_threshold``,
    ``T_threshold``; NaN where the regime is 'NONE'. Also ``jg``, ``jl`` (broadcast),
    ``gas_law``, ``liquid_law`` ('T'/'L', '' where the regime is 'NONE'),
    ``regime_capped`` and ``roots``. The unified model's quantities, NaN for 'td1976' and
    where not evaluated: ``decided_by`` (the step above; 'none' for 'td1976'),
    ``lambda_G`` (no-slip gas fraction), ``d_max``, ``d_CD``, ``d_CB`` (bubble sizes, m;
    d_CB infinite in a vertical pipe), ``u_L`` (m/s), ``u_L2_threshold`` (m2/s2), ``Fr_L``
    (downward only), ``film_H``, ``film_X2``, ``film_Y``, ``film_Y_threshold`` (film_Y
    positive upward), ``bubble_D_min`` (m), ``angle_group``, ``angle_limit``,
    ``bubble_jl_limit`` (m/s) (upward only). ``model`` names the model; ``status`` says
    why a point has no regime ('ok', 'no_equilibrium', 'overflow'). Every field comes from
    the library's field table (``regmap24.fields()``), the command's columns first
    (``regmap24.columns(model)``).

Warns
-----
PlausibilityWarning
    For each value that the model takes but that is probably a slip of unit (a diameter of
    200 m, a liquid density of 1 kg/m3), the text of regmap24-classify's warning, each
    distinct text once a call.

Raises
------
ValueError
    A velocity that is not finite or not above 0 (named with its index), shapes that do
    not broadcast, fluids that the program's menus refuse (+-90 degrees only for
    'td1976'), a surface tension that is not above 0, an unknown model or set of closures. A refused value
    of a fluid array is named with the argument and the index of the first such point.
TypeError
    A fluid argument that is not a number or an array of numbers.

Example
-------
>>> r = regmap24.classify(np.logspace(-2, 2, 5)[:, None], [0.01, 0.1, 1.0])
>>> r.regime
array([['SS', 'SS', 'I'],
       ['SS', 'SS', 'I'],
       ['SS', 'SS', 'I'],
       ['SW', 'SW', 'I'],
       ['A', 'A', 'A']], dtype='<U4')
>>> p = regmap24.classify(5.0, 0.05)      # one point: numpy scalars
>>> str(p.regime), round(float(p.hl_over_d), 3), round(float(p.K), 2)
('SW', 0.257, 12.37)
>>> u = regmap24.classify(0.05, 0.2, model="barnea1987", inclination=-90.0, diameter=0.1)
>>> str(u.regime), str(u.decided_by), bool(np.isnan(u.hl_over_d))
('B', 'bubble_flow', True)
"""
