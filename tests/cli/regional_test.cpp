#include <gtest/gtest.h>

#include <array>
#include <string>

#include "cli/command.h"

namespace mudatron::cli {
namespace {

struct Format {
  const char* name;
  Regional regional;
  int status;
  std::string err;
};

class RegionalFormat : public ::testing::TestWithParam<Format> {};

// A format a number cannot be read or shown in refuses the conversion, with the reason; one with
// no grouping separator at all (the C locale's) converts.
TEST_P(RegionalFormat, IsRefusedOnlyWhenNumbersCannotBeToldApart) {
  const Format& format = GetParam();
  const std::array<std::string, 3> arguments{"presion", "2.5", "bar"};
  const Outcome outcome = run(arguments, format.regional);
  EXPECT_EQ(outcome.status, format.status);
  EXPECT_EQ(outcome.err, format.err);
  if (format.status == kSuccess) {
    EXPECT_NE(outcome.out.find("KPa         250\n"), std::string::npos) << outcome.out;
  } else {
    EXPECT_EQ(outcome.out, "");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cli, RegionalFormat,
    ::testing::Values(
        Format{"NoDecimalSeparator",
               {u"", u",", u"€"},
               kBadArgument,
               "mudatron-cli: la configuración regional no tiene separador decimal; elija otra "
               "(LC_ALL, LC_NUMERIC, LANG)\n"},
        Format{"NoSeparatorsAtAll",
               {u"", u"", u""},
               kBadArgument,
               "mudatron-cli: la configuración regional no tiene separador decimal; elija otra "
               "(LC_ALL, LC_NUMERIC, LANG)\n"},
        Format{"CommaForBoth",
               {u",", u",", u"€"},
               kBadArgument,
               "mudatron-cli: la configuración regional usa el mismo separador para los "
               "decimales y los miles; elija otra (LC_ALL, LC_NUMERIC, LANG)\n"},
        Format{"NoGrouping", {u".", u"", u""}, kSuccess, ""},
        Format{"Spain", {u",", u".", u"€"}, kSuccess, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Help needs no numbers: it is shown whatever the format.
TEST(RegionalFormatHelp, IsShownEvenUnderAnUnfitFormat) {
  const std::array<std::string, 1> arguments{"--help"};
  const Outcome outcome = run(arguments, Regional{u"", u"", u""});
  EXPECT_EQ(outcome.status, kSuccess);
  EXPECT_NE(outcome.out.find("VALOR"), std::string::npos);
}

}  // namespace
}  // namespace mudatron::cli
