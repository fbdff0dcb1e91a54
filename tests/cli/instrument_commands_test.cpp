// The instrument commands of mudatron-cli in process: termopares, rtd, lazo and verificacion,
// each with its whole output or its complaint and exit status. The numbers come from NIST's
// and IEC 60751's tables and the request's check values, not from the code under test.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/command.h"
#include "cli/failure.h"

namespace mudatron::cli {
namespace {

struct Case {
  const char* name;
  std::vector<std::string> arguments;
  int status;
  std::string text;  // the whole standard output; for a failure, a text of standard error
  Regional regional = Regional::point();
  bool lines = false;  // `text` is lines the output holds, not the whole output
};

class InstrumentCommand : public testing::TestWithParam<Case> {};

TEST_P(InstrumentCommand, WritesItsFieldsOrItsComplaint) {
  const Case& c = GetParam();
  const Outcome outcome = run(c.arguments, c.regional);
  EXPECT_EQ(outcome.status, c.status) << outcome.err;
  if (c.status == kBadArgument || c.status == kBeyondLimits) {
    EXPECT_EQ(outcome.out, "");
    EXPECT_NE(outcome.err.find(c.text), std::string::npos) << outcome.err;
  } else if (c.lines) {
    // Each line whole: after a line feed in the output, or at its start.
    std::string out(1, '\n');
    out += outcome.out;
    std::size_t start = 0;
    while (start < c.text.size()) {
      const std::size_t end = c.text.find('\n', start);
      std::string line(1, '\n');
      line += c.text.substr(start, end - start);
      EXPECT_NE(out.find(line), std::string::npos) << line << " in\n" << outcome.out;
      start = end + 1;
    }
    EXPECT_EQ(outcome.err, "");
  } else {
    EXPECT_EQ(outcome.out, c.text);
    EXPECT_EQ(outcome.err, "");
  }
}

const std::string kFiveHundredDegrees =
    "Temperatura (ºC)      500\n"
    "Temperatura (ºF)      932.00\n"
    "Unión fría (ºC)       0.00\n"
    "Termopar tipo B (mV)  1.242\n"
    "Termopar tipo E (mV)  37.005\n"
    "Termopar tipo J (mV)  27.393\n"
    "Termopar tipo K (mV)  20.644\n"
    "Termopar tipo N (mV)  16.748\n"
    "Termopar tipo R (mV)  4.471\n"
    "Termopar tipo S (mV)  4.233\n"
    "Termopar tipo T (mV)  fuera de rango\n";

const std::string kFiveHundredDegreesInSpain =
    "Temperatura (ºC)      500\n"
    "Temperatura (ºF)      932,00\n"
    "Unión fría (ºC)       0,00\n"
    "Termopar tipo B (mV)  1,242\n"
    "Termopar tipo E (mV)  37,005\n"
    "Termopar tipo J (mV)  27,393\n"
    "Termopar tipo K (mV)  20,644\n"
    "Termopar tipo N (mV)  16,748\n"
    "Termopar tipo R (mV)  4,471\n"
    "Termopar tipo S (mV)  4,233\n"
    "Termopar tipo T (mV)  fuera de rango\n";

const std::string kPt100AtHundred =
    "C\t100\nF\t212.00\nPt100\t138.5055\nPt500\t692.528\nPt1000\t1385.055\n"
    "clase_AA\t0.27\nclase_A\t0.35\nclase_B\t0.80\nclase_C\t1.60\n";

const std::string kCheckFound =
    "Entrada        0 a 100\n"
    "Salida         4 a 20\n"
    "Transferencia  lineal\n"
    "Tolerancia     ±0.25 % del rango\n"
    "Fecha          2026-12-18\n"
    "\n"
    "Punto %  Entrada  Ideal   Encontrado  Error %  Veredicto\n"
    "0        0        4.000   4.000       0.000    pasa\n"
    "25       25       8.000   8.050       0.313    no pasa\n"
    "50       50       12.000  12.000      0.000    pasa\n"
    "75       75       16.000  16.000      0.000    pasa\n"
    "100      100      20.000  20.000      0.000    pasa\n"
    "\n"
    "Como se encontró  no pasa\n"
    "Resultado         no pasa\n";

const std::string kCheckCsv =
    "tag,fecha,entrada_min,entrada_max,salida_min,salida_max,transferencia,tolerancia_pct,"
    "punto_pct,entrada,ideal,encontrado,error_encontrado_pct,veredicto_encontrado,dejado,"
    "error_dejado_pct,veredicto_dejado,veredicto,patron,tecnico\r\n"
    "PT-7,2026-12-18,0,10,4,20,lineal,0.25,0,0,4.000,4.100,0.625,no pasa,4.000,0.000,pasa,pasa,"
    "\"Fluke 754, n.º 1\",Ana\r\n"
    "PT-7,2026-12-18,0,10,4,20,lineal,0.25,100,10,20.000,20.000,0.000,pasa,20.040,0.250,pasa,"
    "pasa,\"Fluke 754, n.º 1\",Ana\r\n";

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cli, InstrumentCommand,
    testing::Values(
        // Thermocouples: K 500 ºC = 20.644 mV, J 27.393, B 1.242 (NIST); T ends at 400 ºC.
        Case{"EveryTypeAtFiveHundredDegrees", {"termopares", "500", "ºC"}, 0, kFiveHundredDegrees},
        Case{"SpanishDecimalComma", {"termopares", "500", "ºC"}, 0, kFiveHundredDegreesInSpain, Regional::comma()},
        // K reading 4.096 mV with the terminals at 25 ºC: 124.31 ºC, not 100.
        Case{"ColdJunctionReading", {"termopares", "4.096", "mV", "--tipo", "K", "--union-fria", "25", "-f", "tsv"}, 0,
             "C\t124.31\nUF\t25.00\nmV_K\t4.096\n", Regional::point(), true},
        // 1 µV of the rounded table is 0.04 ºC of type S here.
        Case{"TypeByFieldName", {"termopares", "14.373", "mV_S", "-f", "json"}, 0,
             "  \"C\": 1400.0\n  \"mV_E\": null,\n  \"mV_S\": 14.373,\n  \"mV_T\": null\n", Regional::point(), true},
        Case{"TypeBBelowFiftyDegreesIsUndecided", {"termopares", "0.001", "mV", "--tipo", "b", "-f", "tsv"}, 0,
             "C\tindeterminado\nF\tindeterminado\nUF\t0.00\nmV_B\t0.001\nmV_E\tindeterminado\nmV_J\tindeterminado\n"
             "mV_K\tindeterminado\nmV_N\tindeterminado\nmV_R\tindeterminado\nmV_S\tindeterminado\nmV_T\tindeterminado\n"},
        Case{"ReadingBeyondTheType", {"termopares", "60", "mV_K", "-f", "tsv"}, 0,
             "C\tfuera de rango\nF\tfuera de rango\nUF\t0.00\nmV_B\tfuera de rango\nmV_E\tfuera de rango\n"
             "mV_J\tfuera de rango\nmV_K\t60\nmV_N\tfuera de rango\nmV_R\tfuera de rango\nmV_S\tfuera de rango\n"
             "mV_T\tfuera de rango\n"},
        Case{"MillivoltsNeedAType", {"termopares", "5", "mV"}, kBadArgument, "--tipo B, E, J, K, N, R, S o T"},
        Case{"UnknownType", {"termopares", "5", "mV", "--tipo", "Q"}, kBadArgument, "tipo de termopar desconocido"},
        Case{"BelowAbsoluteZero", {"termopares", "-460", "ºF"}, kBeyondLimits, "cero absoluto"},
        Case{"ColdJunctionIsNoUnit", {"termopares", "5", "UF"}, kBadArgument, "unidad desconocida en la página termopares"},
        // RTDs: IEC 60751, Pt100 138.5055 Ω and Pt1000 1385.055 Ω at 100 ºC; class A ±0.35 ºC.
        Case{"Pt100AtHundredDegrees", {"rtd", "100", "C", "-f", "tsv"}, 0, kPt100AtHundred},
        Case{"OhmsOfAPt100", {"termorresistencias", "18.5201", "ohm", "-f", "tsv"}, 0,
             "C\t-200.00\nF\t-328.00\nPt100\t18.5201\nPt500\t92.601\nPt1000\t185.201\nclase_AA\tfuera de rango\n"
             "clase_A\tfuera de rango\nclase_B\tfuera de rango\nclase_C\tfuera de rango\n"},
        Case{"OhmsOfAPt1000", {"rtd", "1385.055", "ohm", "--tipo", "Pt1000", "-f", "tsv"}, 0,
             "C\t100.00\nF\t212.00\nPt100\t138.5055\nPt500\t692.528\nPt1000\t1385.055\nclase_AA\t0.27\n"
             "clase_A\t0.35\nclase_B\t0.80\nclase_C\t1.60\n"},
        Case{"RtdBeyondItsRange", {"rtd", "900", "C", "-f", "tsv"}, 0,
             "C\t900\nF\t1652.00\nPt100\tfuera de rango\nPt500\tfuera de rango\nPt1000\tfuera de rango\n"
             "clase_AA\tfuera de rango\nclase_A\tfuera de rango\nclase_B\tfuera de rango\nclase_C\tfuera de rango\n"},
        // The loop: a linear ΔP signal of 12 mA is 70.71 % of flow; 100 → 0 with 25 is 16 mA;
        // 3.5 mA is a failure, low.
        Case{"SquareRootFlow", {"lazo", "12", "mA", "--transferencia", "raiz", "-f", "tsv"}, 0,
             "mA\t12\nrango\t50.00\ncaudal\t70.71\nvalor\t70.711\nNE43\tmedida\n"},
        Case{"ReverseActingRange", {"lazo", "25", "valor", "--rango", "100 0", "-f", "tsv"}, 0,
             "mA\t16.000\nrango\t75.00\nvalor\t25\nNE43\tmedida\n"},
        Case{"FailureLow", {"lazo", "3.5", "mA", "-f", "json"}, 0,
             "{\n  \"mA\": 3.5,\n  \"rango\": -3.13,\n  \"valor\": -3.125,\n  \"NE43\": \"fallo (bajo)\"\n}\n"},
        Case{"LoopLoadLeavesRoomForHart", {"lazo", "20", "mA", "--alimentacion", "24", "--tension-minima", "10.5", "-f", "tsv"}, 0,
             "mA\t20\nrango\t100.00\nvalor\t100.000\nNE43\tmedida\nalimentacion\t24.00\ntension_minima\t10.50\n"
             "carga\t613.6\nHART\tsí\n"},
        Case{"LoopLoadNeedsBothVoltages", {"lazo", "20", "mA", "--alimentacion", "24"}, kBadArgument, "--tension-minima"},
        Case{"FlowOnlyWithTheRoot", {"lazo", "50", "caudal"}, kBadArgument, "--transferencia raiz"},
        Case{"RangeWithoutSpan", {"lazo", "12", "mA", "--rango", "5 5"}, kBadArgument, "no tiene amplitud"},
        Case{"RangeOfOneNumber", {"lazo", "12", "mA", "--rango", "5"}, kBadArgument, "necesita dos números"},
        // The calibration check: 8.05 mA at 25 % is 0.3125 % of span, beyond ±0.25 %.
        Case{"CheckFailsAsFound", {"verificacion", "--tolerancia", "0.25", "--encontrado", "4 8.05 12 16 20", "--fecha", "2026-12-18"},
             kCheckFailed, kCheckFound},
        Case{"CheckRecordAsCsv", {"verificacion", "--entrada", "0:10", "--tolerancia", "0,25", "--puntos", "0;100",
                                  "--encontrado", "4.1 20", "--dejado", "4 20.04", "--tag", "PT-7", "--patron", "Fluke 754, n.º 1",
                                  "--tecnico", "Ana", "--fecha", "2026-12-18", "-f", "csv"}, kSuccess, kCheckCsv, Regional::comma()},
        Case{"CheckNeedsAReadingPerPoint", {"verificacion", "--tolerancia", "0.25", "--encontrado", "4 8"}, kBadArgument, "una lectura por punto: 5"},
        Case{"CheckNeedsATolerance", {"verificacion", "--encontrado", "4 8 12 16 20"}, kBadArgument, "--tolerancia"},
        Case{"CsvOnlyForTheCheck", {"lazo", "12", "mA", "-f", "csv"}, kBadArgument, "csv solo vale con verificacion"},
        Case{"InstrumentOptionOnAConverterPage", {"presion", "1", "bar", "--tipo", "K"}, kBadArgument, "solo vale con termopares"},
        Case{"OptionOfAnotherInstrument", {"rtd", "100", "C", "--rango", "0 100"}, kBadArgument, "no vale con rtd"}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });
// clang-format on

TEST(InstrumentHelp, ListsTheNewCommands) {
  const std::vector<std::string> arguments{"--help"};
  const Outcome outcome = run(arguments, Regional::point());
  for (const char* command : {"termopares", "rtd", "lazo", "verificacion", "--union-fria",
                              "--transferencia", "4 si la verificación no pasa"}) {
    EXPECT_NE(outcome.out.find(command), std::string::npos) << command;
  }
}

}  // namespace
}  // namespace mudatron::cli
