// Every rule of every page table against the specified rule, with inputs chosen where another
// order of its operations, or one of its constants one unit in the last place away, would
// give another result: the base value exactly for the to-base rules, the 15-digit decimal
// display for the from-base rules. The expected values were worked out apart from the
// program, evaluating each rule as written with IEEE doubles.

#include <gtest/gtest.h>

#include <cctype>
#include <stdexcept>
#include <string>

#include "fields/numbers.h"
#include "pages/pages.h"
#include "ring_page_fixture.h"

namespace mudatron {
namespace {

const RingField& rowOf(const RingTable& (*table)(), std::u16string_view field) {
  for (const RingField& row : table().ring) {
    if (row.name == field) return row;
  }
  throw std::out_of_range("no such field");
}

// A test name from the row's index and field, in the letters test names allow.
struct RuleName {
  template <typename Param>
  std::string operator()(const ::testing::TestParamInfo<Param>& info) const {
    std::string name = std::to_string(info.index) + "_";
    for (char16_t c : info.param.field)
      name += c < 0x80 && std::isalnum(c) ? static_cast<char>(c) : '_';
    return name;
  }
};

struct ToBaseCase {
  const RingTable& (*table)();
  std::u16string field;
  double typed;
  double base;
};

class RuleToBase : public ::testing::TestWithParam<ToBaseCase> {};

TEST_P(RuleToBase, GivesTheSpecifiedBaseValueExactly) {
  const ToBaseCase& c = GetParam();
  EXPECT_EQ(rowOf(c.table, c.field).toBase(c.typed), c.base) << testing::narrow(c.field);
}

struct FromBaseCase {
  const RingTable& (*table)();
  std::u16string field;
  double base;
  std::u16string shown;
};

class RuleFromBase : public ::testing::TestWithParam<FromBaseCase> {};

TEST_P(RuleFromBase, GivesTheSpecifiedDisplay) {
  const FromBaseCase& c = GetParam();
  EXPECT_EQ(decimalDisplay(rowOf(c.table, c.field).fromBase(c.base), Regional::point()), c.shown)
      << testing::narrow(c.field);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Tables, RuleToBase,
    ::testing::Values(
        ToBaseCase{pages::pressureTable, u"Pa", 1, 0x1.4f8b588e368f1p-17},
        ToBaseCase{pages::pressureTable, u"Atm", 1, 0x1.03645a1cac083p+0},
        ToBaseCase{pages::pressureTable, u"grcm2", 1, 0x1.01135069cfd26p-10},
        ToBaseCase{pages::pressureTable, u"Kgcm2", 1, 0x1.f619b90ea9e6fp-1},
        ToBaseCase{pages::pressureTable, u"mmH2O20", 4216412.0, 0x1.9cbf1b7403dc0p+8},
        ToBaseCase{pages::pressureTable, u"cmH2O20", 912811360, 0x1.b44e67d2cab5dp+19},
        ToBaseCase{pages::pressureTable, u"mH2O20", 10, 0x1.f532fc072aca4p-1},
        ToBaseCase{pages::pressureTable, u"mmH2O4", 1, 0x1.9b521a42e61d7p-14},
        ToBaseCase{pages::pressureTable, u"cmH2O4", 1, 0x1.01135069cfd26p-10},
        ToBaseCase{pages::pressureTable, u"mH2O4", 1, 0x1.91ae2da554b8cp-4},
        ToBaseCase{pages::pressureTable, u"mmHg", 1, 0x1.5d701d9f4d37cp-10},
        ToBaseCase{pages::pressureTable, u"Psi", 1, 0x1.1a6937d1fe64fp-4},
        ToBaseCase{pages::pressureTable, u"InH2O60", 43.464098, 0x1.bb049301eb7bbp-4},
        ToBaseCase{pages::pressureTable, u"FtH2O60", 115356.43, 0x1.ae96fa0575a08p+11},
        ToBaseCase{pages::pressureTable, u"InH2O20", 3, 0x1.e8db1187b216ap-8},
        ToBaseCase{pages::pressureTable, u"FtH2O20", 33.343252, 0x1.fd6051ee25e92p-1},
        ToBaseCase{pages::pressureTable, u"InHg", 10, 0x1.5ac4189ed19ecp-2},
        ToBaseCase{pages::flowTable, u"C_cm3s", 0.6480895, 0x1.3e8c880e2be7bp-5},
        ToBaseCase{pages::flowTable, u"C_cm3m", 91.536853, 0x1.76ef58e0385bep-4},
        ToBaseCase{pages::flowTable, u"C_cm3h", 10, 0x1.5d867c3ece2a6p-13},
        ToBaseCase{pages::flowTable, u"C_m3h", 10, 0x1.4d55555555556p+7},
        ToBaseCase{pages::flowTable, u"C_ft3s", 7, 0x1.73a5c28f5c28fp+13},
        ToBaseCase{pages::flowTable, u"C_ft3m", 1, 0x1.c50e560418937p+4},
        ToBaseCase{pages::flowTable, u"C_ft3h", 100, 0x1.798bf258bf259p+5},
        ToBaseCase{pages::flowTable, u"C_in3s", 7, 0x1.b8902de00d1b6p+2},
        ToBaseCase{pages::flowTable, u"C_in3m", 1, 0x1.0c88a47ecfe9bp-6},
        ToBaseCase{pages::flowTable, u"C_in3h", 3, 0x1.ada76d97b30f7p-11},
        ToBaseCase{pages::flowTable, u"C_GIs", 3, 0x1.9923d70a3d70bp+9},
        ToBaseCase{pages::flowTable, u"C_GIm", 1, 0x1.22f1a9fbe76c9p+2},
        ToBaseCase{pages::flowTable, u"C_GIh", 100, 0x1.e4e81b4e81b4fp+2},
        ToBaseCase{pages::flowTable, u"C_GUs", 33.343252, 0x1.d94dd5db85ed7p+12},
        ToBaseCase{pages::flowTable, u"C_GUm", 1, 0x1.e484e831ad213p+1},
        ToBaseCase{pages::flowTable, u"C_GUh", 3, 0x1.839d868e241a9p-3},
        ToBaseCase{pages::temperatureTable, u"TºF", 10, -0x1.871c71c71c71dp+3},
        ToBaseCase{pages::velocityTable, u"V_mmsg", 0.6480895, 0x1.3e8c880e2be7cp-5},
        ToBaseCase{pages::velocityTable, u"V_mmh", 1, 0x1.179ec9cbd821ep-16},
        ToBaseCase{pages::velocityTable, u"V_cmsg", 3, 0x1.ccccccccccccdp+0},
        ToBaseCase{pages::velocityTable, u"V_cmh", 1, 0x1.5d867c3ece2a5p-13},
        ToBaseCase{pages::velocityTable, u"V_insg", 74.714298, 0x1.c775571eed227p+6},
        ToBaseCase{pages::velocityTable, u"V_inmin", 1, 0x1.a027525460aa6p-6},
        ToBaseCase{pages::velocityTable, u"V_inh", 4216412.0, 0x1.be3ca7e1a28e7p+10},
        ToBaseCase{pages::velocityTable, u"V_ftsg", 74.714298, 0x1.5598015731d9dp+10},
        ToBaseCase{pages::velocityTable, u"V_ftmin", 7, 0x1.1119ce075f6fdp+1},
        ToBaseCase{pages::velocityTable, u"V_fth", 7, 0x1.234eb9a176ddbp-5},
        ToBaseCase{pages::weightTable, u"W_L", 1, 0x1.c5970a3d70a3dp+8},
        ToBaseCase{pages::weightTable, u"W_O", 1, 0x1.c5970a3d70a3dp+4},
        ToBaseCase{pages::pesetaEuroTable, u"Euro", 1, 0x1.4cc5a1cac0831p+7}),
    RuleName());

INSTANTIATE_TEST_SUITE_P(
    Tables, RuleFromBase,
    ::testing::Values(
        FromBaseCase{pages::pressureTable, u"Atm", 91.03683469239672, u"89.8463460051242"},
        FromBaseCase{pages::pressureTable, u"Atm", 8.488152667281597, u"8.37715309485156"},
        FromBaseCase{pages::pressureTable, u"grcm2", 957.905192828472, u"976791.455622941"},
        FromBaseCase{pages::pressureTable, u"grcm2", 56.85870370065621, u"57979.7420124673"},
        FromBaseCase{pages::pressureTable, u"Kgcm2", 64.8723828817174, u"66.1514205989991"},
        FromBaseCase{pages::pressureTable, u"mmH2O20", 1924038.5463645882, u"19655015770.3875"},
        FromBaseCase{pages::pressureTable, u"mmH2O20", 56.85870370065621, u"580840.087654053"},
        FromBaseCase{pages::pressureTable, u"cmH2O20", 1924038.5463645882, u"1965501577.03874"},
        FromBaseCase{pages::pressureTable, u"cmH2O20", 5621.036432240063, u"5742169.76735484"},
        FromBaseCase{pages::pressureTable, u"mH2O20", 1924038.5463645882, u"19655015.7703875"},
        FromBaseCase{pages::pressureTable, u"mH2O20", 56.85870370065621, u"580.840087654053"},
        FromBaseCase{pages::pressureTable, u"mmH2O4", 957.905192828472, u"9767914.55622942"},
        FromBaseCase{pages::pressureTable, u"cmH2O4", 5.20659335106255, u"5309.24765446156"},
        FromBaseCase{pages::pressureTable, u"cmH2O4", 56.85870370065621, u"57979.7420124673"},
        FromBaseCase{pages::pressureTable, u"mH2O4", 69.311841731223, u"706.784087646883"},
        FromBaseCase{pages::pressureTable, u"mmHg", 561874.6232398909, u"421439679.907313"},
        FromBaseCase{pages::pressureTable, u"mmHg", 8.488152667281597, u"6366.62378962123"},
        FromBaseCase{pages::pressureTable, u"Psi", 3.1768443889535334, u"46.076951017382"},
        FromBaseCase{pages::pressureTable, u"Psi", 56.85870370065621, u"824.678638474318"},
        FromBaseCase{pages::pressureTable, u"InH2O60", 6066501.233632814, u"2437853853.24151"},
        FromBaseCase{pages::pressureTable, u"InH2O60", 137.68960534431687, u"55331.2563556405"},
        FromBaseCase{pages::pressureTable, u"FtH2O60", 137.68960534431687, u"4610.9380296367"},
        FromBaseCase{pages::pressureTable, u"FtH2O60", 21233.511262242813, u"711066.055690716"},
        FromBaseCase{pages::pressureTable, u"InH2O20", 0.5814133547471692, u"233.832823012216"},
        FromBaseCase{pages::pressureTable, u"InH2O20", 1675023.869892589, u"673661099.993402"},
        FromBaseCase{pages::pressureTable, u"FtH2O20", 870451.6628837043, u"29173187.4815474"},
        FromBaseCase{pages::pressureTable, u"FtH2O20", 96.9960482643394, u"3250.82255757933"},
        FromBaseCase{pages::pressureTable, u"InHg", 3.1768443889535334, u"93.8122148057979"},
        FromBaseCase{pages::pressureTable, u"InHg", 64.8723828817174, u"1915.68146649711"},
        FromBaseCase{pages::flowTable, u"C_cm3s", 621.2206240368336, u"10353.6770672806"},
        FromBaseCase{pages::flowTable, u"C_m3h", 1548.1176262271708, u"92.8870575736303"},
        FromBaseCase{pages::flowTable, u"C_ft3s", 151.25308999627197, u"0.0890268693767198"},
        FromBaseCase{pages::flowTable, u"C_ft3m", 3144954.5310716038, u"111066.341682144"},
        FromBaseCase{pages::flowTable, u"C_ft3h", 2209.798847973904, u"4682.43858166528"},
        FromBaseCase{pages::flowTable, u"C_in3s", 9674.697174404007, u"9838.00810901363"},
        FromBaseCase{pages::flowTable, u"C_in3s", 8602.208041521013, u"8747.41513272424"},
        FromBaseCase{pages::flowTable, u"C_in3m", 27098.06194432459, u"1653328.97768911"},
        FromBaseCase{pages::flowTable, u"C_in3m", 94843.92806666803, u"5786694.81797853"},
        FromBaseCase{pages::flowTable, u"C_in3h", 6508.949848900835, u"23827760.2766351"},
        FromBaseCase{pages::flowTable, u"C_in3h", 0.23843379351359442, u"872.850982966179"},
        FromBaseCase{pages::flowTable, u"C_GIs", 2019089.7157758982, u"7402.44066496516"},
        FromBaseCase{pages::flowTable, u"C_GIs", 137.68960534431687, u"0.504801310105283"},
        FromBaseCase{pages::flowTable, u"C_GIm", 137.68960534431687, u"30.288078606317"},
        FromBaseCase{pages::flowTable, u"C_GIm", 3800887.604541901, u"836094.941606225"},
        FromBaseCase{pages::flowTable, u"C_GIh", 3416992.266288553, u"45098886.048683"},
        FromBaseCase{pages::flowTable, u"C_GIh", 621.2206240368336, u"8199.12834188518"},
        FromBaseCase{pages::flowTable, u"C_GUs", 1924038.5463645882, u"8471.52359837658"},
        FromBaseCase{pages::flowTable, u"C_GUs", 137.68960534431687, u"0.606246035522258"},
        FromBaseCase{pages::flowTable, u"C_GUm", 1548.1176262271708, u"408.980839653959"},
        FromBaseCase{pages::flowTable, u"C_GUm", 0.1931831724152614, u"0.0510350213206704"},
        FromBaseCase{pages::flowTable, u"C_GUh", 27098.06194432459, u"429525.041478675"},
        FromBaseCase{pages::flowTable, u"C_GUh", 2019089.7157758982, u"32004118.8074501"},
        FromBaseCase{pages::temperatureTable, u"TºF", 4730.685254069664, u"8547.23345732539"},
        FromBaseCase{pages::temperatureTable, u"TºR", 870451.6628837043, u"696361.330306963"},
        FromBaseCase{pages::velocityTable, u"V_mmsg", 621.2206240368336, u"10353.6770672806"},
        FromBaseCase{pages::velocityTable, u"V_mmh", 1548.1176262271708, u"92887057.5736303"},
        FromBaseCase{pages::velocityTable, u"V_cmsg", 961.591119237891, u"1602.65186539648"},
        FromBaseCase{pages::velocityTable, u"V_cmh", 3662.6878391467753, u"21976127.0348806"},
        FromBaseCase{pages::velocityTable, u"V_insg", 2019089.7157758982, u"1324862.01822566"},
        FromBaseCase{pages::velocityTable, u"V_insg", 7256.22150205568, u"4761.30019819926"},
        FromBaseCase{pages::velocityTable, u"V_inmin", 96.0250278943395, u"3780.51290922596"},
        FromBaseCase{pages::velocityTable, u"V_inmin", 870451.6628837043, u"34269750.5072325"},
        FromBaseCase{pages::velocityTable, u"V_inh", 27098.06194432459, u"64011169.9472234"},
        FromBaseCase{pages::velocityTable, u"V_inh", 3.1768443889535334, u"7504.35682429969"},
        FromBaseCase{pages::velocityTable, u"V_ftsg", 8602.208041521013, u"470.374455463748"},
        FromBaseCase{pages::velocityTable, u"V_ftsg", 137.68960534431687, u"7.52895917237078"},
        FromBaseCase{pages::velocityTable, u"V_ftmin", 2019089.7157758982, u"6624310.09112828"},
        FromBaseCase{pages::velocityTable, u"V_ftmin", 8602.208041521013, u"28222.4673278248"},
        FromBaseCase{pages::velocityTable, u"V_fth", 2019089.7157758982, u"397458605.467697"},
        FromBaseCase{pages::velocityTable, u"V_fth", 3.1768443889535334, u"625.36306869164"},
        FromBaseCase{pages::weightTable, u"W_L", 137.68960534431687, u"0.303555204797982"},
        FromBaseCase{pages::weightTable, u"W_L", 3662.6878391467753, u"8.07488665787777"},
        FromBaseCase{pages::weightTable, u"W_O", 643475.9727749916, u"22698.0655755194"},
        FromBaseCase{pages::weightTable, u"W_O", 957.905192828472, u"33.7892878706664"},
        FromBaseCase{pages::pesetaEuroTable, u"Euro", 137.68960534431687, u"0.827531194597604"},
        FromBaseCase{pages::pesetaEuroTable, u"Euro", 7900.1630539069, u"47.4809362200359"}),
    RuleName());
// clang-format on

}  // namespace
}  // namespace mudatron
