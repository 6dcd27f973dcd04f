// The Python module regmap24: the map tracing and the point classification of the library
// with numpy arrays in and out. The C++ work runs with the interpreter lock released, so
// other Python threads go on meanwhile; classify is one batch call of the library, on the
// library's thread pool. The library's refusals (regmap::InputError, the fields as data)
// come out as ValueError with the keyword names of the fields.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <exception>
#include <iterator>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "regmap24/regmap24.h"

namespace py = pybind11;

namespace {

// ---------------------------------------------------------------- arguments and errors

// The keyword names drop the unit that the C++ field names carry: each refused field of the
// library is given its keyword name by this table, and the others keep theirs.
std::string python_name(const std::string& field) {
  static constexpr std::pair<const char*, const char*> kKeywords[] = {
      {"diameter_m", "diameter"}, {"inclination_deg", "inclination"}};
  for (const auto& [cpp_name, keyword] : kKeywords) {
    if (field == cpp_name) return keyword;
  }
  return field;
}

// "<keyword>: <reason>" for each refusal of the library, joined by "; ".
[[noreturn]] void raise_value_error(const regmap::InputError& e) {
  std::string message;
  for (const regmap::InputError::Refusal& r : e.refusals()) {
    if (!message.empty()) message += "; ";
    message += python_name(r.field) + ": " + r.reason;
  }
  throw py::value_error(message);
}

regmap::Fluids make_fluids(double gas_density, double liquid_density, double gas_viscosity,
                           double liquid_viscosity, double diameter, double inclination,
                           double surface_tension = regmap::Fluids{}.surface_tension) {
  regmap::Fluids f;
  f.surface_tension = surface_tension;
  f.gas_density = gas_density;
  f.liquid_density = liquid_density;
  f.gas_viscosity = gas_viscosity;
  f.liquid_viscosity = liquid_viscosity;
  f.diameter_m = diameter;
  f.inclination_deg = inclination;
  return f;
}

py::dict fluids_dict(const regmap::Fluids& f) {
  py::dict d;
  d["gas_density"] = f.gas_density;
  d["liquid_density"] = f.liquid_density;
  d["gas_viscosity"] = f.gas_viscosity;
  d["liquid_viscosity"] = f.liquid_viscosity;
  d["diameter"] = f.diameter_m;
  d["inclination"] = f.inclination_deg;
  return d;
}

// ---------------------------------------------------------------- numpy arrays of codes

// A numpy array of fixed-width unicode strings ("<U{width}"): numpy stores each element as
// `width` UCS-4 code units, padded with zeros.
py::array unicode_array(const std::vector<py::ssize_t>& shape, int width) {
  return py::array(py::dtype("<U" + std::to_string(width)), shape);
}

void put_code(char32_t* slot, int width, const char* code) {
  for (int i = 0; i < width; ++i) slot[i] = *code != '\0' ? static_cast<char32_t>(*code++) : 0;
}

char32_t law_letter(regmap::FrictionLaw law) {
  return law == regmap::FrictionLaw::Turbulent ? U'T' : U'L';
}

// ---------------------------------------------------------------- trace

const char* end_name(regmap::CurveEnd end) {
  switch (end) {
    case regmap::CurveEnd::LeftWindow: return "left_window";
    case regmap::CurveEnd::Skipped: return "skipped";
    case regmap::CurveEnd::Interrupted: return "interrupted";
    case regmap::CurveEnd::PointLimit: return "point_limit";
  }
  return "";
}

py::object point_or_none(const regmap::TriplePoint& t) {
  if (!t.has_value) return py::none();
  return py::make_tuple(t.point.jg, t.point.jl);
}

// One traced curve as Python sees it.
struct PyCurve {
  std::string name;
  py::array jg;             // float64, m/s
  py::array jl;             // float64, m/s
  py::array gas_law;        // "<U1", 'T' or 'L'
  py::array liquid_law;     // "<U1", 'T' or 'L'
  py::array regime_capped;  // bool
  py::array no_root;        // bool: no root of the curve's criterion at this grid value
  std::string end;
  std::string reason;
  py::object head;  // the triple point the curve starts from, (jg, jl), or None
};

PyCurve make_curve(const char* name, const regmap::Curve& c, const regmap::TriplePoint& head) {
  const auto n = static_cast<py::ssize_t>(c.points.size());
  PyCurve out;
  out.name = name;
  py::array_t<double> jg(n), jl(n);
  py::array_t<bool> capped(n), no_root(n);
  py::array gas = unicode_array({n}, 1), liquid = unicode_array({n}, 1);
  double* pjg = jg.mutable_data();
  double* pjl = jl.mutable_data();
  bool* pcap = capped.mutable_data();
  bool* pnoroot = no_root.mutable_data();
  auto* pgas = static_cast<char32_t*>(gas.mutable_data());
  auto* pliq = static_cast<char32_t*>(liquid.mutable_data());
  for (py::ssize_t i = 0; i < n; ++i) {
    const regmap::MapPoint& p = c.points[static_cast<std::size_t>(i)];
    pjg[i] = p.jg;
    pjl[i] = p.jl;
    pcap[i] = p.regime_capped;
    pnoroot[i] = p.no_root;
    pgas[i] = law_letter(p.gas_law);
    pliq[i] = law_letter(p.liquid_law);
  }
  out.jg = std::move(jg);
  out.jl = std::move(jl);
  out.regime_capped = std::move(capped);
  out.no_root = std::move(no_root);
  out.gas_law = std::move(gas);
  out.liquid_law = std::move(liquid);
  out.end = end_name(c.end);
  out.reason = c.reason;
  out.head = point_or_none(head);
  return out;
}

// The traced map as Python sees it.
struct PyMap {
  py::dict triple_points;
  py::object B, A_lower, A_upper, D, C;
  py::dict curves;
  py::dict skipped;
  py::dict fluids;
  py::dict window;
};

PyMap trace(double gas_density, double liquid_density, double gas_viscosity,
            double liquid_viscosity, double diameter, double inclination, double jg_min,
            double jg_max, double jl_min, double jl_max, double points_per_decade_gas,
            double points_per_decade_liquid) {
  const regmap::Fluids fluids = make_fluids(gas_density, liquid_density, gas_viscosity,
                                            liquid_viscosity, diameter, inclination);
  regmap::Window window;
  window.jg_min = jg_min;
  window.jg_max = jg_max;
  window.jl_min = jl_min;
  window.jl_max = jl_max;
  window.points_per_decade_gas = points_per_decade_gas;
  window.points_per_decade_liquid = points_per_decade_liquid;

  regmap::Map map;
  try {
    py::gil_scoped_release release;
    map = regmap::trace(fluids, window);
  } catch (const regmap::InputError& e) {
    raise_value_error(e);
  }

  PyMap out;
  out.triple_points["AB"] = point_or_none(map.AB);
  out.triple_points["BD"] = point_or_none(map.BD);
  out.triple_points["AC"] = point_or_none(map.AC);
  // In the order of the blocks of the program's curve file.
  const std::pair<const char*, std::pair<const regmap::Curve*, const regmap::TriplePoint*>>
      curves[] = {{"B", {&map.B, &map.AB}},
                  {"A_lower", {&map.A_lower, &map.AB}},
                  {"A_upper", {&map.A_upper, &map.AB}},
                  {"D", {&map.D, &map.BD}},
                  {"C", {&map.C, &map.AC}}};
  for (const auto& [name, curve] : curves) {
    PyCurve c = make_curve(name, *curve.first, *curve.second);
    if (curve.first->end == regmap::CurveEnd::Skipped) out.skipped[name] = c.reason;
    out.curves[name] = py::cast(std::move(c));
  }
  out.B = out.curves["B"];
  out.A_lower = out.curves["A_lower"];
  out.A_upper = out.curves["A_upper"];
  out.D = out.curves["D"];
  out.C = out.curves["C"];
  out.fluids = fluids_dict(fluids);
  out.window["jg_min"] = jg_min;
  out.window["jg_max"] = jg_max;
  out.window["jl_min"] = jl_min;
  out.window["jl_max"] = jl_max;
  out.window["points_per_decade_gas"] = points_per_decade_gas;
  out.window["points_per_decade_liquid"] = points_per_decade_liquid;
  return out;
}

// ---------------------------------------------------------------- classify

// The code of a point whose momentum balance has no root, as the library writes it.
const char* const kNoRegime = regmap::regime_code(regmap::Regime::None);
constexpr int kRegimeWidth = 4;

using DoubleArray = py::array_t<double, py::array::c_style | py::array::forcecast>;

// "(2, 0)" for a position in an array of two dimensions; "" for a 0-d array.
std::string position_text(py::ssize_t flat, const std::vector<py::ssize_t>& shape) {
  if (shape.empty()) return "";
  std::vector<py::ssize_t> index(shape.size());
  for (std::size_t k = shape.size(); k-- > 0;) {
    index[k] = flat % shape[k];
    flat /= shape[k];
  }
  std::string text = " at index (";
  for (std::size_t k = 0; k < index.size(); ++k) {
    if (k) text += ", ";
    text += std::to_string(index[k]);
  }
  return text + (index.size() == 1 ? ",)" : ")");
}

// Superficial velocities must be finite and above 0 (the logarithms of the model and the
// Reynolds numbers need it); the first offending element is named.
void require_velocities(const char* field, const double* v, py::ssize_t n,
                        const std::vector<py::ssize_t>& shape) {
  for (py::ssize_t i = 0; i < n; ++i) {
    if (!(std::isfinite(v[i]) && v[i] > 0)) {
      throw py::value_error(std::string(field) + ": must be a finite number above 0, got " +
                            py::repr(py::float_(v[i])).cast<std::string>() +
                            position_text(i, shape));
    }
  }
}

// Points classified by one batch call of the library: the results of a chunk (about 8 MB)
// are copied into the arrays before the next, so memory does not grow with the arrays.
constexpr py::ssize_t kChunkPoints = 1 << 16;

// The model names of the keyword `model`, as regmap24-classify's --model takes them.
regmap::Model model_of(const std::string& name) {
  if (name == "td1976") return regmap::Model::TaitelDukler1976;
  if (name == "barnea1987") return regmap::Model::Barnea1987;
  throw py::value_error("model: unknown model " + py::repr(py::str(name)).cast<std::string>() +
                        " (td1976 or barnea1987)");
}

// The unified model's quantities (NaN for the 1976 model and where not evaluated), in the
// order of regmap24-classify's columns, with the member of the library's record for each.
struct UnifiedQuantity {
  const char* name;
  double regmap::Classification::*member;
};
constexpr UnifiedQuantity kUnifiedQuantities[] = {
    {"lambda_G", &regmap::Classification::lambda_G},
    {"d_max", &regmap::Classification::d_max},
    {"d_CD", &regmap::Classification::d_CD},
    {"d_CB", &regmap::Classification::d_CB},
    {"u_L", &regmap::Classification::u_L},
    {"u_L2_threshold", &regmap::Classification::u_L2_threshold},
    {"Fr_L", &regmap::Classification::Fr_L},
    {"film_H", &regmap::Classification::film_H},
    {"film_X2", &regmap::Classification::film_X2},
    {"film_Y", &regmap::Classification::film_Y},
    {"film_Y_threshold", &regmap::Classification::film_Y_threshold},
    {"bubble_D_min", &regmap::Classification::bubble_D_min},
    {"angle_group", &regmap::Classification::angle_group},
    {"angle_limit", &regmap::Classification::angle_limit},
    {"bubble_jl_limit", &regmap::Classification::bubble_jl_limit},
};
constexpr std::size_t kUnifiedCount = std::size(kUnifiedQuantities);
// The longest step name, "dispersed_bubble".
constexpr int kStepWidth = 16;

// The classification of every point of the broadcast (jg, jl) arrays.
struct PyClassification {
  py::object jg, jl;
  py::object regime;
  py::object hl_over_d, DELTA;
  py::object X, Y;
  py::object F, F_threshold, K, K_threshold, T, T_threshold;
  py::object gas_law, liquid_law;
  py::object regime_capped, roots;
  py::object decided_by;
  py::object unified[kUnifiedCount];
  std::string model;
  bool scalar = false;
};

// The fields in the order of the command regmap24-classify's CSV columns, then the rest.
const char* const kClassificationFields[] = {
    "jg", "jl", "regime", "hl_over_d", "X", "Y", "F", "K", "T", "gas_law", "liquid_law",
    "decided_by", "lambda_G", "d_max", "d_CD", "d_CB", "u_L", "u_L2_threshold", "Fr_L",
    "film_H", "film_X2", "film_Y", "film_Y_threshold", "bubble_D_min", "angle_group",
    "angle_limit", "bubble_jl_limit",
    "DELTA", "F_threshold", "K_threshold", "T_threshold", "regime_capped", "roots"};

py::object& field(PyClassification& c, const std::string& name) {
  if (name == "jg") return c.jg;
  if (name == "jl") return c.jl;
  if (name == "regime") return c.regime;
  if (name == "hl_over_d") return c.hl_over_d;
  if (name == "X") return c.X;
  if (name == "Y") return c.Y;
  if (name == "F") return c.F;
  if (name == "K") return c.K;
  if (name == "T") return c.T;
  if (name == "gas_law") return c.gas_law;
  if (name == "liquid_law") return c.liquid_law;
  if (name == "DELTA") return c.DELTA;
  if (name == "F_threshold") return c.F_threshold;
  if (name == "K_threshold") return c.K_threshold;
  if (name == "T_threshold") return c.T_threshold;
  if (name == "regime_capped") return c.regime_capped;
  if (name == "roots") return c.roots;
  if (name == "decided_by") return c.decided_by;
  for (std::size_t q = 0; q < kUnifiedCount; ++q) {
    if (name == kUnifiedQuantities[q].name) return c.unified[q];
  }
  throw py::key_error(name);
}

PyClassification classify(const py::object& jg_in, const py::object& jl_in, double gas_density,
                          double liquid_density, double gas_viscosity, double liquid_viscosity,
                          double diameter, double inclination, int threads,
                          const std::string& model_name, double surface_tension) {
  if (threads < 0) throw py::value_error("threads: must be 0 (one per core) or above");
  const regmap::Model model = model_of(model_name);
  const regmap::Fluids fluids = make_fluids(gas_density, liquid_density, gas_viscosity,
                                            liquid_viscosity, diameter, inclination,
                                            surface_tension);
  // Bad fluids are reported first, also for empty arrays.
  std::optional<regmap::Classifier> classifier;
  try {
    classifier.emplace(fluids, model);
  } catch (const regmap::InputError& e) {
    raise_value_error(e);
  }

  const py::module_ np = py::module_::import("numpy");
  const py::object float64 = np.attr("float64");
  const py::sequence both = np.attr("broadcast_arrays")(
      np.attr("asarray")(jg_in, float64), np.attr("asarray")(jl_in, float64));
  // Contiguous copies of the broadcast views (whose strides may be 0).
  const DoubleArray jg = DoubleArray::ensure(both[0]);
  const DoubleArray jl = DoubleArray::ensure(both[1]);
  if (!jg || !jl) throw py::error_already_set();
  const std::vector<py::ssize_t> shape(jg.shape(), jg.shape() + jg.ndim());
  const py::ssize_t n = jg.size();
  const double* pjg = jg.data();
  const double* pjl = jl.data();
  require_velocities("jg", pjg, n, shape);
  require_velocities("jl", pjl, n, shape);

  py::array regime = unicode_array(shape, kRegimeWidth);
  py::array gas_law = unicode_array(shape, 1), liquid_law = unicode_array(shape, 1);
  py::array_t<double> hl(shape), delta(shape), x(shape), y(shape), f(shape), f_th(shape),
      k(shape), k_th(shape), t(shape), t_th(shape);
  py::array_t<bool> capped(shape);
  py::array_t<std::int8_t> roots(shape);
  py::array decided_by = unicode_array(shape, kStepWidth);
  std::vector<py::array_t<double>> unified;
  for (std::size_t q = 0; q < kUnifiedCount; ++q) unified.emplace_back(shape);
  {
    auto* p_step = static_cast<char32_t*>(decided_by.mutable_data());
    double* p_unified[kUnifiedCount];
    for (std::size_t q = 0; q < kUnifiedCount; ++q) p_unified[q] = unified[q].mutable_data();
    auto* p_regime = static_cast<char32_t*>(regime.mutable_data());
    auto* p_gas = static_cast<char32_t*>(gas_law.mutable_data());
    auto* p_liq = static_cast<char32_t*>(liquid_law.mutable_data());
    double* p_hl = hl.mutable_data();
    double* p_delta = delta.mutable_data();
    double* p_x = x.mutable_data();
    double* p_y = y.mutable_data();
    double* p_f = f.mutable_data();
    double* p_f_th = f_th.mutable_data();
    double* p_k = k.mutable_data();
    double* p_k_th = k_th.mutable_data();
    double* p_t = t.mutable_data();
    double* p_t_th = t_th.mutable_data();
    bool* p_capped = capped.mutable_data();
    std::int8_t* p_roots = roots.mutable_data();

    // The points, a chunk at a time, through the library's batch classification on its
    // thread pool, with the interpreter lock released for the whole loop.
    py::gil_scoped_release release;
    std::vector<regmap::Classification> results(static_cast<std::size_t>(std::min(n, kChunkPoints)));
    for (py::ssize_t first = 0; first < n; first += kChunkPoints) {
      const auto count = static_cast<std::size_t>(std::min(kChunkPoints, n - first));
      const std::span<regmap::Classification> chunk(results.data(), count);
      classifier->classify(std::span<const double>(pjg + first, count),
                           std::span<const double>(pjl + first, count), chunk,
                           static_cast<unsigned>(threads));
      for (std::size_t k = 0; k < count; ++k) {
        const regmap::Classification& c = chunk[k];
        const py::ssize_t i = first + static_cast<py::ssize_t>(k);
        // A point without a regime has no level, no groups (NaN from the library) and no
        // friction laws; nor has a point of the unified model without a stratified layer
        // (a vertical pipe, or no equilibrium level).
        const bool layer = c.regime != regmap::Regime::None && !std::isnan(c.hl_over_d);
        put_code(p_regime + i * kRegimeWidth, kRegimeWidth, regmap::regime_code(c.regime));
        p_gas[i] = layer ? law_letter(c.gas_law) : 0;
        p_liq[i] = layer ? law_letter(c.liquid_law) : 0;
        put_code(p_step + i * kStepWidth, kStepWidth, regmap::decision_step_name(c.decided_by));
        for (std::size_t q = 0; q < kUnifiedCount; ++q) {
          p_unified[q][i] = c.*kUnifiedQuantities[q].member;
        }
        p_capped[i] = c.regime_capped;
        p_roots[i] = static_cast<std::int8_t>(c.roots);
        p_hl[i] = c.hl_over_d;
        p_delta[i] = c.DELTA;
        p_x[i] = c.X;
        p_y[i] = c.Y;
        p_f[i] = c.F;
        p_f_th[i] = c.F_threshold;
        p_k[i] = c.K;
        p_k_th[i] = c.K_threshold;
        p_t[i] = c.T;
        p_t_th[i] = c.T_threshold;
      }
    }
  }

  PyClassification out;
  out.scalar = shape.empty();
  // Scalars in, numpy scalars out.
  const auto take = [&](py::array a) -> py::object {
    if (out.scalar) return a[py::tuple()];
    return a;
  };
  out.jg = take(jg);
  out.jl = take(jl);
  out.regime = take(regime);
  out.hl_over_d = take(hl);
  out.DELTA = take(delta);
  out.X = take(x);
  out.Y = take(y);
  out.F = take(f);
  out.F_threshold = take(f_th);
  out.K = take(k);
  out.K_threshold = take(k_th);
  out.T = take(t);
  out.T_threshold = take(t_th);
  out.gas_law = take(gas_law);
  out.liquid_law = take(liquid_law);
  out.regime_capped = take(capped);
  out.roots = take(roots);
  out.decided_by = take(decided_by);
  for (std::size_t q = 0; q < kUnifiedCount; ++q) out.unified[q] = take(unified[q]);
  out.model = model_name;
  return out;
}

// ---------------------------------------------------------------- docstrings

constexpr const char* kModuleDoc = R"doc(The Taitel-Dukler flow-pattern map of gas-liquid flow in a horizontal or inclined pipe.

``trace`` computes the map: the triple points AB, BD, AC and the transitions

- A, the Kelvin-Helmholtz limit of the stratified layer (stratified to intermittent or annular),
- B, the liquid filling half the pipe (intermittent against annular),
- C, stratified smooth against stratified wavy,
- D, intermittent against dispersed bubble,

with the numbers that the program Regmap24 writes to its curve file for the same fluids
and window. ``classify`` gives the regime of operating points from the same
stratified-flow model, vectorised over numpy arrays.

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
)doc";

