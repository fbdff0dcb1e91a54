// mudatron-cli run as a process, as a shell script runs it: its standard output, its standard
// error and its exit status for a table of command lines, under the C locale and a Spanish one.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Result {
  int status = -1;
  std::string out;
  std::string err;
};

std::string readFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Runs the program with `arguments` under the locale `locale`: the test's environment without
// its own locale settings, then LC_ALL, and LOCPATH for the locales built for the tests. Standard
// output goes to `output` when one is named.
Result runCli(const std::vector<std::string>& arguments, const std::string& locale,
              const char* output = nullptr) {
  std::vector<std::string> environment;
  for (char** variable = environ; *variable != nullptr; ++variable) {
    const std::string entry = *variable;
    if (entry.starts_with("LC_") || entry.starts_with("LANG") || entry.starts_with("LOCPATH=")) {
      continue;
    }
    environment.push_back(entry);
  }
  environment.push_back("LC_ALL=" + locale);
  environment.push_back("LOCPATH=" MUDATRON_TEST_LOCALES);

  const std::filesystem::path folder = std::filesystem::temp_directory_path();
  const std::string stem = "mudatron-cli-test-" + std::to_string(getpid());
  const std::filesystem::path outPath = folder / (stem + ".out");
  const std::filesystem::path errPath = folder / (stem + ".err");

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, output != nullptr ? output : outPath.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);

  std::vector<std::string> argv{MUDATRON_CLI};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  std::vector<char*> argp;
  for (std::string& argument : argv) argp.push_back(argument.data());
  argp.push_back(nullptr);
  std::vector<char*> envp;
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);

  Result result;
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argp[0], &actions, nullptr, argp.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    ADD_FAILURE() << "cannot start " << argp[0] << ": " << std::strerror(spawned);
    return result;
  }
  int status = 0;
  waitpid(pid, &status, 0);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.out = readFile(outPath);
  result.err = readFile(errPath);
  std::filesystem::remove(outPath);
  std::filesystem::remove(errPath);
  return result;
}

constexpr const char* kC = "C.UTF-8";
constexpr const char* kSpanish = "es_ES.UTF-8";

struct Invocation {
  const char* name;
  std::vector<std::string> arguments;
  int status;
  std::string out;  // the whole standard output; or, for a failure, a text of standard error
  const char* locale = kC;
};

void PrintTo(const Invocation& invocation, std::ostream* os) { *os << invocation.name; }

class CommandLine : public ::testing::TestWithParam<Invocation> {};

TEST_P(CommandLine, WritesItsResultOrItsComplaint) {
  const Invocation& c = GetParam();
  const Result result = runCli(c.arguments, c.locale);
  EXPECT_EQ(result.status, c.status) << result.err;
  if (c.status == 0) {
    EXPECT_EQ(result.out, c.out);
    EXPECT_EQ(result.err, "");
  } else {
    EXPECT_EQ(result.out, "") << "a failure writes nothing to standard output";
    EXPECT_NE(result.err.find(c.out), std::string::npos) << result.err;
    EXPECT_TRUE(result.err.starts_with("mudatron-cli: ")) << result.err;
  }
}

const std::string kTwoAndAHalfBar =
    "Pa          250000\n"
    "KPa         250\n"
    "MPa         0.25\n"
    "Atm         2.4673075\n"
    "gr/cm2      2549.29053244482\n"
    "Kg/cm2      2.54929053244482\n"
    "mmH2O@20ºC  25538.75\n"
    "cmH2O@20ºC  2553.875\n"
    "mH2O@20ºC   25.53875\n"
    "mmH2O@4ºC   25492.9053244482\n"
    "cmH2O@4ºC   2549.29053244482\n"
    "mH2O@4ºC    25.4929053244482\n"
    "mmHg=Torr   1875.15\n"
    "Psi         36.26\n"
    "\"H2O@60ºF   1004.6375\n"
    "'H2O@60ºF   83.7197916666667\n"
    "\"H2O@20ºC   1005.45\n"
    "'H2O@20ºC   83.7875\n"
    "\"Hg         73.825\n"
    "mBar        2500\n"
    "Bar         2.5\n";

