#include "instrument_commands.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <optional>

#include "failure.h"
#include "fields/numbers.h"
#include "fields/run_error.h"
#include "instruments/calibration_check.h"
#include "instruments/instrument_pages.h"
#include "instruments/loop.h"
#include "instruments/rtd.h"
#include "instruments/thermocouple.h"
#include "number_argument.h"
#include "text.h"

namespace mudatron::cli {

namespace ins = mudatron::instruments;
namespace names = mudatron::instruments::fields;

namespace {

constexpr double kAbsoluteZero = -273.15;  // ºC

// ---- Options ----

struct OptionName {
  const char* canonical;
  const char* written;
};

constexpr OptionName kOptions[] = {
    {"--tipo", "--tipo"},
    {"--union-fria", "--union-fria"},
    {"--union-fria", "--unión-fría"},
    {"--rango", "--rango"},
    {"--transferencia", "--transferencia"},
    {"--alimentacion", "--alimentacion"},
    {"--alimentacion", "--alimentación"},
    {"--tension-minima", "--tension-minima"},
    {"--tension-minima", "--tensión-mínima"},
    {"--entrada", "--entrada"},
    {"--salida", "--salida"},
    {"--tolerancia", "--tolerancia"},
    {"--puntos", "--puntos"},
    {"--encontrado", "--encontrado"},
    {"--dejado", "--dejado"},
    {"--tag", "--tag"},
    {"--patron", "--patron"},
    {"--patron", "--patrón"},
    {"--tecnico", "--tecnico"},
    {"--tecnico", "--técnico"},
    {"--fecha", "--fecha"},
};

struct Command {
  std::u16string_view word;
  std::vector<std::string_view> options;
};

const std::vector<Command>& commands() {
  static const std::vector<Command> kCommands = {
      {u"termopares", {"--tipo", "--union-fria"}},
      {u"rtd", {"--tipo"}},
      {u"lazo", {"--rango", "--transferencia", "--alimentacion", "--tension-minima"}},
      {u"verificacion",
       {"--entrada", "--salida", "--transferencia", "--tolerancia", "--puntos", "--encontrado",
        "--dejado", "--tag", "--patron", "--tecnico", "--fecha"}},
  };
  return kCommands;
}

std::u16string commandOf(std::u16string_view folded) {
  if (folded == u"termorresistencias") return u"rtd";
  return std::u16string(folded);
}

// ---- Numbers ----

double numberOf(std::string_view argument, std::string_view text, const Regional& regional) {
  const Number number = readNumber(argument, fromUtf8(text), regional);
  try {
    return leadingNumber(number.point);
  } catch (const RunError&) {
    throw Failure{kBeyondLimits, RunError(RunError::kOverflow).what()};
  }
}

// Numbers separated by blanks or ";" (or ":" for a range: "4:20").
std::vector<double> listOf(std::string_view argument, const std::string& text,
                           const Regional& regional) {
  std::vector<double> numbers;
  std::string item;
  const auto flush = [&] {
    if (!item.empty()) numbers.push_back(numberOf(argument, item, regional));
    item.clear();
  };
  for (const char c : text) {
    if (c == ' ' || c == '\t' || c == ';' || c == ':') {
      flush();
    } else {
      item += c;
    }
  }
  flush();
  return numbers;
}

struct Range {
  double low;
  double high;
};

Range rangeOf(std::string_view argument, const std::string& text, const Regional& regional) {
  const std::vector<double> ends = listOf(argument, text, regional);
  if (ends.size() != 2) {
    badArgument(std::string(argument) +
                " necesita dos números, el inicio y el final (\"0 100\"), y tiene " +
                std::to_string(ends.size()));
  }
  if (ends[0] == ends[1]) {
    badArgument(std::string(argument) + " no tiene amplitud: sus dos extremos valen lo mismo");
  }
  return {ends[0], ends[1]};
}

std::optional<std::string> option(const std::map<std::string, std::string>& options,
                                  const char* name) {
  const auto found = options.find(name);
  if (found == options.end()) return std::nullopt;
  return found->second;
}

ins::Transfer transferOf(const std::map<std::string, std::string>& options) {
  const auto word = option(options, "--transferencia");
  if (!word.has_value()) return ins::Transfer::kLinear;
  const std::u16string folded = fold(fromUtf8(*word));
  if (folded == u"lineal") return ins::Transfer::kLinear;
  if (folded == u"raiz" || folded == u"raiz cuadrada") return ins::Transfer::kSquareRoot;
  badArgument("transferencia desconocida: " + quoted(*word) +
              "; las transferencias son lineal y raiz");
}

// ---- Fields ----

std::u16string captionOf(const ins::InstrumentField& field) {
  std::u16string caption(field.caption);
  if (!field.unit.empty()) caption += u" (" + std::u16string(field.unit) + u")";
  return caption;
}

Shown numberShown(const ins::InstrumentField& field, double value, const Regional& regional) {
  Shown shown;
  shown.name = field.name;
  shown.text = ins::display(value, field, regional);
  shown.number = ins::displayWithPoint(value, field);
  shown.window = shown.text;
  return shown;
}

Shown resultShown(const ins::InstrumentField& field, const ins::Result& result,
                  const Regional& regional) {
  if (result.ok()) return numberShown(field, result.value, regional);
  Shown shown;
  shown.name = field.name;
  shown.text = ins::statusWords(result.status);
  shown.number = u"null";
  shown.window = shown.text;
  return shown;
}

Shown wordsShown(const ins::InstrumentField& field, std::u16string_view words,
                 std::u16string_view json) {
  Shown shown;
  shown.name = field.name;
  shown.text = words;
  shown.number = json;
  shown.window = shown.text;
  return shown;
}

// The field typed into shows the number as its user wrote it.
Shown typedShown(const ins::InstrumentField& field, const Number& typed, double value) {
  Shown shown;
  shown.name = field.name;
  shown.text = typed.shown;
  shown.number = plainDisplay(value, Regional::point());
  shown.window = shown.text;
  return shown;
}

struct Page {
  const ins::InstrumentPage& page;
  std::vector<Shown> shown;

