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

#include "regmap24/fields.h"
#include "regmap24/line.h"
#include "regmap24/region_map.h"
#include "regmap24/regmap24.h"
#include "regmap24/units.h"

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
  const regmap::Window window{.jg_min = jg_min, .jg_max = jg_max, .jl_min = jl_min, .jl_max = jl_max,
                              .points_per_decade_gas = points_per_decade_gas,
                              .points_per_decade_liquid = points_per_decade_liquid};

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

// Points classified by one batch call of the library: the results of a chunk are copied
// into the arrays before the next, so memory does not grow with the arrays. Between chunks
// the call looks for a signal (Ctrl-C), so a chunk is a fraction of a second of work: a
// classification costs some microseconds a point, its margins about a millisecond.
constexpr py::ssize_t kChunkPoints = 1 << 14;
constexpr py::ssize_t kMarginChunkPoints = 1 << 8;

// The model names of the keyword `model`, as regmap24-classify's --model takes them.
regmap::Model model_of(const std::string& name) {
  if (name == "td1976") return regmap::Model::TaitelDukler1976;
  if (name == "barnea1987") return regmap::Model::Barnea1987;
  throw py::value_error("model: unknown model " + py::repr(py::str(name)).cast<std::string>() +
                        " (td1976 or barnea1987)");
}

// The fluid keywords of classify, in the order of the library's Fluids, and where each goes.
struct FluidKeyword {
  const char* name;
  double regmap::Fluids::*member;
};
constexpr FluidKeyword kFluidKeywords[] = {
    {"gas_density", &regmap::Fluids::gas_density},
    {"liquid_density", &regmap::Fluids::liquid_density},
    {"gas_viscosity", &regmap::Fluids::gas_viscosity},
    {"liquid_viscosity", &regmap::Fluids::liquid_viscosity},
    {"diameter", &regmap::Fluids::diameter_m},
    {"inclination", &regmap::Fluids::inclination_deg},
    {"surface_tension", &regmap::Fluids::surface_tension},
};
constexpr std::size_t kFluidCount = std::size(kFluidKeywords);

// The array of one field of the library's table (regmap24/fields.h): float64 for a number,
// fixed-width unicode for a text, bool for a flag, int8 for a count.
struct Output {
  const regmap::Field* field;
  py::array array;
  char* data = nullptr;
};

py::array array_for(const regmap::Field& f, const std::vector<py::ssize_t>& shape) {
  switch (f.kind) {
    case regmap::FieldKind::Number: return py::array_t<double>(shape);
    case regmap::FieldKind::Text: return py::array(py::dtype("<U" + std::to_string(f.width)), shape);
    case regmap::FieldKind::Flag: return py::array_t<bool>(shape);
    case regmap::FieldKind::Count: return py::array_t<std::int8_t>(shape);
  }
  return {};
}

// Puts field f of record c into element i of its array.
void put(const Output& o, py::ssize_t i, const regmap::Classification& c) {
  const regmap::Field& f = *o.field;
  switch (f.kind) {
    case regmap::FieldKind::Number: reinterpret_cast<double*>(o.data)[i] = f.number(c); break;
    case regmap::FieldKind::Flag: reinterpret_cast<bool*>(o.data)[i] = f.number(c) != 0; break;
    case regmap::FieldKind::Count:
      reinterpret_cast<std::int8_t*>(o.data)[i] = static_cast<std::int8_t>(f.number(c));
      break;
    case regmap::FieldKind::Text: {
      // numpy stores each element as `width` UCS-4 code units, padded with zeros.
      char32_t* slot = reinterpret_cast<char32_t*>(o.data) + i * f.width;
      const char* text = f.text(c);
      for (int k = 0; k < f.width; ++k) slot[k] = *text != '\0' ? static_cast<char32_t>(*text++) : 0;
      break;
    }
  }
}

