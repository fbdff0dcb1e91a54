#include "command.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

#include "catalogue.h"
#include "conversion.h"
#include "failure.h"
#include "instrument_commands.h"
#include "number_argument.h"
#include "output.h"
#include "pages/pages.h"
#include "pages/scaling.h"
#include "pages/version.h"
#include "text.h"

namespace mudatron::cli {

namespace {

constexpr int kMostPoints = 10000;

std::string utf8(std::u16string_view text) { return toUtf8(text); }

// ---- Help ----

// "temperatura, presion, ... y peseta".
std::string pageList() {
  std::string list;
  const auto pages = ringPages();
  for (std::size_t i = 0; i < pages.size(); ++i) {
    list += (i == 0 ? "" : i + 1 < pages.size() ? ", " : " y ") + utf8(pages[i]->layout().word);
  }
  return list;
}

std::string unitList() {
  std::string list;
  for (const Page* each : ringPages()) {
    const Page& page = *each;
    list += "  " + utf8(page.layout().word) + " (" + utf8(page.layout().caption) + ")\n";
    std::size_t nameWidth = 0;
    std::size_t captionWidth = 0;
    for (const RingField& field : page.table().ring) {
      nameWidth = std::max(nameWidth, field.name.size());
      captionWidth = std::max(captionWidth, caption(page, field.name).size());
    }
    for (const RingField& field : page.table().ring) {
      const std::u16string shownCaption = caption(page, field.name);
      std::string line = "    " + utf8(field.name) +
                         std::string(nameWidth - field.name.size() + 2, ' ') + utf8(shownCaption);
      const auto words = abbreviations(page, field.name);
      if (!words.empty()) {
        line += std::string(captionWidth - shownCaption.size() + 2, ' ');
        for (std::size_t i = 0; i < words.size(); ++i) {
          line += (i == 0 ? "" : ", ") + utf8(words[i]);
        }
      }
      list += line + "\n";
    }
  }
  return list;
}

// The help, with the page list and the largest table put in where "@PAGES@" and "@MOST@" stand.
constexpr std::string_view kHelp =
    R"(mudatron-cli: las conversiones de Mudatron desde la línea de órdenes.

Uso:
  mudatron-cli PAGINA VALOR UNIDAD [--formato texto|tsv|json]
  mudatron-cli escala SMIN SMAX UMIN UMAX --senal X | --unidades Y | --tabla N
               [--formato texto|tsv|json]
  mudatron-cli termopares | rtd | lazo VALOR UNIDAD [opciones]
  mudatron-cli verificacion --tolerancia PCT --encontrado "L1 L2 ..." [opciones]
  mudatron-cli --help | --version

PAGINA VALOR UNIDAD
  Escribe VALOR en la casilla de UNIDAD, como en la ventana, y muestra todas las
  casillas de la página en el orden en que la ventana las reescribe, cada una con
  su rótulo y su texto completo, de 15 cifras significativas (la ventana lo corta
  al ancho de la casilla).
  PAGINA: @PAGES@ (sin distinguir mayúsculas ni
  acentos); escala es la página de unidades de ingeniería, más abajo.
  UNIDAD: el nombre de la casilla, su rótulo o una abreviatura de la lista.
  VALOR: un número con cifras, con punto decimal (2.5) o con el separador decimal
  de la configuración regional (2,5 en España), con exponente si hace falta (1e3)
  y sin separador de miles. Los números de escala se escriben igual.

escala SMIN SMAX UMIN UMAX
  La página "Unidades ingeniería": el rango de la señal (SMIN a SMAX, p. ej. 4 a
  20 mA) frente al rango en unidades de ingeniería (UMIN a UMAX, p. ej. 0 a 100 ºC).
  --senal X      el valor en unidades de ingeniería de la señal X
  --unidades Y   la señal del valor en unidades de ingeniería Y
  --tabla N      tabla de calibración de N puntos (de 2 a @MOST@) repartidos por
                 igual del 0 % al 100 % del rango: porcentaje, señal y valor

Opciones:
  -f, --formato F  texto: columnas alineadas (por omisión)
                   tsv: una línea NOMBRE<TAB>TEXTO por casilla, con su nombre
                   json: un objeto con los nombres de las casillas y sus números
  -h, --help       esta ayuda
  --version        la versión del programa

Los resultados llevan el separador decimal de la configuración regional (LC_ALL,
LC_NUMERIC, LANG), como en la ventana; json escribe siempre los números con punto.

@INSTRUMENTS@
Estado de salida: 0 si todo va bien; 2 si una página, unidad, valor u opción no
es válido; 3 si el valor sobrepasa los límites de la página (con el texto de su
aviso) o no cabe en la presentación decimal; 4 si la verificación no pasa (el
informe se escribe entero); 1 si no se pudo escribir la salida. Los errores van
a la salida de errores.

Ejemplos:
  mudatron-cli presion 2.5 bar                   las 21 unidades de presión de 2,5 bar
  mudatron-cli temperatura -40 ºC --formato tsv  para una hoja de cálculo
  mudatron-cli caudal 12 m3/h --formato json     para un programa
  mudatron-cli escala 4 20 0 100 --senal 12      50: 12 mA en un rango de 0 a 100
  mudatron-cli escala 4 20 0 250 --unidades 80   la señal de 80 en un rango de 0 a 250
  mudatron-cli escala 4 20 0 100 --tabla 5       tabla de calibración de 5 puntos
  mudatron-cli termopares 500 ºC                 los mV de los ocho tipos a 500 ºC
  mudatron-cli termopares 20.6 mV --tipo K --union-fria 25
  mudatron-cli rtd 138.5055 ohm                  la temperatura de una Pt100
  mudatron-cli lazo 12 mA --rango "0 200" --transferencia raiz
  mudatron-cli verificacion --tolerancia 0.25 --encontrado "4 8.05 12 16 20"

Páginas y unidades (casilla, rótulo y abreviaturas):
)";

std::string helpText() {
  std::string help(kHelp);
  help.replace(help.find("@PAGES@"), 7, pageList());
  help.replace(help.find("@MOST@"), 6, std::to_string(kMostPoints));
  help.replace(help.find("@INSTRUMENTS@"), 13, instrumentHelp());
  return help + unitList();
}

// ---- Output ----

std::string table(const std::vector<ScaledRow>& rows, std::u16string_view signalCaption,
                  std::u16string_view unitsCaption, Format format) {
  std::string out;
  switch (format) {
    case Format::kText: {
      std::vector<std::vector<std::u16string>> cells{
          {u"%", std::u16string(signalCaption), std::u16string(unitsCaption)}};
      for (const ScaledRow& row : rows) {
        cells.push_back({row.percent.text, row.signal.text, row.units.text});
      }
      return aligned(cells);
    }
    case Format::kTsv:
    case Format::kCsv:
      out = "porcentaje\tZ_SX\tZ_UX\n";
      for (const ScaledRow& row : rows) {
        out += utf8(row.percent.text) + "\t" + utf8(row.signal.text) + "\t" + utf8(row.units.text) +
               "\n";
      }
      return out;
    case Format::kJson:
      out = "{\n  \"puntos\": [\n";
      for (std::size_t i = 0; i < rows.size(); ++i) {
        const ScaledRow& row = rows[i];
        out += "    {\"porcentaje\": " + utf8(row.percent.number) +
               ", \"Z_SX\": " + utf8(row.signal.number) + ", \"Z_UX\": " + utf8(row.units.number) +
               (i + 1 < rows.size() ? "},\n" : "}\n");
      }
      return out + "  ]\n}\n";
  }
  return out;
}

// The caption of a value field of the scaling page: the heading of its column, "Señal" or
// "Unidades de ingeniería".
std::u16string scalingCaption(std::u16string_view field) {
  const PageLayout& layout = pages::scalingLayout();
  for (const FieldLayout& place : layout.fields) {
    if (place.name != field) continue;
    if (const LabelLayout* heading = labelNamed(layout, place.heading))
      return std::u16string(heading->caption);
  }
  return std::u16string(field);
}

// ---- Commands ----

Format formatOf(const std::string& word) {
  const std::u16string folded = fold(fromUtf8(word));
  if (folded == u"texto") return Format::kText;
  if (folded == u"tsv") return Format::kTsv;
  if (folded == u"json") return Format::kJson;
  if (folded == u"csv") return Format::kCsv;
  badArgument("formato desconocido: " + quoted(word) +
              "; los formatos son texto, tsv y json (y csv con verificacion)");
}

std::string convertPage(const std::vector<std::string>& words, Format format,
                        const Regional& regional) {
  if (words.empty()) {
    badArgument("faltan argumentos: PAGINA VALOR UNIDAD (mudatron-cli --help muestra la ayuda)");
  }
  const Page* page = findPage(fromUtf8(words[0]));
  if (page == nullptr) {
    badArgument("página desconocida: " + quoted(words[0]) + "; las páginas son " + pageList() +
                " (y escala)");
  }
  if (words.size() < 3) {
    badArgument(words.size() == 1 ? "falta el VALOR y la UNIDAD tras la página " + quoted(words[0])
                                  : "falta la UNIDAD tras el valor " + quoted(words[1]));
  }
  if (words.size() > 3) badArgument("argumento de más: " + quoted(words[3]));
  const RingField* unit = findUnit(*page, fromUtf8(words[2]));
  if (unit == nullptr) {
    badArgument("unidad desconocida en la página " + utf8(page->layout().word) + ": " +
                quoted(words[2]) + " (mudatron-cli --help muestra las unidades)");
  }
  const Number value = readNumber("VALOR", fromUtf8(words[1]), regional);
  const std::vector<Shown> fields = convert(*page, unit->name, value, regional);
  std::vector<std::pair<std::u16string, const Shown*>> values;
  for (const Shown& field : fields) values.emplace_back(caption(*page, field.name), &field);
  return namedValues(values, format);
}

int pointsOf(const std::string& word) {
  const bool digits =
      !word.empty() && word.size() <= 6 &&
      std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; });
  const int points = digits ? std::stoi(word) : 0;
  if (points < 2 || points > kMostPoints) {
    badArgument("número de puntos no válido para --tabla: " + quoted(word) +
                "; se espera un número entero de 2 a " + std::to_string(kMostPoints));
  }
  return points;
}