  void add(Shown value) { shown.push_back(std::move(value)); }
  std::string write(Format format) const {
    std::vector<std::pair<std::u16string, const Shown*>> values;
    for (const Shown& value : shown) {
      values.emplace_back(captionOf(*ins::fieldNamed(page, value.name)), &value);
    }
    return namedValues(values, format);
  }
};

// The field a unit names: by its name or one of its abbreviations, as the user folds them.
const ins::InstrumentField* unitField(const ins::InstrumentPage& page, std::u16string_view unit) {
  const std::u16string folded = fold(unit);
  for (const ins::InstrumentField& field : page.fields) {
    if (field.decimals < 0) continue;
    if (fold(field.name) == folded) return &field;
    for (const std::u16string_view abbreviation : field.abbreviations) {
      if (!abbreviation.empty() && fold(abbreviation) == folded) return &field;
    }
  }
  return nullptr;
}

[[noreturn]] void unknownUnit(const ins::InstrumentPage& page, const std::string& unit,
                              std::string_view known) {
  badArgument("unidad desconocida en la página " + toUtf8(page.word) + ": " + quoted(unit) +
              "; las unidades son " + std::string(known));
}

void requireWords(const std::vector<std::string>& words, std::size_t count) {
  const std::string page = words[0];
  if (words.size() < count) {
    badArgument(words.size() == 1 ? "falta el VALOR y la UNIDAD tras la página " + quoted(page)
                                  : "falta la UNIDAD tras el valor " + quoted(words[1]));
  }
  if (words.size() > count) badArgument("argumento de más: " + quoted(words[count]));
}

void requireAboveAbsoluteZero(double celsius) {
  if (celsius < kAbsoluteZero) {
    throw Failure{kBeyondLimits,
                  "la temperatura está por debajo del cero absoluto (-273,15 ºC = -459,67 ºF)"};
  }
}

// ---- termopares ----

std::optional<ins::Thermocouple> thermocoupleOf(const std::optional<std::string>& word) {
  if (!word.has_value()) return std::nullopt;
  const std::u16string folded = fold(fromUtf8(*word));
  for (const ins::Thermocouple type : ins::kThermocouples) {
    if (folded.size() == 1 && folded[0] == static_cast<char16_t>(ins::letterOf(type) - 'A' + 'a')) {
      return type;
    }
  }
  badArgument("tipo de termopar desconocido: " + quoted(*word) +
              "; los tipos son B, E, J, K, N, R, S y T");
}

std::string thermocouples(const std::vector<std::string>& words,
                          const std::map<std::string, std::string>& options, Format format,
                          const Regional& regional) {
  requireWords(words, 3);
  const ins::InstrumentPage& page = ins::thermocouplePage();
  const std::optional<ins::Thermocouple> chosen = thermocoupleOf(option(options, "--tipo"));
  const std::u16string unit = fromUtf8(words[2]);
  const ins::InstrumentField* field = nullptr;
  if (fold(unit) == u"mv") {
    if (!chosen.has_value()) {
      badArgument("la unidad mV necesita el tipo de termopar: --tipo B, E, J, K, N, R, S o T");
    }
    field = &ins::millivoltField(*chosen);
  } else {
    field = unitField(page, unit);
  }
  if (field == nullptr || field->name == names::kColdJunction) {
    unknownUnit(page, words[2], "ºC, ºF, mV (con --tipo) y mV_B a mV_T");
  }
  const Number typed = readNumber("VALOR", fromUtf8(words[1]), regional);
  const double value = numberOf("VALOR", words[1], regional);
  double coldJunction = 0.0;
  if (const auto written = option(options, "--union-fria")) {
    coldJunction = numberOf("--union-fria", *written, regional);
    requireAboveAbsoluteZero(coldJunction);
  }

  // The temperature, or why there is none.
  ins::Result temperature = ins::Result::of(value);
  std::optional<ins::Thermocouple> typedType;
  if (field->name == names::kFahrenheit) {
    temperature = ins::Result::of(ins::celsiusOf(value));
  } else if (field->name != names::kCelsius) {
    for (const ins::Thermocouple type : ins::kThermocouples) {
      if (&ins::millivoltField(type) == field) typedType = type;
    }
    temperature = ins::celsius(*typedType, value, coldJunction);
  }
  if (temperature.ok()) requireAboveAbsoluteZero(temperature.value);

  Page out{page, {}};
  const auto temperatureShown = [&](std::u16string_view name, double shownValue) {
    const ins::InstrumentField& f = *ins::fieldNamed(page, name);
    if (f.name == field->name) return typedShown(f, typed, value);
    if (!temperature.ok()) return resultShown(f, temperature, regional);
    return numberShown(f, shownValue, regional);
  };
  out.add(temperatureShown(names::kCelsius, temperature.value));
  out.add(temperatureShown(names::kFahrenheit, ins::fahrenheitOf(temperature.value)));
  out.add(numberShown(*ins::fieldNamed(page, names::kColdJunction), coldJunction, regional));
  for (const ins::Thermocouple type : ins::kThermocouples) {
    const ins::InstrumentField& f = ins::millivoltField(type);
    if (typedType == type) {
      out.add(typedShown(f, typed, value));
    } else if (!temperature.ok()) {
      out.add(resultShown(f, temperature, regional));
    } else {
      out.add(resultShown(f, ins::millivolts(type, temperature.value, coldJunction), regional));
    }
  }
  return out.write(format);
}

// ---- rtd ----

int sensorOf(const std::optional<std::string>& word) {
  if (!word.has_value()) return 0;
  const std::u16string folded = fold(fromUtf8(*word));
  for (int i = 0; i < static_cast<int>(ins::kRtdNominals.size()); ++i) {
    const std::u16string name = fold(ins::ohmField(i).name);
    if (folded == name || u"pt" + folded == name) return i;
  }
  badArgument("sensor desconocido: " + quoted(*word) + "; los sensores son Pt100, Pt500 y Pt1000");
}

std::string rtd(const std::vector<std::string>& words,
                const std::map<std::string, std::string>& options, Format format,
                const Regional& regional) {
  requireWords(words, 3);
  const ins::InstrumentPage& page = ins::rtdPage();
  const int chosen = sensorOf(option(options, "--tipo"));
  const std::u16string unit = fromUtf8(words[2]);
  const std::u16string folded = fold(unit);
  const ins::InstrumentField* field = folded == u"ohm" || folded == u"ω" || folded == u"ohmios"
                                          ? &ins::ohmField(chosen)
                                          : unitField(page, unit);
  if (field == nullptr || field->name.starts_with(u"clase")) {
    unknownUnit(page, words[2], "ºC, ºF, Pt100, Pt500, Pt1000 y ohm (con --tipo)");
  }
  const Number typed = readNumber("VALOR", fromUtf8(words[1]), regional);
  const double value = numberOf("VALOR", words[1], regional);
  ins::Result temperature = ins::Result::of(value);
  if (field->name == names::kFahrenheit) {
    temperature = ins::Result::of(ins::celsiusOf(value));
  } else if (field->name != names::kCelsius) {
    for (int i = 0; i < static_cast<int>(ins::kRtdNominals.size()); ++i) {
      if (&ins::ohmField(i) == field) temperature = ins::celsiusOfOhms(ins::kRtdNominals[i], value);
    }
  }
  if (temperature.ok()) requireAboveAbsoluteZero(temperature.value);

  Page out{page, {}};
  for (const ins::InstrumentField& f : page.fields) {
    if (&f == field) {
      out.add(typedShown(f, typed, value));
    } else if (!temperature.ok()) {
      out.add(resultShown(f, temperature, regional));
    } else if (f.name == names::kCelsius) {
      out.add(numberShown(f, temperature.value, regional));
    } else if (f.name == names::kFahrenheit) {
      out.add(numberShown(f, ins::fahrenheitOf(temperature.value), regional));
    } else {
      for (int i = 0; i < static_cast<int>(ins::kRtdNominals.size()); ++i) {
        if (&ins::ohmField(i) == &f) {
          out.add(resultShown(f, ins::ohms(ins::kRtdNominals[i], temperature.value), regional));
        }
      }
      for (int i = 0; i < static_cast<int>(ins::kRtdClasses.size()); ++i) {
        if (&ins::classField(i) == &f) {
          out.add(resultShown(
              f, ins::classTolerance(ins::kRtdClasses[i].tolerance, temperature.value), regional));
        }
      }
    }
  }
  return out.write(format);
}

// ---- lazo ----

std::string loop(const std::vector<std::string>& words,
                 const std::map<std::string, std::string>& options, Format format,
                 const Regional& regional) {
  requireWords(words, 3);
  const ins::InstrumentPage& page = ins::loopPage();
  ins::Loop loop;
  if (const auto written = option(options, "--rango")) {
    const Range range = rangeOf("--rango", *written, regional);
    loop.low = range.low;
    loop.high = range.high;
  }
  loop.transfer = transferOf(options);
  const bool root = loop.transfer == ins::Transfer::kSquareRoot;
  const std::u16string unit = fromUtf8(words[2]);
  const ins::InstrumentField* field = unitField(page, unit);
  if (field == nullptr || field->name == names::kSupply || field->name == names::kMinimum ||
      field->name == names::kLoad) {
    unknownUnit(page, words[2], "mA, % (del rango), caudal (% del caudal) y valor");
  }
  if (field->name == names::kFlow && !root) {
    badArgument("el porcentaje del caudal solo vale con --transferencia raiz");
  }
  const Number typed = readNumber("VALOR", fromUtf8(words[1]), regional);
  const double value = numberOf("VALOR", words[1], regional);
  const auto supply = option(options, "--alimentacion");
  const auto minimum = option(options, "--tension-minima");
  if (supply.has_value() != minimum.has_value()) {
    badArgument("la carga del lazo necesita --alimentacion V y --tension-minima V");
  }

  const ins::LoopResult result = field->name == names::kMilliamps ? ins::fromCurrent(loop, value)
                                 : field->name == names::kSpan ? ins::fromSpanPercent(loop, value)
                                 : field->name == names::kFlow ? ins::fromFlowPercent(loop, value)
                                                               : ins::fromValue(loop, value);
  if (!result.ok()) throw Failure{kBeyondLimits, RunError(RunError::kOverflow).what()};
  const ins::LoopPoint& p = result.point;

  Page out{page, {}};
  const auto add = [&](std::u16string_view name, double shownValue) {
    const ins::InstrumentField& f = *ins::fieldNamed(page, name);
    out.add(&f == field ? typedShown(f, typed, value) : numberShown(f, shownValue, regional));
  };
  add(names::kMilliamps, p.milliamps);
  add(names::kSpan, p.spanPercent);
  if (root) add(names::kFlow, p.flowPercent);
  add(names::kValue, p.value);
  const std::u16string_view band = ins::ne43Words(ins::ne43Band(p.milliamps));
  out.add(wordsShown(*ins::fieldNamed(page, names::kBand), band, fromUtf8(jsonString(band))));
  if (supply.has_value()) {
    const double volts = numberOf("--alimentacion", *supply, regional);
    const double least = numberOf("--tension-minima", *minimum, regional);
    const ins::Result load = ins::largestLoad(volts, least);
    if (!load.ok()) throw Failure{kBeyondLimits, RunError(RunError::kOverflow).what()};
    add(names::kSupply, volts);
    add(names::kMinimum, least);
    add(names::kLoad, load.value);
    const bool hart = load.value >= ins::kHartOhms;
    out.add(wordsShown(*ins::fieldNamed(page, names::kHart), hart ? u"sí" : u"no",
                       hart ? u"true" : u"false"));
  }
  return out.write(format);
}

// ---- verificacion ----

std::u16string verdictWords(bool pass) { return pass ? u"pasa" : u"no pasa"; }

std::string today() {
  const auto days = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
  const std::chrono::year_month_day date(days);
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
  return text;
}

// A CSV field as RFC 4180 writes it: quoted when it holds a comma, a quote or a line break.
std::string csvField(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

// A text option of the record: written as given, without control characters.
std::string recordText(const std::optional<std::string>& text) {
  if (!text.has_value()) return {};
  std::string out;
  for (const char c : toUtf8(fromUtf8(*text))) {
    out += static_cast<unsigned char>(c) < 0x20 ? ' ' : c;
  }
  return out;
}

std::string checkFaultText(ins::CheckFault fault, std::size_t points) {
  switch (fault) {
    case ins::CheckFault::kNone:
      return {};
    case ins::CheckFault::kNoInputSpan:
      return "el rango de --entrada no tiene amplitud";
    case ins::CheckFault::kNoOutputSpan:
      return "el rango de --salida no tiene amplitud";
    case ins::CheckFault::kBadTolerance:
      return "la --tolerancia debe ser un número mayor que 0";
    case ins::CheckFault::kNoPoints:
      return "--puntos necesita un punto por lo menos";
    case ins::CheckFault::kFoundCount:
      return "--encontrado necesita una lectura por punto: " + std::to_string(points);
    case ins::CheckFault::kLeftCount:
      return "--dejado necesita una lectura por punto: " + std::to_string(points);
    case ins::CheckFault::kNotFinite:
      return RunError(RunError::kOverflow).what();
  }
  return {};
}

InstrumentOutcome verification(const std::vector<std::string>& words,
                               const std::map<std::string, std::string>& options, Format format,
                               const Regional& regional) {
  if (words.size() > 1) badArgument("argumento de más: " + quoted(words[1]));
  ins::CheckSetup setup;
  if (const auto written = option(options, "--entrada")) {
    const Range range = rangeOf("--entrada", *written, regional);
    setup.inputLow = range.low;
    setup.inputHigh = range.high;
  }
  if (const auto written = option(options, "--salida")) {
    const Range range = rangeOf("--salida", *written, regional);
    setup.outputLow = range.low;
    setup.outputHigh = range.high;
  }
  setup.transfer = transferOf(options);
  const auto tolerance = option(options, "--tolerancia");
  if (!tolerance.has_value()) badArgument("verificacion necesita --tolerancia (en % del rango)");
  setup.tolerance = numberOf("--tolerancia", *tolerance, regional);
  if (const auto written = option(options, "--puntos")) {
    setup.points = listOf("--puntos", *written, regional);
  }
  const auto foundText = option(options, "--encontrado");
  if (!foundText.has_value()) {
    badArgument("verificacion necesita --encontrado con las lecturas de cada punto");
  }
  const std::vector<double> found = listOf("--encontrado", *foundText, regional);
  std::optional<std::vector<double>> left;
  if (const auto written = option(options, "--dejado")) {
    left = listOf("--dejado", *written, regional);
  }
  const ins::CheckOutcome outcome = ins::check(setup, found, left);
  if (outcome.fault == ins::CheckFault::kNotFinite) {
    throw Failure{kBeyondLimits, checkFaultText(outcome.fault, setup.points.size())};
  }
  if (outcome.fault != ins::CheckFault::kNone) {
    badArgument(checkFaultText(outcome.fault, setup.points.size()));
  }
  const ins::CheckReport& report = outcome.report;
  const std::string date =
      option(options, "--fecha").has_value() ? recordText(option(options, "--fecha")) : today();
  const std::string tag = recordText(option(options, "--tag"));
  const std::string standard = recordText(option(options, "--patron"));
  const std::string technician = recordText(option(options, "--tecnico"));

  // Numbers: inputs and points as their plain display; outputs to the µA (or the thousandth of
  // whatever the output is), errors to the thousandth of a percent.
  const auto plain = [&](double v, const Regional& r) { return plainDisplay(v, r); };
  const auto fixed = [&](double v, const Regional& r) { return patternDisplay(v, u"0.000", r); };
  const bool root = setup.transfer == ins::Transfer::kSquareRoot;
  const std::u16string transfer = root ? u"raiz" : u"lineal";

  std::string out;
  switch (format) {
    case Format::kText: {
      std::vector<std::vector<std::u16string>> head;
      if (!tag.empty()) head.push_back({u"Tag", fromUtf8(tag)});
      head.push_back({u"Entrada",
                      plain(setup.inputLow, regional) + u" a " + plain(setup.inputHigh, regional)});
      head.push_back({u"Salida", plain(setup.outputLow, regional) + u" a " +
                                     plain(setup.outputHigh, regional)});
      head.push_back({u"Transferencia", root ? u"raíz cuadrada" : u"lineal"});
      head.push_back({u"Tolerancia", u"±" + plain(setup.tolerance, regional) + u" % del rango"});
      head.push_back({u"Fecha", fromUtf8(date)});
      if (!standard.empty()) head.push_back({u"Patrón", fromUtf8(standard)});
      if (!technician.empty()) head.push_back({u"Técnico", fromUtf8(technician)});
      out = aligned(head) + "\n";
      std::vector<std::vector<std::u16string>> rows;
      std::vector<std::u16string> titles{u"Punto %",    u"Entrada", u"Ideal",
                                         u"Encontrado", u"Error %", u"Veredicto"};
      if (left.has_value()) {
        titles.insert(titles.end(), {u"Dejado", u"Error %", u"Veredicto"});
      }
      rows.push_back(titles);
      for (const ins::CheckedPoint& p : report.points) {
        std::vector<std::u16string> row{plain(p.percent, regional),
                                        plain(p.input, regional),
                                        fixed(p.ideal, regional),
                                        fixed(p.found.reading, regional),
                                        fixed(p.found.errorPercent, regional),
                                        verdictWords(p.found.pass)};
        if (p.left.has_value()) {
          row.insert(row.end(),
                     {fixed(p.left->reading, regional), fixed(p.left->errorPercent, regional),
                      verdictWords(p.left->pass)});
        }
        rows.push_back(row);
      }
      out += aligned(rows) + "\n";
      std::vector<std::vector<std::u16string>> verdicts{
          {u"Como se encontró", verdictWords(report.foundPass)}};
      if (report.leftPass.has_value()) {
        verdicts.push_back({u"Como se dejó", verdictWords(*report.leftPass)});
      }
      verdicts.push_back({u"Resultado", verdictWords(report.pass())});
      out += aligned(verdicts);
      break;
    }
    case Format::kTsv: {
      out = "punto\tentrada\tideal\tencontrado\terror_encontrado\tveredicto_encontrado";
      out += left.has_value() ? "\tdejado\terror_dejado\tveredicto_dejado\n" : "\n";
      for (const ins::CheckedPoint& p : report.points) {
        out += toUtf8(plain(p.percent, regional) + u"\t" + plain(p.input, regional) + u"\t" +
                      fixed(p.ideal, regional) + u"\t" + fixed(p.found.reading, regional) + u"\t" +
                      fixed(p.found.errorPercent, regional) + u"\t" + verdictWords(p.found.pass));
        if (p.left.has_value()) {
          out += toUtf8(u"\t" + fixed(p.left->reading, regional) + u"\t" +
                        fixed(p.left->errorPercent, regional) + u"\t" + verdictWords(p.left->pass));
        }
        out += "\n";
      }
      out += "resultado\t" + toUtf8(verdictWords(report.pass())) + "\n";
      break;
    }
    case Format::kJson: {
      const Regional point = Regional::point();
      const auto reading = [&](const ins::CheckedReading& r) {
        return "{\"lectura\": " + toUtf8(fixed(r.reading, point)) +
               ", \"error\": " + toUtf8(fixed(r.errorPercent, point)) +
               ", \"pasa\": " + (r.pass ? "true" : "false") + "}";
      };
      const auto text = [](const std::string& t) { return jsonString(fromUtf8(t)); };
      out = "{\n  \"tag\": " + text(tag) + ",\n  \"fecha\": " + text(date) + ",\n  \"entrada\": [" +
            toUtf8(plain(setup.inputLow, point)) + ", " + toUtf8(plain(setup.inputHigh, point)) +
            "],\n  \"salida\": [" + toUtf8(plain(setup.outputLow, point)) + ", " +
            toUtf8(plain(setup.outputHigh, point)) +
            "],\n  \"transferencia\": " + jsonString(transfer) +
            ",\n  \"tolerancia\": " + toUtf8(plain(setup.tolerance, point)) +
            ",\n  \"patron\": " + text(standard) + ",\n  \"tecnico\": " + text(technician) +
            ",\n  \"puntos\": [\n";
      for (std::size_t i = 0; i < report.points.size(); ++i) {
        const ins::CheckedPoint& p = report.points[i];
        out += "    {\"punto\": " + toUtf8(plain(p.percent, point)) +
               ", \"entrada\": " + toUtf8(plain(p.input, point)) +
               ", \"ideal\": " + toUtf8(fixed(p.ideal, point)) +
               ", \"encontrado\": " + reading(p.found);
        if (p.left.has_value()) out += ", \"dejado\": " + reading(*p.left);
        out += i + 1 < report.points.size() ? "},\n" : "}\n";
      }
      out += "  ],\n  \"encontrado_pasa\": " + std::string(report.foundPass ? "true" : "false");
      if (report.leftPass.has_value()) {
        out += ",\n  \"dejado_pasa\": " + std::string(*report.leftPass ? "true" : "false");
      }
      out += ",\n  \"pasa\": " + std::string(report.pass() ? "true" : "false") + "\n}\n";
      break;
    }
    case Format::kCsv: {
      // One row per point, each with the whole record, numbers with "." whatever the locale.
      const Regional point = Regional::point();
      out =
          "tag,fecha,entrada_min,entrada_max,salida_min,salida_max,transferencia,tolerancia_pct,"
          "punto_pct,entrada,ideal,encontrado,error_encontrado_pct,veredicto_encontrado,dejado,"
          "error_dejado_pct,veredicto_dejado,veredicto,patron,tecnico\r\n";
      for (const ins::CheckedPoint& p : report.points) {
        std::vector<std::string> cells{tag,
                                       date,
                                       toUtf8(plain(setup.inputLow, point)),
                                       toUtf8(plain(setup.inputHigh, point)),
                                       toUtf8(plain(setup.outputLow, point)),
                                       toUtf8(plain(setup.outputHigh, point)),
                                       toUtf8(transfer),
                                       toUtf8(plain(setup.tolerance, point)),
                                       toUtf8(plain(p.percent, point)),
                                       toUtf8(plain(p.input, point)),
                                       toUtf8(fixed(p.ideal, point)),
                                       toUtf8(fixed(p.found.reading, point)),
                                       toUtf8(fixed(p.found.errorPercent, point)),
                                       toUtf8(verdictWords(p.found.pass)),
                                       p.left ? toUtf8(fixed(p.left->reading, point)) : "",
                                       p.left ? toUtf8(fixed(p.left->errorPercent, point)) : "",
                                       p.left ? toUtf8(verdictWords(p.left->pass)) : "",
                                       toUtf8(verdictWords(report.pass())),
                                       standard,
                                       technician};
        for (std::size_t i = 0; i < cells.size(); ++i) {
          out += (i == 0 ? "" : ",") + csvField(cells[i]);
        }
        out += "\r\n";
      }
      break;
    }
  }
  return {report.pass() ? kSuccess : kCheckFailed, out};
}

}  // namespace

const char* instrumentOption(std::string_view word) {
  for (const OptionName& name : kOptions) {
    if (word == name.written) return name.canonical;
  }
  return nullptr;
}

bool instrumentCommand(std::u16string_view folded) {
  const std::u16string command = commandOf(folded);
  for (const Command& each : commands()) {
    if (each.word == command) return true;
  }
  return false;
}

InstrumentOutcome runInstrument(const std::vector<std::string>& words,
                                const std::map<std::string, std::string>& options, Format format,
                                const Regional& regional) {
  const std::u16string command = commandOf(fold(fromUtf8(words.at(0))));
  for (const Command& each : commands()) {
    if (each.word != command) continue;
    for (const auto& [name, value] : options) {
      if (std::find(each.options.begin(), each.options.end(), name) == each.options.end()) {
        badArgument("la opción " + quoted(name) + " no vale con " + toUtf8(command));
      }
    }
  }
  if (format == Format::kCsv && command != u"verificacion") {
    badArgument("el formato csv solo vale con verificacion");
  }
  try {
    if (command == u"termopares")
      return {kSuccess, thermocouples(words, options, format, regional)};
    if (command == u"rtd") return {kSuccess, rtd(words, options, format, regional)};
    if (command == u"lazo") return {kSuccess, loop(words, options, format, regional)};
    return verification(words, options, format, regional);
  } catch (const RunError&) {
    throw Failure{kBeyondLimits, RunError(RunError::kOverflow).what()};
  }
}

std::string_view instrumentHelp() {
  return R"(Instrumentos:
  mudatron-cli termopares VALOR UNIDAD [--tipo T] [--union-fria T]
  mudatron-cli rtd VALOR UNIDAD [--tipo Pt100|Pt500|Pt1000]
  mudatron-cli lazo VALOR UNIDAD [--rango "INICIO FINAL"] [--transferencia lineal|raiz]
               [--alimentacion V --tension-minima V]
  mudatron-cli verificacion --tolerancia PCT --encontrado "L1 L2 ..." [--dejado "L1 L2 ..."]
               [--entrada "0 100"] [--salida "4 20"] [--transferencia lineal|raiz]
               [--puntos "0 25 50 75 100"] [--tag X] [--patron X] [--tecnico X] [--fecha X]
               [--formato texto|tsv|json|csv]

termopares VALOR UNIDAD
  La temperatura en ºC y ºF y la lectura en mV de los termopares B, E, J, K, N, R,
  S y T (funciones de referencia ITS-90 de NIST Monograph 175 / IEC 60584-1).
  UNIDAD: ºC, ºF, mV (del tipo de --tipo) o mV_B ... mV_T.
  --union-fria T  la temperatura de los bornes en ºC (0 por omisión): la lectura
                  es E(t) - E(T) y la temperatura de una lectura E es E⁻¹(E + E(T)).
  Un tipo cuyo rango no alcanza la temperatura muestra "fuera de rango"; una
  lectura del tipo B por debajo de 50 ºC, "indeterminado" (dos temperaturas dan
  la misma lectura).

rtd VALOR UNIDAD
  Termorresistencias de platino de IEC 60751 (α = 0,00385), de -200 a 850 ºC: la
  temperatura, los Ω de Pt100, Pt500 y Pt1000 y la tolerancia de las clases AA,
  A, B y C de IEC 60751:2008 ("fuera de rango" fuera de su validez).
  UNIDAD: ºC, ºF, Pt100, Pt500, Pt1000 u ohm (Pt100, u otro con --tipo).

lazo VALOR UNIDAD
  El lazo de 4-20 mA: corriente, porcentaje del rango, porcentaje del caudal (con
  raíz cuadrada), valor de ingeniería y banda NAMUR NE 43 de la corriente.
  UNIDAD: mA, % (del rango), caudal (% del caudal) o valor.
  --rango "INICIO FINAL"  el valor a 4 mA y a 20 mA (0 100 por omisión); de mayor
                          a menor para un transmisor de acción inversa.
  --transferencia raiz    transmisor de presión diferencial: caudal % =
                          100·√(ΔP %/100), lineal por debajo del 0,8 % de ΔP.
  --alimentacion V --tension-minima V
                          la carga máxima del lazo a 22 mA y si deja 250 Ω para HART.

verificacion
  Verificación como se encontró / como se dejó de un transmisor: por punto, la
  entrada, la salida ideal, la lectura, el error en % del rango de salida y el
  veredicto; y el veredicto global (el de como se dejó, si se dio --dejado).
  Las listas y los rangos llevan los números separados por espacios o por ";".
  --formato csv escribe el registro de calibración, una fila por punto.
)";
}

}  // namespace mudatron::cli