// The classification of every point of the broadcast (jg, jl) arrays: a dict of every field
// of every part of the library's table (jg and jl first, the margins last when asked for),
// and whether the input was scalar (then numpy scalars).
py::tuple classify(const py::object& jg_in, const py::object& jl_in, const py::object& gas_density,
                   const py::object& liquid_density, const py::object& gas_viscosity,
                   const py::object& liquid_viscosity, const py::object& diameter,
                   const py::object& inclination, int threads, const std::string& model_name,
                   const py::object& surface_tension, bool with_margins, bool with_hydraulics,
                   const std::string& closures) {
  if (threads < 0) throw py::value_error("threads: must be 0 (one per core) or above");
  const regmap::Model model = model_of(model_name);
  if (closures != "refined" && closures != "sheet") {
    throw py::value_error("closures: '" + closures + "' is not a set of closures ('refined' or 'sheet')");
  }
  const regmap::Hydraulics hydraulics = !with_hydraulics       ? regmap::Hydraulics::Off
                                        : closures == "sheet" ? regmap::Hydraulics::Sheet
                                                              : regmap::Hydraulics::Refined;
  const py::module_ np = py::module_::import("numpy");
  const py::object float64 = np.attr("float64");

  // Each fluid keyword is a number or an array; the numbers make the fluids of every point,
  // and each array (broadcast with jg and jl) puts its values in point by point.
  const py::object keyword_values[kFluidCount] = {gas_density, liquid_density, gas_viscosity, liquid_viscosity,
                                                  diameter,    inclination,    surface_tension};
  regmap::Fluids fluids;
  py::list arrays;                    // jg, jl, then the fluid arrays
  std::vector<std::size_t> per_point;  // the keywords given as arrays
  arrays.append(np.attr("asarray")(jg_in, float64));
  arrays.append(np.attr("asarray")(jl_in, float64));
  for (std::size_t q = 0; q < kFluidCount; ++q) {
    py::array a;
    try {
      a = np.attr("asarray")(keyword_values[q], float64);
    } catch (const py::error_already_set&) {
      throw py::type_error(std::string(kFluidKeywords[q].name) + ": not a number or an array of numbers");
    }
    if (a.ndim() == 0) {
      fluids.*kFluidKeywords[q].member = a.attr("item")().cast<double>();
    } else {
      per_point.push_back(q);
      arrays.append(a);
    }
  }
  // Bad fluids given as numbers are reported first, also for empty arrays; with arrays of
  // fluids, each point's are checked by the batch (below).
  std::optional<regmap::Classifier> classifier;
  if (per_point.empty()) {
    try {
      classifier.emplace(fluids, model, hydraulics);
    } catch (const regmap::InputError& e) {
      raise_value_error(e);
    }
  }

  py::sequence all;
  try {
    all = np.attr("broadcast_arrays")(*arrays);
  } catch (const py::error_already_set& e) {
    throw py::value_error(std::string("jg, jl and the fluid arrays do not broadcast: ") +
                          py::str(e.value()).cast<std::string>());
  }
  // Contiguous copies of the broadcast views (whose strides may be 0).
  const DoubleArray jg = DoubleArray::ensure(all[0]);
  const DoubleArray jl = DoubleArray::ensure(all[1]);
  if (!jg || !jl) throw py::error_already_set();
  const std::vector<py::ssize_t> shape(jg.shape(), jg.shape() + jg.ndim());
  const py::ssize_t n = jg.size();
  const double* pjg = jg.data();
  const double* pjl = jl.data();
  require_velocities("jg", pjg, n, shape);
  require_velocities("jl", pjl, n, shape);
  // The fluids of every point, when an argument is an array.
  std::vector<regmap::Fluids> point_fluids;
  if (!per_point.empty()) {
    point_fluids.assign(static_cast<std::size_t>(n), fluids);
    for (std::size_t a = 0; a < per_point.size(); ++a) {
      const DoubleArray values = DoubleArray::ensure(all[2 + a]);
      if (!values) throw py::error_already_set();
      const double* pv = values.data();
      double regmap::Fluids::*member = kFluidKeywords[per_point[a]].member;
      for (py::ssize_t i = 0; i < n; ++i) point_fluids[static_cast<std::size_t>(i)].*member = pv[i];
    }
  }

  // An array for every field of every part, and for the margins when asked for.
  std::vector<Output> outputs;
  for (const regmap::PartFields& part : regmap::kParts) {
    for (const regmap::Field& f : part.fields) {
      outputs.push_back(Output{&f, array_for(f, shape)});
      outputs.back().data = static_cast<char*>(outputs.back().array.mutable_data());
    }
  }
  // The margins: float64 for the factors and the velocities at the boundaries, "<U4" for
  // the regimes beyond them.
  std::vector<py::array> margin_arrays;
  std::vector<char*> p_margins;
  for (std::size_t q = 0; q < (with_margins ? std::size(regmap::kMarginFields) : 0); ++q) {
    const regmap::MarginField& f = regmap::kMarginFields[q];
    margin_arrays.push_back(f.kind == regmap::FieldKind::Text ? unicode_array(shape, f.width)
                                                              : py::array(py::array_t<double>(shape)));
    p_margins.push_back(static_cast<char*>(margin_arrays.back().mutable_data()));
  }
  py::ssize_t refused_at = -1;
  const char* refused_field = nullptr;
  const char* refused_reason = nullptr;
  bool interrupted = false;
  {
    // The points, a chunk at a time, through the library's batch classification on its
    // thread pool, with the interpreter lock released for the whole loop.
    // After each chunk, with the lock taken back for a moment, a pending signal's handler
    // runs (PyErr_CheckSignals); if it raised (KeyboardInterrupt for Ctrl-C) the loop ends
    // there. The library's batch call has returned by then: its pool threads are idle.
    py::gil_scoped_release release;
    const py::ssize_t chunk_points = with_margins ? kMarginChunkPoints : kChunkPoints;
    std::vector<regmap::Classification> results(static_cast<std::size_t>(std::min(n, chunk_points)));
    std::vector<regmap::Margins> margin_results(with_margins ? results.size() : 0);
    for (py::ssize_t first = 0; first < n && refused_at < 0 && !interrupted; first += chunk_points) {
      const auto count = static_cast<std::size_t>(std::min(chunk_points, n - first));
      const std::span<regmap::Classification> chunk(results.data(), count);
      const std::span<const double> chunk_jg(pjg + first, count), chunk_jl(pjl + first, count);
      const std::span<regmap::Margins> chunk_margins(margin_results.data(), with_margins ? count : 0);
      if (classifier) {
        classifier->classify(chunk_jg, chunk_jl, chunk, static_cast<unsigned>(threads));
        if (with_margins) regmap::margins(*classifier, chunk_jg, chunk_jl, chunk_margins, static_cast<unsigned>(threads));
      } else {
        const std::span<const regmap::Fluids> chunk_fluids(point_fluids.data() + first, count);
        regmap::classify(chunk_fluids, model, chunk_jg, chunk_jl, chunk, static_cast<unsigned>(threads), hydraulics);
        // The first point whose fluids the model refuses ends the call with its ValueError.
        for (std::size_t k = 0; k < count && refused_at < 0; ++k) {
          if (chunk[k].status == regmap::ClassificationStatus::Refused) {
            refused_at = first + static_cast<py::ssize_t>(k);
            refused_field = chunk[k].refused_field;
            refused_reason = chunk[k].refused_reason;
          }
        }
        if (refused_at >= 0) break;
        if (with_margins) {
          regmap::margins(chunk_fluids, model, chunk_jg, chunk_jl, chunk_margins, static_cast<unsigned>(threads));
        }
      }
      for (const Output& o : outputs) {
        for (std::size_t k = 0; k < count; ++k) put(o, first + static_cast<py::ssize_t>(k), chunk[k]);
      }
      for (std::size_t q = 0; q < p_margins.size(); ++q) {
        const regmap::MarginField& f = regmap::kMarginFields[q];
        for (std::size_t k = 0; k < count; ++k) {
          const py::ssize_t i = first + static_cast<py::ssize_t>(k);
          if (f.kind == regmap::FieldKind::Text) {
            char32_t* slot = reinterpret_cast<char32_t*>(p_margins[q]) + i * f.width;
            const char* text = f.text(chunk_margins[k]);
            for (int w = 0; w < f.width; ++w) slot[w] = *text != '\0' ? static_cast<char32_t>(*text++) : 0;
          } else {
            reinterpret_cast<double*>(p_margins[q])[i] = f.number(chunk_margins[k]);
          }
        }
      }
      py::gil_scoped_acquire acquire;
      interrupted = PyErr_CheckSignals() != 0;
    }
  }
  if (interrupted) throw py::error_already_set();

  if (refused_at >= 0) {
    throw py::value_error(python_name(refused_field) + ": " + refused_reason + position_text(refused_at, shape));
  }

  // Scalars in, numpy scalars out.
  const bool scalar = shape.empty();
  const auto take = [scalar](const py::array& a) -> py::object {
    if (scalar) return a[py::tuple()];
    return a;
  };
  py::dict out;
  out["jg"] = take(jg);
  out["jl"] = take(jl);
  for (const Output& o : outputs) out[o.field->name] = take(o.array);
  for (std::size_t q = 0; q < margin_arrays.size(); ++q) out[regmap::kMarginFields[q].name] = take(margin_arrays[q]);
  return py::make_tuple(out, scalar);
}