// The command line taken apart: the words in their order, and each option's value. An option
// given more than once counts with its last value, as with most tools.
struct Request {
  std::vector<std::string> words;
  std::optional<std::string> format;
  std::optional<std::string> signal;
  std::optional<std::string> units;
  std::optional<std::string> points;
  std::optional<std::string> scalingOption;       // the first of the three, as written
  std::map<std::string, std::string> instrument;  // the instrument commands' options
  std::optional<std::string> instrumentOption;    // the first of them, as written
};

std::string scale(const Request& request, Format format, const Regional& regional) {
  const std::span<const std::string> range = std::span(request.words).subspan(1);
  if (range.size() != 4) {
    badArgument("escala necesita cuatro números, SMIN SMAX UMIN UMAX, y tiene " +
                std::to_string(range.size()));
  }
  const int modes =
      request.signal.has_value() + request.units.has_value() + request.points.has_value();
  if (modes == 0) badArgument("escala necesita --senal X, --unidades Y o --tabla N");
  if (modes > 1) badArgument("--senal, --unidades y --tabla no van juntas: elija una");
  const Ranges ranges{readNumber("SMIN", fromUtf8(range[0]), regional),
                      readNumber("SMAX", fromUtf8(range[1]), regional),
                      readNumber("UMIN", fromUtf8(range[2]), regional),
                      readNumber("UMAX", fromUtf8(range[3]), regional)};
  const std::u16string signalCaption = scalingCaption(pages::scaling::kSignal);
  const std::u16string unitsCaption = scalingCaption(pages::scaling::kUnits);
  if (request.points.has_value()) {
    return table(calibrationTable(ranges, pointsOf(*request.points), regional), signalCaption,
                 unitsCaption, format);
  }
  const ScaledRow row =
      request.signal.has_value()
          ? scaleSignal(ranges, readNumber("--senal", fromUtf8(*request.signal), regional),
                        regional)
          : scaleUnits(ranges, readNumber("--unidades", fromUtf8(*request.units), regional),
                       regional);
  return namedValues({{signalCaption, &row.signal}, {unitsCaption, &row.units}}, format);
}

