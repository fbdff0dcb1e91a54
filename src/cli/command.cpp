#include "command.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <optional>
#include <string_view>
#include <vector>

#include "catalogue.h"
#include "conversion.h"
#include "fields/run_error.h"
#include "pages/pages.h"
#include "pages/version.h"
#include "text.h"

namespace mudatron::cli {

namespace {

constexpr int kMostPoints = 10000;

enum class Format { kText, kTsv, kJson };

// Ends the run with a message on standard error.
struct Failure {
  int status;
  std::string message;
};

[[noreturn]] void badArgument(std::string message) {
  throw Failure{kBadArgument, std::move(message)};
}

// An argument quoted for a message: valid UTF-8, control characters shown as "?", and a long
// one shortened, so that no argument can write on the terminal in its own way.
std::string inQuotes(std::string_view argument) {
  constexpr std::size_t kLongest = 40;
  std::u16string text = fromUtf8(argument);
  for (char16_t& c : text) {
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) c = u'?';
  }
  if (text.size() > kLongest) text = text.substr(0, kLongest) + u"…";
  return "«" + toUtf8(text) + "»";
}

std::string utf8(std::u16string_view text) { return toUtf8(text); }

// ---- Help ----

// "temperatura, presion, ... y peseta".
std::string pageList() {
  std::string list;
  const auto pages = ringPages();
  for (std::size_t i = 0; i < pages.size(); ++i) {
    list += (i == 0 ? "" : i + 1 < pages.size() ? ", " : " y ") + utf8(pages[i].word);
  }
  return list;
}

std::string unitList() {
  std::string list;
  for (const Page& page : ringPages()) {
    list += "  " + utf8(page.word) + " (" + utf8(page.layout().caption) + ")\n";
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
  mudatron-cli --help | --version

PAGINA VALOR UNIDAD
  Escribe VALOR en la casilla de UNIDAD, como en la ventana, y muestra todas las
  casillas de la página en el orden en que la ventana las reescribe, cada una con
  su rótulo y su texto completo, de 15 cifras significativas (la ventana lo corta
  al ancho de la casilla).
  PAGINA: @PAGES@ (sin distinguir mayúsculas ni
  acentos); escala es la página de unidades de ingeniería, más abajo.
  UNIDAD: el nombre de la casilla, su rótulo o una abreviatura de la lista.
  VALOR se escribe como en la ventana, con punto decimal (2.5); un texto que la
  ventana no admitiría se rechaza.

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

Estado de salida: 0 si todo va bien; 2 si una página, unidad, valor u opción no
es válido; 3 si el valor sobrepasa los límites de la página (con el texto de su
aviso) o no cabe en la presentación decimal; 1 si no se pudo escribir la salida.
Los errores van a la salida de errores.

Ejemplos:
  mudatron-cli presion 2.5 bar                   las 21 unidades de presión de 2,5 bar
  mudatron-cli temperatura -40 ºC --formato tsv  para una hoja de cálculo
  mudatron-cli caudal 12 m3/h --formato json     para un programa
  mudatron-cli escala 4 20 0 100 --senal 12      50: 12 mA en un rango de 0 a 100
  mudatron-cli escala 4 20 0 250 --unidades 80   la señal de 80 en un rango de 0 a 250
  mudatron-cli escala 4 20 0 100 --tabla 5       tabla de calibración de 5 puntos

Páginas y unidades (casilla, rótulo y abreviaturas):
)";

std::string helpText() {
  std::string help(kHelp);
  help.replace(help.find("@PAGES@"), 7, pageList());
  help.replace(help.find("@MOST@"), 6, std::to_string(kMostPoints));
  return help + unitList();
}

// ---- Output ----

std::string jsonString(std::u16string_view text) {
  std::string out = "\"";
  for (const char c : toUtf8(text)) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      static constexpr char kHex[] = "0123456789abcdef";
      out += "\\u00";
      out += kHex[(c >> 4) & 0xF];
      out += kHex[c & 0xF];
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// Columns separated by two blanks, each as wide as its widest text.
std::string aligned(const std::vector<std::vector<std::u16string>>& rows) {
  std::vector<std::size_t> widths;
  for (const auto& row : rows) {
    widths.resize(std::max(widths.size(), row.size()));
    for (std::size_t i = 0; i < row.size(); ++i) widths[i] = std::max(widths[i], row[i].size());
  }
  std::string out;
  for (const auto& row : rows) {
    std::string line;
    for (std::size_t i = 0; i < row.size(); ++i) {
      line += utf8(row[i]);
      if (i + 1 < row.size()) line += std::string(widths[i] - row[i].size() + 2, ' ');
    }
    out += line + "\n";
  }
  return out;
}

// Named values: aligned captions and texts, NAME<TAB>TEXT lines, or one JSON object.
std::string namedValues(const std::vector<std::pair<std::u16string, const Shown*>>& values,
                        Format format) {
  std::string out;
  switch (format) {
    case Format::kText: {
      std::vector<std::vector<std::u16string>> rows;
      for (const auto& [shownCaption, value] : values) rows.push_back({shownCaption, value->text});
      return aligned(rows);
    }
    case Format::kTsv:
      for (const auto& [shownCaption, value] : values) {
        out += utf8(value->name) + "\t" + utf8(value->text) + "\n";
      }
      return out;
    case Format::kJson:
      out = "{\n";
      for (std::size_t i = 0; i < values.size(); ++i) {
        const Shown& value = *values[i].second;
        out += "  " + jsonString(value.name) + ": " + utf8(value.number) +
               (i + 1 < values.size() ? ",\n" : "\n");
      }
      return out + "}\n";
  }
  return out;
}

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

// A caption of the scaling page, from its layout.
std::u16string scalingCaption(std::u16string_view label) {
  for (const LabelLayout& candidate : pages::scalingLayout().labels) {
    if (candidate.name == label) return std::u16string(candidate.caption);
  }
  return std::u16string(label);
}

// ---- Refusals ----

std::string limitMessage(const DialogLayout& dialog) {
  std::string message;
  for (const LabelLayout& label : dialog.labels) {
    message += (message.empty() ? "" : "\n") + utf8(label.caption);
  }
  return message;
}

[[noreturn]] void refuse(const Refusal& refusal, const std::string& valueMessage,
                         const std::string& equalEndsMessage) {
  switch (refusal.kind) {
    case Refusal::Kind::kNotANumber:
      badArgument(valueMessage);
    case Refusal::Kind::kLimit:
      throw Failure{kBeyondLimits, limitMessage(*refusal.dialog)};
    case Refusal::Kind::kOverflow:
      throw Failure{kBeyondLimits, RunError(RunError::kOverflow).what()};
    case Refusal::Kind::kEqualEnds:
      badArgument(equalEndsMessage);
  }
  throw Failure{kBeyondLimits, RunError(RunError::kOverflow).what()};
}

// ---- Commands ----

Format formatOf(const std::string& word) {
  const std::u16string folded = fold(fromUtf8(word));
  if (folded == u"texto") return Format::kText;
  if (folded == u"tsv") return Format::kTsv;
  if (folded == u"json") return Format::kJson;
  badArgument("formato desconocido: " + inQuotes(word) + "; los formatos son texto, tsv y json");
}

std::string convertPage(const std::vector<std::string>& words, Format format,
                        const Regional& regional) {
  if (words.empty()) {
    badArgument("faltan argumentos: PAGINA VALOR UNIDAD (mudatron-cli --help muestra la ayuda)");
  }
  const Page* page = findPage(fromUtf8(words[0]));
  if (page == nullptr) {
    badArgument("página desconocida: " + inQuotes(words[0]) + "; las páginas son " + pageList() +
                " (y escala)");
  }
  if (words.size() < 3) {
    badArgument(words.size() == 1
                    ? "falta el VALOR y la UNIDAD tras la página " + inQuotes(words[0])
                    : "falta la UNIDAD tras el valor " + inQuotes(words[1]));
  }
  if (words.size() > 3) badArgument("argumento de más: " + inQuotes(words[3]));
  const RingField* unit = findUnit(*page, fromUtf8(words[2]));
  if (unit == nullptr) {
    badArgument("unidad desconocida en la página " + utf8(page->word) + ": " + inQuotes(words[2]) +
                " (mudatron-cli --help muestra las unidades)");
  }
  std::vector<Shown> fields;
  try {
    fields = convert(*page, unit->name, fromUtf8(words[1]), regional);
  } catch (const Refusal& refusal) {
    refuse(refusal, "valor no válido: " + inQuotes(words[1]) + "; se espera un número como 2.5",
           "");
  }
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
    badArgument("número de puntos no válido para --tabla: " + inQuotes(word) +
                "; se espera un número entero de 2 a " + std::to_string(kMostPoints));
  }
  return points;
}

// An option given more than once counts with its last value, as with most tools.
struct ScaleRequest {
  std::vector<std::string> range;
  std::optional<std::string> signal;
  std::optional<std::string> units;
  std::optional<std::string> points;
};

std::string scale(const ScaleRequest& request, Format format, const Regional& regional) {
  if (request.range.size() != 4) {
    badArgument("escala necesita cuatro números, SMIN SMAX UMIN UMAX, y tiene " +
                std::to_string(request.range.size()));
  }
  const int modes =
      request.signal.has_value() + request.units.has_value() + request.points.has_value();
  if (modes == 0) badArgument("escala necesita --senal X, --unidades Y o --tabla N");
  if (modes > 1) badArgument("--senal, --unidades y --tabla no van juntas: elija una");
  const Ranges ranges{fromUtf8(request.range[0]), fromUtf8(request.range[1]),
                      fromUtf8(request.range[2]), fromUtf8(request.range[3])};
  const std::u16string signalCaption = scalingCaption(u"Label51");  // "Señal"
  const std::u16string unitsCaption = scalingCaption(u"Label52");   // "Unidades de ingeniería"
  const bool bySignal = !request.units.has_value();
  const std::string typed =
      request.signal.value_or(request.units.value_or(request.points.value_or("")));
  const auto argumentOf = [&](std::u16string_view field) -> std::string {
    if (field == u"Z_SMin") return "SMIN " + inQuotes(request.range[0]);
    if (field == u"Z_SMax") return "SMAX " + inQuotes(request.range[1]);
    if (field == u"Z_UMin") return "UMIN " + inQuotes(request.range[2]);
    if (field == u"Z_UMax") return "UMAX " + inQuotes(request.range[3]);
    return (bySignal ? "--senal " : "--unidades ") + inQuotes(typed);
  };
  try {
    if (request.points.has_value()) {
      return table(calibrationTable(ranges, pointsOf(typed), regional), signalCaption, unitsCaption,
                   format);
    }
    const ScaledRow row = bySignal ? scaleSignal(ranges, fromUtf8(typed), regional)
                                   : scaleUnits(ranges, fromUtf8(typed), regional);
    return namedValues({{signalCaption, &row.signal}, {unitsCaption, &row.units}}, format);
  } catch (const Refusal& refusal) {
    refuse(refusal, refusal.field.empty() ? "" : argumentOf(refusal.field) + " no es un número",
           bySignal ? "el rango de la señal no tiene amplitud: SMIN y SMAX valen lo mismo"
                    : "el rango de unidades de ingeniería no tiene amplitud: UMIN y UMAX valen "
                      "lo mismo");
  }
}

// The option names as CLI11 reports them in its messages: "--formato: 1 required ...".
std::string optionIn(const std::string& message) {
  return message.substr(0, std::min(message.find(':'), message.find(' ')));
}

// A "-" followed by anything but a letter or a second "-" starts a value ("-5", "-.5",
// "-&H1F"), never an option.
bool negativeValue(const std::string& word) {
  if (word.size() < 2 || word[0] != '-') return false;
  const char next = word[1];
  return next != '-' && !(next >= 'a' && next <= 'z') && !(next >= 'A' && next <= 'Z');
}

// CLI11 reads "-.5" as an option "-."; such values go through it as stand-ins, put back after.
// So do words holding the stand-in's mark themselves, so that no text of the user's can pass
// for a stand-in.
constexpr std::string_view kStandIn = "\x1f";

std::string standIn(std::size_t index) { return std::string(kStandIn) + std::to_string(index); }

void restore(std::string& word, const std::vector<std::string>& words) {
  if (!word.starts_with(kStandIn)) return;
  const char* first = word.data() + kStandIn.size();
  const char* last = word.data() + word.size();
  std::size_t index = 0;
  const auto [end, error] = std::from_chars(first, last, index);
  if (error == std::errc() && end == last && first != last && index < words.size())
    word = words[index];
}

std::string parseAndRun(std::span<const std::string> arguments, const Regional& regional) {
  const std::vector<std::string> words(arguments.begin(), arguments.end());
  std::vector<std::string> parsed;
  bool positionalOnly = false;
  for (std::size_t i = 0; i < words.size(); ++i) {
    std::string word = words[i];
    if (!positionalOnly) {
      if (word == "-h" || word == "--help" || word == "--ayuda") return helpText();
      if (word == "--version") return utf8(pages::programVersionLine()) + "\n";
      // CLI11 takes ASCII option names only; "señal" is how the word is spelt.
      if (word == "--señal") word = "--senal";
      if (word.starts_with("--señal="))
        word = "--senal=" + word.substr(std::string("--señal=").size());
      positionalOnly = word == "--";
    }
    parsed.push_back(negativeValue(word) || word.find(kStandIn) != std::string::npos ? standIn(i)
                                                                                     : word);
  }

  CLI::App app("", "mudatron-cli");
  app.set_help_flag();
  std::string formatWord = "texto";
  app.add_option("-f,--formato", formatWord)->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  std::vector<std::string> pageWords;
  app.add_option("PAGINA", pageWords);
  CLI::App* scaling = app.add_subcommand("escala");
  scaling->ignore_case();
  scaling->fallthrough();
  ScaleRequest request;
  scaling->add_option("RANGO", request.range);
  for (auto [name, value] :
       {std::pair{"--senal", &request.signal}, std::pair{"--unidades", &request.units},
        std::pair{"--tabla", &request.points}}) {
    scaling->add_option(name, *value)->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  }

  std::vector<std::string> reversed(parsed.rbegin(), parsed.rend());
  try {
    app.parse(reversed);
  } catch (const CLI::ExtrasError&) {
    const std::vector<std::string> extras = app.remaining(true);
    std::string extra = extras.empty() ? std::string() : extras.front();
    restore(extra, words);
    badArgument((extra.starts_with("-") && !negativeValue(extra) ? "opción desconocida: "
                                                                 : "argumento de más: ") +
                inQuotes(extra));
  } catch (const CLI::ArgumentMismatch& error) {
    badArgument("falta el valor de la opción " + inQuotes(optionIn(error.what())));
  } catch (const CLI::ParseError& error) {
    badArgument("argumentos no válidos (mudatron-cli --help muestra el uso)");
  }

  for (std::string* word : {&formatWord}) restore(*word, words);
  for (std::vector<std::string>* list : {&pageWords, &request.range}) {
    for (std::string& word : *list) restore(word, words);
  }
  for (std::optional<std::string>* option : {&request.signal, &request.units, &request.points}) {
    if (option->has_value()) restore(**option, words);
  }
  const Format format = formatOf(formatWord);
  if (scaling->parsed()) {
    if (!pageWords.empty()) badArgument("argumento de más: " + inQuotes(pageWords.front()));
    return scale(request, format, regional);
  }
  return convertPage(pageWords, format, regional);
}

}  // namespace

Outcome run(std::span<const std::string> arguments, const Regional& regional) {
  try {
    return {kSuccess, parseAndRun(arguments, regional), {}};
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