// The library's field table: (name, part, kind, column, doc) for every field of every part,
// in the order of the parts, then the margins with part "margins".
py::list field_table() {
  static constexpr const char* kKinds[] = {"number", "text", "flag", "count"};
  py::list table;
  for (const regmap::PartFields& part : regmap::kParts) {
    for (const regmap::Field& f : part.fields) {
      table.append(py::make_tuple(f.name, part.name, kKinds[static_cast<int>(f.kind)], f.column, f.doc));
    }
  }
  for (const regmap::MarginField& f : regmap::kMarginFields) {
    table.append(py::make_tuple(f.name, "margins", kKinds[static_cast<int>(f.kind)], true, f.doc));
  }
  return table;
}

// The region map of a case (regmap::region_map) as plain data for the pictures of the
// Python layer: the code of every fine cell (rows x columns, row 0 at the lowest jl), the
// place of each region's name and what can be drawn of each curve of the 1976 map.
py::dict region_map(double gas_density, double liquid_density, double gas_viscosity,
                    double liquid_viscosity, double diameter, double inclination,
                    double surface_tension, double jg_min, double jg_max, double jl_min,
                    double jl_max, const std::string& model_name, int coarse_columns,
                    int coarse_rows, int refine) {
  const regmap::Model model = model_of(model_name);
  const regmap::Fluids fluids = make_fluids(gas_density, liquid_density, gas_viscosity,
                                            liquid_viscosity, diameter, inclination, surface_tension);
  const regmap::Window window{.jg_min = jg_min, .jg_max = jg_max, .jl_min = jl_min, .jl_max = jl_max};
  regmap::RegionMap map;
  try {
    py::gil_scoped_release release;
    map = regmap::region_map(fluids, window, model, regmap::RegionGridSize{coarse_columns, coarse_rows, refine});
  } catch (const regmap::InputError& e) {
    raise_value_error(e);
  }
  py::array_t<std::int8_t> code({static_cast<py::ssize_t>(map.rows), static_cast<py::ssize_t>(map.columns)});
  std::copy(map.code.begin(), map.code.end(), code.mutable_data());
  py::list names;
  for (int c = 0; c < regmap::kRegionCodes; ++c) {
    const regmap::RegionName& n = map.names[c];
    if (n.placed) names.append(py::make_tuple(c, n.column, n.row, static_cast<int>(n.form)));
  }
  static constexpr const char* kStates[] = {"drawn", "outside_window", "not_drawn", "not_of_model"};
  static constexpr const char* kWhys[] = {
      "",  "triple_point_without_value", "triple_point_not_positive", "no_first_grid_point",
      "interrupted", "point_limit", "negative_from_triple_point", "only_negative",
      "triple_point_outside_window"};
  py::list curves;
  for (const regmap::CurveNote& c : map.curves) {
    curves.append(py::make_tuple(std::string(1, c.name), kStates[static_cast<int>(c.state)], c.reason,
                                 kWhys[static_cast<int>(c.why)]));
  }
  py::dict out;
  out["code"] = code;
  out["window"] = py::make_tuple(jg_min, jg_max, jl_min, jl_max);
  out["names"] = names;
  out["curves"] = curves;
  return out;
}