constexpr const char* kTraceDoc = R"doc(Traces the Taitel-Dukler map for the fluids, the pipe and the window.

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
)doc";

constexpr const char* kClassifyDoc = R"doc(Classifies operating points (jg, jl) with the stratified-flow model of the map, or with the unified model of Barnea (1987).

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
gas_density, liquid_density, gas_viscosity, liquid_viscosity, diameter, inclination : float
    The fluids and the pipe, as for ``trace`` (kg/m3, Pa s, m, degrees positive downward).
threads : int
    Threads that share the points of a large array; 0 (the default) for one per core. The
    results do not depend on it.
model : str
    'td1976' (the default) or 'barnea1987'; another name raises ValueError naming ``model``.
surface_tension : float
    N/m, finite and above 0 (checked for either model; used by 'barnea1987' alone).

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
    ``bubble_jl_limit`` (m/s) (upward only). ``model`` names the model.

Raises
------
ValueError
    A velocity that is not finite or not above 0 (named with its index), shapes that do
    not broadcast, fluids that the program's menus refuse (+-90 degrees only for
    'td1976'), a surface tension that is not above 0, or an unknown model.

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
)doc";

}  // namespace

PYBIND11_MODULE(regmap24, m) {
  m.doc() = kModuleDoc;
  m.attr("__version__") = regmap::version();
  py::dict names;
  names["SS"] = "stratified smooth";
  names["SW"] = "stratified wavy";
  names["I"] = "intermittent";
  names["A"] = "annular";
  names["DB"] = "dispersed bubble";
  names["B"] = "bubble (the unified model, upward)";
  names[kNoRegime] = "no equilibrium level";
  m.attr("REGIME_NAMES") = names;

  py::class_<PyCurve>(m, "Curve", "One traced transition of the map.")
      .def_readonly("name", &PyCurve::name, "B, A_lower, A_upper, D or C.")
      .def_readonly("jg", &PyCurve::jg, "Superficial gas velocity of each point, m/s.")
      .def_readonly("jl", &PyCurve::jl,
                    "Superficial liquid velocity of each point, m/s (negative: liquid "
                    "flowing back).")
      .def_readonly("gas_law", &PyCurve::gas_law,
                    "Friction law of the gas at each point: 'T' turbulent, 'L' laminar.")
      .def_readonly("liquid_law", &PyCurve::liquid_law,
                    "Friction law of the liquid at each point: 'T' turbulent, 'L' laminar.")
      .def_readonly("regime_capped", &PyCurve::regime_capped,
                    "True where the friction laws did not settle (the last result stands).")
      .def_readonly("no_root", &PyCurve::no_root,
                    "True where the curve's criterion has no sign change on the angle "
                    "interval at the point's grid value: no transition point there. The "
                    "point stands at an end of the interval, as the program writes it, and "
                    "is not on the transition (numpy bool array).")
      .def_readonly("end", &PyCurve::end,
                    "How the curve ended: 'left_window' (normal), 'skipped', 'interrupted' "
                    "or 'point_limit'.")
      .def_readonly("reason", &PyCurve::reason, "Why the curve ended early; '' otherwise.")
      .def_readonly("head", &PyCurve::head,
                    "The triple point the curve starts from, (jg, jl) in m/s, or None. It "
                    "heads the curve's block in the curve file and is not repeated in jg, jl.")
      .def(
          "xy",
          [](const PyCurve& c, bool include_head) -> py::tuple {
            if (!include_head || c.head.is_none()) return py::make_tuple(c.jg, c.jl);
            const py::module_ np = py::module_::import("numpy");
            const py::tuple head = c.head;
            return py::make_tuple(
                np.attr("concatenate")(py::make_tuple(py::make_tuple(head[0]), c.jg)),
                np.attr("concatenate")(py::make_tuple(py::make_tuple(head[1]), c.jl)));
          },
          py::arg("include_head") = true,
          "(jg, jl) arrays for plotting: the points of the curve, with its triple point in "
          "front when it has a value, as in the curve file.")
      .def("__len__", [](const PyCurve& c) { return c.jg.size(); })
      .def("__repr__", [](const PyCurve& c) {
        std::string text = "<regmap24.Curve " + c.name + ": " +
                           std::to_string(c.jg.size()) + " points, " + c.end;
        if (!c.reason.empty()) text += " (" + c.reason + ")";
        return text + ">";
      });

  py::class_<PyMap>(m, "Map", "The traced map: triple points and the five curves.")
      .def_readonly("triple_points", &PyMap::triple_points,
                    "dict AB, BD, AC of (jg, jl) in m/s, None where there is no value.")
      .def_readonly("B", &PyMap::B, "Curve B (liquid level at half the diameter), from AB.")
      .def_readonly("A_lower", &PyMap::A_lower,
                    "Curve A left of AB: the branch at gas velocities below AB's, stepped "
                    "down in JG from AB (stratified against intermittent).")
      .def_readonly("A_upper", &PyMap::A_upper,
                    "Curve A right of AB: the branch at gas velocities above AB's, stepped "
                    "up in JG from AB (stratified against annular).")
      .def_readonly("D", &PyMap::D, "Curve D (dispersed bubble), from BD.")
      .def_readonly("C", &PyMap::C, "Curve C (stratified smooth to wavy), from AC.")
      .def_readonly("curves", &PyMap::curves,
                    "dict of the five curves in the order of the curve file.")
      .def_readonly("skipped", &PyMap::skipped,
                    "dict of the curves not traced at all (name: reason).")
      .def_readonly("fluids", &PyMap::fluids, "The fluids and pipe the map was traced for.")
      .def_readonly("window", &PyMap::window, "The window and grids of the map.")
      .def("__repr__", [](const PyMap& map) {
        std::string text = "<regmap24.Map triple_points=" +
                           py::repr(map.triple_points).cast<std::string>() + " points=";
        bool first = true;
        for (const auto& item : map.curves) {
          if (!first) text += ',';
          text += item.first.cast<std::string>();
          text += ':';
          text += std::to_string(item.second.cast<const PyCurve&>().jg.size());
          first = false;
        }
        return text + ">";
      });

  auto classification = py::class_<PyClassification>(
      m, "Classification",
      "Regimes and groups of classified points; see regmap24.classify.");
  for (const char* name : kClassificationFields) {
    classification.def_property_readonly(
        name, [name](PyClassification& c) { return field(c, name); });
  }
  classification
      .def_property_readonly(
          "shape",
          [](PyClassification& c) {
            return py::tuple(py::module_::import("numpy").attr("shape")(c.regime));
          },
          "The broadcast shape of jg and jl (() for scalars).")
      .def(
          "as_dict",
          [](PyClassification& c) {
            py::dict d;
            for (const char* name : kClassificationFields) d[name] = field(c, name);
            return d;
          },
          "dict of every field, e.g. for pandas.DataFrame(r.as_dict()) on 1-d input.")
      .def_property_readonly(
          "model", [](PyClassification& c) { return c.model; },
          "The model that classified the points: 'td1976' or 'barnea1987'.")
      .def("__repr__", [](PyClassification& c) {
        if (!c.scalar) {
          return "<regmap24.Classification shape=" +
                 py::repr(py::module_::import("numpy").attr("shape")(c.regime))
                     .cast<std::string>() +
                 ">";
        }
        std::string text = "Classification(";
        const char* const shown[] = {"jg", "jl", "regime", "hl_over_d", "X", "Y", "F", "K", "T"};
        for (const char* name : shown) {
          if (text.back() != '(') text += ", ";
          py::object value = field(c, name);
          if (std::string(name) == "regime") value = py::str(value);
          else value = py::float_(value);
          text += std::string(name) + "=" + py::repr(value).cast<std::string>();
        }
        return text + ")";
      });

  m.def("trace", &trace, kTraceDoc, py::kw_only(), py::arg("gas_density") = 1.2,
        py::arg("liquid_density") = 1000.0, py::arg("gas_viscosity") = 1.812e-5,
        py::arg("liquid_viscosity") = 1e-3, py::arg("diameter") = 0.05,
        py::arg("inclination") = 0.0, py::arg("jg_min") = 0.005, py::arg("jg_max") = 500.0,
        py::arg("jl_min") = 0.005, py::arg("jl_max") = 50.0,
        py::arg("points_per_decade_gas") = 25.0, py::arg("points_per_decade_liquid") = 25.0);

  m.def("classify", &classify, kClassifyDoc, py::arg("jg"), py::arg("jl"), py::kw_only(),
        py::arg("gas_density") = 1.2, py::arg("liquid_density") = 1000.0,
        py::arg("gas_viscosity") = 1.812e-5, py::arg("liquid_viscosity") = 1e-3,
        py::arg("diameter") = 0.05, py::arg("inclination") = 0.0, py::arg("threads") = 0,
        py::arg("model") = "td1976", py::arg("surface_tension") = 0.072);
}