const std::string kOneAndAHalfBar =
    "Pa\t150000\nKPa\t150\nMPa\t0.15\nAtm\t1.4803845\ngrcm2\t1529.57431946689\n"
    "Kgcm2\t1.52957431946689\nmmH2O20\t15323.25\ncmH2O20\t1532.325\nmH2O20\t15.32325\n"
    "mmH2O4\t15295.7431946689\ncmH2O4\t1529.57431946689\nmH2O4\t15.2957431946689\n"
    "mmHg\t1125.09\nPsi\t21.756\nInH2O60\t602.7825\nFtH2O60\t50.231875\nInH2O20\t603.27\n"
    "FtH2O20\t50.2725\nInHg\t44.295\nmBar\t1500\nBar\t1.5\n";

std::string withComma(std::string text) {
  for (char& c : text) {
    if (c == '.') c = ',';
  }
  return text;
}

const std::string kOneAndAHalfBarInSpain = withComma(kOneAndAHalfBar);

const std::string kFivePoints =
    "%    Señal  Unidades de ingeniería\n"
    "0    4      0\n"
    "25   8      25\n"
    "50   12     50\n"
    "75   16     75\n"
    "100  20     100\n";

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cli, CommandLine,
    ::testing::Values(
        // Every field of a page, in ring order, whole.
        Invocation{"TwoAndAHalfBar", {"presion", "2.5", "Bar"}, 0, kTwoAndAHalfBar},
        Invocation{"PageAndUnitAsTypedByHand", {"Presión", "2.5", "bar"}, 0, kTwoAndAHalfBar},
        Invocation{"Temperatures", {"temperatura", "-40", "ºC"}, 0, "ºC  -40\nºF  -40\nK   233\nºR  -32\n"},
        Invocation{"ThousandPesetas", {"peseta", "1000", "pta"}, 0, "Peseta  1000\nEuro    6.01012104383782\n"},
        Invocation{"Tsv", {"peso", "1", "kg", "--formato", "tsv"}, 0,
                   "W_gr\t1000\nW_K\t1\nW_L\t2.20463414096431\nW_O\t35.2741462554289\n"},
        Invocation{"Json", {"temperatura", "98.6", "F", "--formato=json"}, 0,
                   "{\n  \"TºC\": 37,\n  \"TºF\": 98.6,\n  \"TºK\": 310,\n  \"TºR\": 29.6\n}\n"},
        Invocation{"JsonOfAnExponent", {"peseta", "1e3", "eur", "-f", "json"}, 0,
                   "{\n  \"Peseta\": 166386,\n  \"Euro\": 1000\n}\n"},
        Invocation{"NegativeValue", {"peseta", "-5", "eur", "-f", "tsv"}, 0, "Peseta\t-831.93\nEuro\t-5\n"},
        Invocation{"NegativeSpeedIsBelowTheLeast", {"velocidad", "-60", "m/min"}, 3, "El valor mínimo que puede convertir este programa es 1mm/hora"},
        Invocation{"ValueAfterTheMark", {"temperatura", "--", "-.5", "c"}, 0, "ºC  -.5\nºF  31.1\nK   272.5\nºR  -0.4\n"},
        Invocation{"NegativeValuesNeedNoMark", {"temperatura", "-.5", "c", "-f", "tsv"}, 0, "TºC\t-.5\nTºF\t31.1\nTºK\t272.5\nTºR\t-0.4\n"},
        Invocation{"SpanishNegativeComma", {"temperatura", "-,5", "c", "-f", "tsv"}, 0, "TºC\t-,5\nTºF\t31,1\nTºK\t272,5\nTºR\t-0,4\n", kSpanish},
        Invocation{"OptionsBeforeTheWords", {"--formato=tsv", "peseta", "-5", "eur"}, 0, "Peseta\t-831.93\nEuro\t-5\n"},
        Invocation{"ShortOptionWithItsValueJoined", {"peseta", "-5", "eur", "-ftsv"}, 0, "Peseta\t-831.93\nEuro\t-5\n"},
        Invocation{"LastFormatCounts", {"peseta", "-5", "eur", "-f", "json", "--formato", "tsv"}, 0, "Peseta\t-831.93\nEuro\t-5\n"},
        // Under a Spanish locale: every number with a decimal comma, the typed one too; JSON with the point.
        Invocation{"SpanishComma", {"peseta", "1000", "peseta"}, 0, "Peseta  1000\nEuro    6,01012104383782\n", kSpanish},
        Invocation{"SpanishTypesWithThePoint", {"temperatura", "98.6", "ºF", "-f", "tsv"}, 0,
                   "TºC\t37\nTºF\t98,6\nTºK\t310\nTºR\t29,6\n", kSpanish},
        Invocation{"SpanishJsonWithThePoint", {"temperatura", "98.6", "ºF", "-f", "json"}, 0,
                   "{\n  \"TºC\": 37,\n  \"TºF\": 98.6,\n  \"TºK\": 310,\n  \"TºR\": 29.6\n}\n", kSpanish},
        // A number is read as its user writes it: with "." in every locale, or with the locale's
        // own decimal separator; the same results either way, in text, tsv and JSON alike.
        Invocation{"SpanishCommaIsADecimalMark", {"peseta", "2,5", "eur"}, 0, "Peseta  415,965\nEuro    2,5\n", kSpanish},
        Invocation{"SpanishPointIsADecimalMark", {"peseta", "2.5", "eur"}, 0, "Peseta  415,965\nEuro    2,5\n", kSpanish},
        Invocation{"PointInTheCLocale", {"peseta", "2.5", "eur"}, 0, "Peseta  415.965\nEuro    2.5\n"},
        Invocation{"SpanishCommaInTsv", {"peseta", "2,5", "eur", "-f", "tsv"}, 0, "Peseta\t415,965\nEuro\t2,5\n", kSpanish},
        Invocation{"SpanishCommaInJson", {"peseta", "2,5", "eur", "-f", "json"}, 0,
                   "{\n  \"Peseta\": 415.965,\n  \"Euro\": 2.5\n}\n", kSpanish},
        Invocation{"SpanishBar", {"presion", "1,5", "bar", "-f", "tsv"}, 0, kOneAndAHalfBarInSpain, kSpanish},
        Invocation{"SpanishBarWithThePoint", {"presion", "1.5", "bar", "-f", "tsv"}, 0, kOneAndAHalfBarInSpain, kSpanish},
        Invocation{"BarInTheCLocale", {"presion", "1.5", "bar", "-f", "tsv"}, 0, kOneAndAHalfBar},
        Invocation{"SpanishSignal", {"escala", "4", "20", "0", "100", "--senal", "12,5"}, 0,
                   "Señal                   12,5\nUnidades de ingeniería  53,125\n", kSpanish},
        Invocation{"SpanishSignalWithThePoint", {"escala", "4", "20", "0", "100", "--senal", "12.5", "-f", "json"}, 0,
                   "{\n  \"Z_SX\": 12.5,\n  \"Z_UX\": 53.125\n}\n", kSpanish},
        Invocation{"SignalInTheCLocale", {"escala", "4", "20", "0", "100", "--senal", "12.5"}, 0,
                   "Señal                   12.5\nUnidades de ingeniería  53.125\n"},
        // The page reads the low end of the result's range in the regional format; the command
        // line still gets the number written.
        Invocation{"SpanishLowEndWithAFraction", {"escala", "4", "20", "0,5", "100", "--senal", "12", "-f", "tsv"}, 0,
                   "Z_SX\t12\nZ_UX\t50,25\n", kSpanish},
        Invocation{"SpanishGroupedIsRefused", {"peseta", "1.000,5", "eur"}, 2, "VALOR «1.000,5» lleva separador de miles", kSpanish},
        Invocation{"SpanishThousandOrOneIsRefused", {"peseta", "1.000", "pta"}, 2,
                   "VALOR «1.000» puede leerse de dos maneras; escriba 1000 si son miles, o 1 si no lo son", kSpanish},
        Invocation{"GroupedIsRefusedInTheCLocale", {"peseta", "1,000.5", "eur"}, 2, "VALOR «1,000.5» lleva más de un separador"},
        Invocation{"SpanishGroupedSignalIsRefused", {"escala", "4", "20", "0", "100", "--senal", "1.012,5"}, 2,
                   "--senal «1.012,5» lleva separador de miles", kSpanish},
        Invocation{"SpanishGroupedRangeIsRefused", {"escala", "4", "20", "0", "1.000,5", "--tabla", "3"}, 2,
                   "UMAX «1.000,5» lleva separador de miles", kSpanish},
        // The scaling page.
        Invocation{"CalibrationTable", {"escala", "4", "20", "0", "100", "--tabla", "5"}, 0, kFivePoints},
        Invocation{"CalibrationTsv", {"escala", "4", "20", "0", "100", "--tabla", "3", "-f", "tsv"}, 0,
                   "porcentaje\tZ_SX\tZ_UX\n0\t4\t0\n50\t12\t50\n100\t20\t100\n"},
        Invocation{"CalibrationJson", {"escala", "4", "20", "0", "100", "--tabla", "2", "-f", "json"}, 0,
                   "{\n  \"puntos\": [\n    {\"porcentaje\": 0, \"Z_SX\": 4, \"Z_UX\": 0},\n"
                   "    {\"porcentaje\": 100, \"Z_SX\": 20, \"Z_UX\": 100}\n  ]\n}\n"},
        Invocation{"SignalToUnits", {"escala", "4", "20", "0", "100", "--senal", "4.1"}, 0,
                   "Señal                   4.1\nUnidades de ingeniería  0.624999999999998\n"},
        Invocation{"SignalSpeltWithTheTilde", {"escala", "4", "20", "0", "100", "--señal", "12", "-f", "tsv"}, 0,
                   "Z_SX\t12\nZ_UX\t50\n"},
        Invocation{"UnitsToSignal", {"escala", "4", "20", "-50", "150", "--unidades", "-12.5", "-f", "json"}, 0,
                   "{\n  \"Z_SX\": 7,\n  \"Z_UX\": -12.5\n}\n"},
        Invocation{"SpanishTable", {"escala", "4", "20", "0", "100", "--tabla", "3"}, 0,
                   "%    Señal  Unidades de ingeniería\n0    4      0\n50   12     50\n100  20     100\n", kSpanish},
        // The instrument pages, read and written in the locale's format.
        // NIST's tables at 100 ºC.
        Invocation{"SpanishThermocouples", {"termopares", "100", "ºC", "-f", "tsv"}, 0,
                   "C\t100\nF\t212,00\nUF\t0,00\nmV_B\t0,033\nmV_E\t6,319\nmV_J\t5,269\nmV_K\t4,096\n"
                   "mV_N\t2,774\nmV_R\t0,647\nmV_S\t0,646\nmV_T\t4,279\n", kSpanish},
        Invocation{"SpanishLoop", {"lazo", "12", "mA", "--transferencia", "raiz"}, 0,
                   "Corriente (mA)             12\nPorcentaje del rango (%)   50,00\n"
                   "Porcentaje del caudal (%)  70,71\nValor de ingeniería        70,711\n"
                   "Banda NAMUR NE 43          medida\n", kSpanish},
        Invocation{"UnknownInstrumentUnit", {"rtd", "5", "parsec"}, 2, "unidad desconocida en la página rtd: «parsec»"},
        // Help and version.
        Invocation{"Version", {"--version"}, 0, "Versión 1.0.1\n"},
        // Each kind of bad argument: status 2, a Spanish message naming it.
        Invocation{"NoArguments", {}, 2, "faltan argumentos"},
        Invocation{"UnknownPage", {"presiones", "2", "bar"}, 2, "página desconocida: «presiones»"},
        Invocation{"UnknownUnit", {"presion", "2", "parsec"}, 2, "unidad desconocida en la página presion: «parsec»"},
        Invocation{"UnitOfAnotherPage", {"peso", "2", "bar"}, 2, "unidad desconocida en la página peso: «bar»"},
        Invocation{"MissingUnit", {"presion", "2"}, 2, "falta la UNIDAD"},
        Invocation{"ExtraArgument", {"presion", "2", "bar", "psi"}, 2, "argumento de más: «psi»"},
        Invocation{"NotANumber", {"presion", "dos", "bar"}, 2,
                   "mudatron-cli: VALOR «dos» no es un número; escríbalo con cifras, con punto decimal y sin separador de miles, como 2.5, -40 o 1e3\n"},
        Invocation{"SpanishHowToWriteIt", {"presion", "dos", "bar"}, 2,
                   "mudatron-cli: VALOR «dos» no es un número; escríbalo con cifras, con punto o coma decimal y sin separador de miles, como 2.5, 2,5, -40 o 1e3\n", kSpanish},
        Invocation{"ALoneSign", {"presion", "-", "bar"}, 2, "VALOR «-» no es un número"},
        Invocation{"Empty", {"presion", "", "bar"}, 2, "VALOR está vacío"},
        Invocation{"Blank", {"presion", " 5", "bar"}, 2, "VALOR « 5» no es un número"},
        Invocation{"ExponentWithoutDigits", {"presion", "1e", "bar"}, 2, "VALOR «1e» no es un número"},
        Invocation{"Hexadecimal", {"presion", "&H10", "bar"}, 2, "VALOR «&H10» no es un número"},
        Invocation{"Infinity", {"presion", "inf", "bar"}, 2, "VALOR «inf» no es un número"},
        Invocation{"NoCommaInTheCLocale", {"presion", "1,5", "bar"}, 2, "VALOR «1,5» no es un número: la coma no es separador decimal"},
        Invocation{"UnknownFormat", {"presion", "2", "bar", "--formato", "xml"}, 2, "formato desconocido: «xml»"},
        Invocation{"FormatWithoutValue", {"presion", "2", "bar", "--formato"}, 2, "falta el valor de la opción «--formato»"},
        Invocation{"UnknownOption", {"presion", "2", "bar", "--redondeo"}, 2, "opción desconocida: «--redondeo»"},
        Invocation{"UnknownShortOption", {"presion", "2", "bar", "-x"}, 2, "opción desconocida: «-x»"},
        Invocation{"ScalingOptionOnAPage", {"presion", "2", "bar", "--senal", "5"}, 2, "la opción «--senal» solo vale con escala"},
        Invocation{"SignalWithoutValue", {"escala", "4", "20", "0", "100", "--senal"}, 2, "falta el valor de la opción «--senal»"},
        Invocation{"ScalingWithoutMode", {"escala", "4", "20", "0", "100"}, 2, "escala necesita --senal X, --unidades Y o --tabla N"},
        Invocation{"ScalingWithTwoModes", {"escala", "4", "20", "0", "100", "--senal", "5", "--tabla", "3"}, 2, "no van juntas"},
        Invocation{"ScalingShortOfARange", {"escala", "4", "20", "0", "--senal", "5"}, 2, "cuatro números"},
        Invocation{"ScalingRangeNotANumber", {"escala", "4", "20", "cero", "100", "--senal", "5"}, 2, "UMIN «cero» no es un número"},
        Invocation{"ScalingNegativeRange", {"escala", "-10", "10", "-100", "100", "--unidades", "-50", "-f", "tsv"}, 0, "Z_SX\t-5\nZ_UX\t-50\n"},
        Invocation{"ScalingValueNotANumber", {"escala", "4", "20", "0", "100", "--unidades", "50%"}, 2, "--unidades «50%» no es un número"},
        Invocation{"ScalingEqualEnds", {"escala", "4", "4", "0", "100", "--senal", "5"}, 2, "SMIN y SMAX valen lo mismo"},
        Invocation{"TableOfOnePoint", {"escala", "4", "20", "0", "100", "--tabla", "1"}, 2, "número de puntos no válido para --tabla: «1»"},
        Invocation{"ControlCharactersInAFormat", {"presion", "2", "bar", "-f\x1f" "bcmato"}, 2, "formato desconocido: «?bcmato»"},
        Invocation{"ControlCharactersInAUnit", {"presion", "2", "\x1f" "1"}, 2, "unidad desconocida en la página presion: «?1»"},
        Invocation{"ControlCharactersAreNotEchoed", {"presion", "\x1b[2J", "bar"}, 2, "VALOR «?[2J» no es un número"},
        // Beyond a page's limits: status 3 and the text of the page's limit dialog.
        Invocation{"AboveTheMostPressure", {"presion", "1000000", "bar"}, 3,
                   "mudatron-cli: Ha sobrepasado el número mayor que puede convertir este programa,   99999.9999 MPa\n"},
        Invocation{"BelowTheLeastPressure", {"presion", "-2", "atm"}, 3,
                   "mudatron-cli: La presión nunca puede ser menor de -1 Atmosfera.\n"
                   "mudatron-cli: La valor absoluto mínimo que puedeconvertir este programa es de 0.0001 Pascal\n"},
        Invocation{"BelowAbsoluteZero", {"temperatura", "-300", "ºC"}, 3, "La temperatura no puede ser menor de -273 ºC"},
        Invocation{"AboveTheMostPesetas", {"peseta", "60101211", "euro"}, 3, "10.000.000.000 Pesetas"},
        Invocation{"BelowTheLeastWeight", {"peso", "0.00001", "g"}, 3, "El peso mínimo que puede convertir este programa es 0.0001gramos"},
        // A display that cannot show the value: status 3 and the overflow's description.
        Invocation{"DisplayOverflow", {"presion", "1e28", "bar"}, 3, "mudatron-cli: Desbordamiento\n"},
        Invocation{"ScalingOverflow", {"escala", "0", "1e-300", "0", "1e300", "--senal", "1"}, 3, "Desbordamiento"}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST(CommandLineHelp, IsSpanishWithExamplesAndEveryUnit) {
  for (const char* flag : {"--help", "-h"}) {
    const Result result = runCli({"presion", flag}, kC);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    for (const char* text : {"Uso:", "Ejemplos:", "mudatron-cli escala 4 20 0 100 --tabla 5",
                             "mudatron-cli presion 2.5 bar", "--formato", "TºC", "m3/h", "C_GUh",
                             "Estado de salida"}) {
      EXPECT_NE(result.out.find(text), std::string::npos) << text;
    }
  }
}

// The error messages and every result are valid UTF-8 even for an argument that is not.
TEST(CommandLineHelp, AnArgumentInLatin1IsReadAsLatin1) {
  const Result result = runCli({"temperatura", "100",
                                "\xBA"
                                "C",
                                "-f", "tsv"},
                               kC);
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, "TºC\t100\nTºF\t212\nTºK\t373\nTºR\t80\n");
}