// The library's plausibility warnings of a case: (keyword, text) for every value that the
// model takes but that is probably a slip of unit or of field, in the order of the fields.
py::list plausibility_warnings(double gas_density, double liquid_density, double gas_viscosity,
                               double liquid_viscosity, double diameter, double inclination,
                               double surface_tension) {
  const regmap::Fluids fluids = make_fluids(gas_density, liquid_density, gas_viscosity,
                                            liquid_viscosity, diameter, inclination, surface_tension);
  py::list out;
  for (const regmap::PlausibilityWarning& w : regmap::plausibility_warnings(fluids)) {
    out.append(py::make_tuple(python_name(w.field), w.text));
  }
  return out;
}

// The names of the parts that `model` evaluates, in the order of its columns.
py::list model_parts(const std::string& model_name, bool hydraulics) {
  py::list names;
  for (const regmap::PartFields& part : regmap::model_parts(model_of(model_name), hydraulics)) names.append(part.name);
  return names;
}

// ---------------------------------------------------------------- a whole line

// The keyword of a field of the line's refusal: a segment's as "length[i]" (the per-segment
// array and the index), the given pressure as the keyword that gave it.
std::string line_keyword(const std::string& field, bool from_inlet) {
  if (field.rfind("segments[", 0) == 0) {
    const std::size_t close = field.find(']');
    const std::string index = field.substr(9, close - 9);
    const std::string name = field.substr(field.find('.') + 1);
    const std::string array = name == "length_m" ? "length" : python_name(name);
    return array + "[" + index + "]";
  }
  if (field == "pressure") return from_inlet ? "inlet_pressure" : "outlet_pressure";
  return field;
}