// An option is a word that starts with "--" and a name, or with "-" and a letter; any other word
// is a value, so "-5", "-.5" and "-,5" need no "--" before them.
bool option(std::string_view word) {
  if (word.size() < 2 || word[0] != '-') return false;
  const char next = word[1];
  return (next == '-' && word.size() > 2) || (next >= 'a' && next <= 'z') ||
         (next >= 'A' && next <= 'Z');
}

// What an argument list asks for; help or the version line as soon as either is asked for.
std::variant<Request, std::string> parse(std::span<const std::string> arguments) {
  Request request;
  bool wordsOnly = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& word = arguments[i];
    if (wordsOnly || !option(word)) {
      if (!wordsOnly && word == "--") {
        wordsOnly = true;
      } else {
        request.words.push_back(word);
      }
      continue;
    }
    if (word == "-h" || word == "--help" || word == "--ayuda") return helpText();
    if (word == "--version") return utf8(pages::programVersionLine()) + "\n";
    // "--name=value", "--name value", "-f value" or "-fvalue".
    std::string name = word;
    std::optional<std::string> value;
    if (word.starts_with("--")) {
      if (const std::size_t equals = word.find('='); equals != std::string::npos) {
        name = word.substr(0, equals);
        value = word.substr(equals + 1);
      }
    } else if (word.size() > 2) {
      name = word.substr(0, 2);
      value = word.substr(2);
    }
    std::optional<std::string>* target = nullptr;
    std::optional<std::string> instrumentValue;
    const char* canonical = nullptr;
    if (name == "-f" || name == "--formato") {
      target = &request.format;
    } else if (name == "--senal" || name == "--señal") {
      target = &request.signal;
    } else if (name == "--unidades") {
      target = &request.units;
    } else if (name == "--tabla") {
      target = &request.points;
    } else if ((canonical = instrumentOption(name)) != nullptr) {
      target = &instrumentValue;
    } else {
      badArgument("opción desconocida: " + quoted(word));
    }
    if (!value.has_value()) {
      if (i + 1 == arguments.size()) badArgument("falta el valor de la opción " + quoted(name));
      value = arguments[++i];
    }
    *target = std::move(value);
    if (canonical != nullptr) {
      request.instrument[canonical] = *instrumentValue;
      if (!request.instrumentOption.has_value()) request.instrumentOption = name;
    } else if (target != &request.format && !request.scalingOption.has_value()) {
      request.scalingOption = name;
    }
  }
  return request;
}