// A transmitter that fails its check is no error of the program: the report is written whole
// and the status, 4, says the check failed.
TEST(CommandLineCheck, AFailedCheckWritesItsReportAndEndsWithFour) {
  const Result failed = runCli({"verificacion", "--tolerancia", "0,25", "--encontrado",
                                "4 8,05 12 16 20", "--fecha", "2026-12-18", "-f", "tsv"},
                               kSpanish);
  EXPECT_EQ(failed.status, 4);
  EXPECT_EQ(failed.err, "");
  EXPECT_NE(failed.out.find("25\t25\t8,000\t8,050\t0,313\tno pasa\n"), std::string::npos)
      << failed.out;
  EXPECT_TRUE(failed.out.ends_with("resultado\tno pasa\n")) << failed.out;
  const Result passed = runCli({"verificacion", "--tolerancia", "0.25", "--encontrado",
                                "4 8.04 12 16 20", "--fecha", "2026-12-18", "-f", "tsv"},
                               kC);
  EXPECT_EQ(passed.status, 0);
  EXPECT_TRUE(passed.out.ends_with("resultado\tpasa\n")) << passed.out;
}

// Output that cannot be written is a failure, never a success with nothing in it.
TEST(CommandLineOutput, AFullDiskIsAFailure) {
  const Result result = runCli({"presion", "2.5", "bar"}, kC, "/dev/full");
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, "mudatron-cli: no se pudo escribir la salida\n");
}

}  // namespace