// The line marched from the given pressure, as a dict of the rows' arrays and the totals.
py::dict line(py::array_t<double, py::array::c_style | py::array::forcecast> length,
              py::array_t<double, py::array::c_style | py::array::forcecast> inclination,
              py::array_t<double, py::array::c_style | py::array::forcecast> diameter,
              double gas_mass_flow, double liquid_mass_flow, double pressure, bool from_inlet,
              double gas_density, double reference_pressure, double liquid_density,
              double gas_viscosity, double liquid_viscosity, double surface_tension,
              const std::string& model_name, bool margins) {
  const regmap::Model model = model_of(model_name);
  const py::ssize_t n = length.size();
  if (length.ndim() != 1 || inclination.ndim() != 1 || diameter.ndim() != 1 ||
      inclination.size() != n || diameter.size() != n) {
    throw py::value_error("length, inclination, diameter: one-dimensional arrays of one length, "
                          "one element a segment");
  }
  std::vector<regmap::Segment> segments(static_cast<std::size_t>(n));
  for (py::ssize_t i = 0; i < n; ++i) {
    segments[static_cast<std::size_t>(i)] = {length.data()[i], inclination.data()[i], diameter.data()[i]};
  }
  regmap::LineFlow flow;
  flow.gas_mass_flow = gas_mass_flow;
  flow.liquid_mass_flow = liquid_mass_flow;
  flow.gas.reference_density = gas_density;
  flow.gas.reference_pressure = reference_pressure;
  flow.liquid_density = liquid_density;
  flow.gas_viscosity = gas_viscosity;
  flow.liquid_viscosity = liquid_viscosity;
  flow.surface_tension = surface_tension;
  regmap::LineOptions options;
  options.margins = margins;
  regmap::LineResult r;
  try {
    py::gil_scoped_release unlocked;
    r = from_inlet ? regmap::line_from_inlet(segments, flow, model, pressure, options)
                   : regmap::line_from_outlet(segments, flow, model, pressure, options);
  } catch (const regmap::InputError& e) {
    std::string message;
    for (const regmap::InputError::Refusal& refusal : e.refusals()) {
      if (!message.empty()) message += "; ";
      message += line_keyword(refusal.field, from_inlet) + ": " + refusal.reason;
    }
    throw py::value_error(message);
  }
  const std::size_t rows = r.steps.size();
  const auto column = [&](auto get) {
    py::array_t<double> a(static_cast<py::ssize_t>(rows));
    double* out = a.mutable_data();
    for (std::size_t k = 0; k < rows; ++k) out[k] = get(r.steps[k]);
    return a;
  };
  py::dict d;
  d["x"] = column([](const regmap::LineStep& s) { return s.x; });
  d["elevation"] = column([](const regmap::LineStep& s) { return s.elevation; });
  d["pressure"] = column([](const regmap::LineStep& s) { return s.pressure; });
  d["gas_density"] = column([](const regmap::LineStep& s) { return s.gas_density; });
  d["jg"] = column([](const regmap::LineStep& s) { return s.jg; });
  d["jl"] = column([](const regmap::LineStep& s) { return s.jl; });
  py::list regimes;
  py::array_t<std::int64_t> segment(static_cast<py::ssize_t>(rows));
  for (std::size_t k = 0; k < rows; ++k) {
    regimes.append(regmap::regime_code(r.steps[k].regime));
    segment.mutable_data()[k] = static_cast<std::int64_t>(r.steps[k].segment);
  }
  d["regime"] = regimes;
  d["holdup"] = column([](const regmap::LineStep& s) { return s.holdup; });
  d["dpdx"] = column([](const regmap::LineStep& s) { return s.dpdx; });
  d["dpdx_friction"] = column([](const regmap::LineStep& s) { return s.dpdx_friction; });
  d["dpdx_gravity"] = column([](const regmap::LineStep& s) { return s.dpdx_gravity; });
  d["segment"] = segment;
  if (margins) {
    d["jl_up"] = column([](const regmap::LineStep& s) { return s.margins.jl_up; });
    d["jl_down"] = column([](const regmap::LineStep& s) { return s.margins.jl_down; });
    d["jg_up"] = column([](const regmap::LineStep& s) { return s.margins.jg_up; });
    d["jg_down"] = column([](const regmap::LineStep& s) { return s.margins.jg_down; });
  }
  d["inlet_pressure"] = r.inlet_pressure;
  d["outlet_pressure"] = r.outlet_pressure;
  d["friction_drop"] = r.friction_drop;
  d["gravity_drop"] = r.gravity_drop;
  d["liquid_inventory"] = r.liquid_inventory;
  py::dict lengths;
  for (std::size_t k = 0; k + 1 < regmap::kRegimeCount; ++k) {
    lengths[regmap::regime_code(static_cast<regmap::Regime>(k))] = r.regime_length[k];
  }
  d["regime_length"] = lengths;
  d["end"] = regmap::line_end_name(r.end);
  d["reason"] = r.reason == nullptr ? py::object(py::none()) : py::object(py::str(r.reason));
  d["stop_x"] = r.stop_x;
  d["stop_segment"] = r.stop_segment;
  d["evaluations"] = r.evaluations;
  return d;
}

}  // namespace