// A number cannot be read or shown in a format without a decimal separator, or with one that
// is also its grouping separator: the conversion is refused rather than guessed.
void checkRegional(const Regional& regional) {
  switch (faultOf(regional)) {
    case RegionalFault::kNone:
      return;
    case RegionalFault::kNoDecimalSeparator:
      badArgument(
          "la configuración regional no tiene separador decimal; elija otra (LC_ALL, "
          "LC_NUMERIC, LANG)");
    case RegionalFault::kSameSeparators:
      badArgument(
          "la configuración regional usa el mismo separador para los decimales y los "
          "miles; elija otra (LC_ALL, LC_NUMERIC, LANG)");
  }
}

InstrumentOutcome parseAndRun(std::span<const std::string> arguments, const Regional& regional) {
  auto parsed = parse(arguments);
  if (auto* text = std::get_if<std::string>(&parsed)) return {kSuccess, std::move(*text)};
  checkRegional(regional);
  const Request& request = std::get<Request>(parsed);
  const Format format = formatOf(request.format.value_or("texto"));
  const std::u16string command =
      request.words.empty() ? std::u16string() : fold(fromUtf8(request.words.front()));
  if (!request.words.empty() && instrumentCommand(command)) {
    if (request.scalingOption.has_value()) {
      badArgument("la opción " + quoted(*request.scalingOption) + " solo vale con escala");
    }
    return runInstrument(request.words, request.instrument, format, regional);
  }
  if (request.instrumentOption.has_value()) {
    badArgument("la opción " + quoted(*request.instrumentOption) +
                " solo vale con termopares, rtd, lazo o verificacion");
  }
  if (format == Format::kCsv) badArgument("el formato csv solo vale con verificacion");
  if (command == pages::scalingLayout().word) return {kSuccess, scale(request, format, regional)};
  if (request.scalingOption.has_value()) {
    badArgument("la opción " + quoted(*request.scalingOption) + " solo vale con escala");
  }
  return {kSuccess, convertPage(request.words, format, regional)};
}

}  // namespace

Outcome run(std::span<const std::string> arguments, const Regional& regional) {
  try {
    InstrumentOutcome outcome = parseAndRun(arguments, regional);
    return {outcome.status, std::move(outcome.out), {}};
  } catch (const Failure& failure) {
    std::string err;
    std::size_t start = 0;
    // One line a sentence, each naming the program, as command-line tools write.
    while (start <= failure.message.size()) {
      const std::size_t end = std::min(failure.message.find('\n', start), failure.message.size());
      err += "mudatron-cli: " + failure.message.substr(start, end - start) + "\n";
      start = end + 1;
    }
    return {failure.status, {}, err};
  }
}

}  // namespace mudatron::cli