// The compiled part of the package regmap24 (python/regmap24/): its Python layer holds the
// docstrings, the result's class and the pictures.
PYBIND11_MODULE(_regmap24, m) {
  m.doc() = "The compiled part of regmap24: the library's tracing and classification.";
  m.attr("__version__") = regmap::version();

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

  m.def("trace", &trace, "See regmap24.trace.", py::kw_only(), py::arg("gas_density") = 1.2,
        py::arg("liquid_density") = 1000.0, py::arg("gas_viscosity") = 1.812e-5,
        py::arg("liquid_viscosity") = 1e-3, py::arg("diameter") = 0.05,
        py::arg("inclination") = 0.0, py::arg("jg_min") = 0.005, py::arg("jg_max") = 500.0,
        py::arg("jl_min") = 0.005, py::arg("jl_max") = 50.0,
        py::arg("points_per_decade_gas") = 25.0, py::arg("points_per_decade_liquid") = 25.0);

  m.def("classify", &classify, "See regmap24.classify.", py::arg("jg"), py::arg("jl"),
        py::arg("gas_density"), py::arg("liquid_density"), py::arg("gas_viscosity"),
        py::arg("liquid_viscosity"), py::arg("diameter"), py::arg("inclination"),
        py::arg("threads"), py::arg("model"), py::arg("surface_tension"), py::arg("margins"),
        py::arg("hydraulics"), py::arg("closures"));
  m.def("fields", &field_table,
        "The library's field table: (name, part, kind, column, doc) for every field.");
  m.def("region_map", &region_map, "The region map of a case, as data for plot_map.",
        py::arg("gas_density"), py::arg("liquid_density"), py::arg("gas_viscosity"),
        py::arg("liquid_viscosity"), py::arg("diameter"), py::arg("inclination"),
        py::arg("surface_tension"), py::arg("jg_min"), py::arg("jg_max"), py::arg("jl_min"),
        py::arg("jl_max"), py::arg("model"), py::arg("coarse_columns"), py::arg("coarse_rows"),
        py::arg("refine"));
  m.def("line", &line, "See regmap24.line.", py::arg("length"), py::arg("inclination"),
        py::arg("diameter"), py::arg("gas_mass_flow"), py::arg("liquid_mass_flow"),
        py::arg("pressure"), py::arg("from_inlet"), py::arg("gas_density"),
        py::arg("reference_pressure"), py::arg("liquid_density"), py::arg("gas_viscosity"),
        py::arg("liquid_viscosity"), py::arg("surface_tension"), py::arg("model"),
        py::arg("margins"));
  m.def("plausibility_warnings", &plausibility_warnings,
        "(keyword, text) for each value of the case that is probably a slip of unit.",
        py::arg("gas_density"), py::arg("liquid_density"), py::arg("gas_viscosity"),
        py::arg("liquid_viscosity"), py::arg("diameter"), py::arg("inclination"),
        py::arg("surface_tension"));
  m.def("model_parts", &model_parts, py::arg("model"), py::arg("hydraulics") = false,
        "The parts that the model evaluates, in the order of the command's columns.");
}
