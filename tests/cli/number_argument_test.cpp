// How the command line reads a number argument, under each regional format a user may have.

#include <gtest/gtest.h>

#include <string>

#include "cli/failure.h"
#include "cli/number_argument.h"
#include "cli/text.h"
#include "fields/numbers.h"
#include "fields/run_error.h"

namespace mudatron {
namespace {

// The C locale's format, Spain's, and one that groups digits with a narrow blank (France's).
const Regional kC{u".", u"", u""};
const Regional kSpain = Regional::comma();
const Regional kFrance{u",", u"\u202F", u"€"};
const Regional kUs = Regional::point();

struct Plain {
  const char* name;
  std::u16string text;
  const Regional* regional;
  std::u16string point;  // as typed with "."
  std::u16string shown;  // as output shows it
  std::u16string typed;  // as typed into the field
};

void PrintTo(const Plain& plain, std::ostream* os) { *os << plain.name; }

class PlainNumbers : public ::testing::TestWithParam<Plain> {};

TEST_P(PlainNumbers, AreReadAsWritten) {
  const Plain& c = GetParam();
  const cli::Number number = cli::readNumber("VALOR", c.text, *c.regional);
  EXPECT_EQ(number.point, c.point);
  EXPECT_EQ(number.shown, c.shown);
  EXPECT_EQ(number.typed, c.typed);
  // Whatever form is typed, every reading of the page reads the number written.
  const double value = leadingNumber(c.point);
  EXPECT_EQ(leadingNumber(number.typed), value);
  EXPECT_EQ(regionalReading(number.typed, *c.regional), value);
  EXPECT_EQ(strictReading(number.typed, *c.regional), strictReading(c.point, Regional::point()));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    NumberArgument, PlainNumbers,
    ::testing::Values(
        Plain{"Whole",                     u"40",      &kC,      u"40",      u"40",      u"40"},
        Plain{"Negative",                  u"-40",     &kC,      u"-40",     u"-40",     u"-40"},
        Plain{"PlusSign",                  u"+2.5",    &kC,      u"+2.5",    u"+2.5",    u"+2.5"},
        Plain{"PointInC",                  u"2.5",     &kC,      u"2.5",     u"2.5",     u"2.5"},
        Plain{"NoIntegerDigits",           u"-.5",     &kC,      u"-.5",     u"-.5",     u"-.5"},
        Plain{"NoFractionDigits",          u"5.",      &kC,      u"5.",      u"5.",      u"5."},
        Plain{"Exponent",                  u"1e3",     &kC,      u"1e3",     u"1e3",     u"1e3"},
        Plain{"SignedExponent",            u"1.5E-05", &kUs,     u"1.5E-05", u"1.5E-05", u"1.5E-05"},
        // Spain: the comma is the locale's mark, the point every locale's; either types as digits
        // and an exponent, which the strict reading cannot take for grouped digits.
        Plain{"CommaInSpain",              u"2,5",     &kSpain,  u"2.5",     u"2,5",     u"25E-1"},
        Plain{"PointInSpain",              u"2.5",     &kSpain,  u"2.5",     u"2,5",     u"25E-1"},
        Plain{"CommaWithExponentInSpain",  u"-1,25e3", &kSpain,  u"-1.25e3", u"-1,25e3", u"-125E1"},
        Plain{"LeadingZerosInSpain",       u"0,0025",  &kSpain,  u"0.0025",  u"0,0025",  u"25E-4"},
        Plain{"AllZerosInSpain",           u"0,000",   &kSpain,  u"0.000",   u"0,000",   u"0E-3"},
        Plain{"WholeInSpain",              u"1000",    &kSpain,  u"1000",    u"1000",    u"1000"},
        Plain{"OneAndThreeDecimalsInSpain", u"1,000",  &kSpain,  u"1.000",   u"1,000",   u"1000E-3"},
        Plain{"PlusSignInSpain",           u"+2,5",    &kSpain,  u"+2.5",    u"+2,5",    u"+25E-1"},
        Plain{"FourDecimalsInSpain",       u"1.0005",  &kSpain,  u"1.0005",  u"1,0005",  u"10005E-4"},
        Plain{"ZeroPointThreeInSpain",     u"0.125",   &kSpain,  u"0.125",   u"0,125",   u"125E-3"},
        Plain{"CommaInFrance",             u"2,5",     &kFrance, u"2.5",     u"2,5",     u"25E-1"}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

// An exponent too long for any integer is held where the value reads the same: far beyond the
// double range.
TEST(NumberArgument, AHugeExponentStillReadsBeyondTheDoubleRange) {
  const cli::Number up = cli::readNumber("VALOR", u"1,5e999999999999999999", kSpain);
  EXPECT_EQ(up.typed, u"15E99998");
  EXPECT_THROW(leadingNumber(up.typed), RunError);
  const cli::Number down = cli::readNumber("VALOR", u"1,5e-999999999999999999", kSpain);
  EXPECT_EQ(down.typed, u"15E-100000");
  EXPECT_EQ(leadingNumber(down.typed), 0.0);
}

struct Refused {
  const char* name;
  std::u16string text;
  const Regional* regional;
  std::string message;  // the whole message
};

void PrintTo(const Refused& refused, std::ostream* os) { *os << refused.name; }

class RefusedNumbers : public ::testing::TestWithParam<Refused> {};

TEST_P(RefusedNumbers, NameTheArgumentAndHowToWriteIt) {
  const Refused& c = GetParam();
  try {
    const cli::Number number = cli::readNumber("VALOR", c.text, *c.regional);
    ADD_FAILURE() << "read as " << cli::toUtf8(number.point);
  } catch (const cli::Failure& failure) {
    EXPECT_EQ(failure.status, cli::kBadArgument);
    EXPECT_EQ(failure.message, c.message);
  }
}

const std::string kHowInC =
    "; escríbalo con cifras, con punto decimal y sin separador de miles, como 2.5, -40 o 1e3";
const std::string kHowInSpain =
    "; escríbalo con cifras, con punto o coma decimal y sin separador de miles, como 2.5, 2,5, "
    "-40 o 1e3";

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    NumberArgument, RefusedNumbers,
    ::testing::Values(
        Refused{"Empty",                 u"",          &kC,      "VALOR está vacío" + kHowInC},
        Refused{"Word",                  u"dos",       &kC,      "VALOR «dos» no es un número" + kHowInC},
        Refused{"LoneSign",              u"-",         &kC,      "VALOR «-» no es un número" + kHowInC},
        Refused{"LoneMark",              u".",         &kSpain,  "VALOR «.» no es un número" + kHowInSpain},
        Refused{"SignAfter",             u"5-",        &kC,      "VALOR «5-» no es un número" + kHowInC},
        Refused{"TwoSigns",              u"--5",       &kC,      "VALOR «--5» no es un número" + kHowInC},
        Refused{"ExponentWithoutDigits", u"1e",        &kC,      "VALOR «1e» no es un número" + kHowInC},
        Refused{"ExponentSignAlone",     u"1e-",       &kSpain,  "VALOR «1e-» no es un número" + kHowInSpain},
        Refused{"ExponentAlone",         u"e3",        &kC,      "VALOR «e3» no es un número" + kHowInC},
        Refused{"TrailingLetter",        u"12x",       &kC,      "VALOR «12x» no es un número" + kHowInC},
        Refused{"Hexadecimal",           u"&H1F",      &kC,      "VALOR «&H1F» no es un número" + kHowInC},
        Refused{"CHexadecimal",          u"0x1F",      &kC,      "VALOR «0x1F» no es un número" + kHowInC},
        Refused{"Infinity",              u"inf",       &kC,      "VALOR «inf» no es un número" + kHowInC},
        Refused{"NotANumber",            u"nan",       &kSpain,  "VALOR «nan» no es un número" + kHowInSpain},
        Refused{"Currency",              u"5€",        &kSpain,  "VALOR «5€» no es un número" + kHowInSpain},
        Refused{"Parentheses",           u"(5)",       &kC,      "VALOR «(5)» no es un número" + kHowInC},
        Refused{"OtherDigits",           u"\uFF15",    &kC,      "VALOR «\xEF\xBC\x95» no es un número" + kHowInC},
        Refused{"BlankBefore",           u" 5",        &kC,      "VALOR « 5» no es un número" + kHowInC},
        Refused{"BlankAfter",            u"5 ",        &kC,      "VALOR «5 » no es un número" + kHowInC},
        Refused{"Blanks",                u"  ",        &kC,      "VALOR «  » no es un número" + kHowInC},
        Refused{"BlankWithin",           u"1 000",     &kC,      "VALOR «1 000» lleva separador de miles" + kHowInC},
        Refused{"ControlCharacter",      u"\x1b[2J",   &kC,      "VALOR «?[2J» no es un número" + kHowInC},
        // A comma is no decimal mark where the point is the locale's.
        Refused{"CommaInC",              u"2,5",       &kC,      "VALOR «2,5» no es un número: la coma no es separador decimal en esta configuración regional" + kHowInC},
        Refused{"GroupedInUs",           u"1,000",     &kUs,     "VALOR «1,000» lleva separador de miles" + kHowInC},
        Refused{"GroupedInC",            u"1,000.5",   &kC,      "VALOR «1,000.5» lleva más de un separador" + kHowInC},
        Refused{"GroupedInSpain",        u"1.000,5",   &kSpain,  "VALOR «1.000,5» lleva separador de miles" + kHowInSpain},
        Refused{"GroupedTheOtherWayInSpain", u"1,000.5", &kSpain, "VALOR «1,000.5» lleva separador de miles" + kHowInSpain},
        Refused{"TwoPoints",             u"1.000.000", &kC,      "VALOR «1.000.000» lleva más de un separador" + kHowInC},
        Refused{"TwoCommasInSpain",      u"2,5,0",     &kSpain,  "VALOR «2,5,0» lleva más de un separador" + kHowInSpain},
        Refused{"NarrowBlankInFrance",   u"1\u202F000,5", &kFrance, "VALOR «1\xE2\x80\xAF" "000,5» lleva separador de miles" + kHowInSpain},
        // Where the point groups digits, three digits after it may be a thousand or one.
        Refused{"ThousandOrOneInSpain",  u"1.000",     &kSpain,  "VALOR «1.000» puede leerse de dos maneras; escriba 1000 si son miles, o 1 si no lo son"},
        Refused{"ThousandsOrAFractionInSpain", u"-12.500", &kSpain, "VALOR «-12.500» puede leerse de dos maneras; escriba -12500 si son miles, o -12,5 si no lo son"}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

// A long argument is shortened in the message, never echoed whole.
TEST(NumberArgument, ALongArgumentIsShortened) {
  try {
    cli::readNumber("SMIN", std::u16string(100, u'x'), kC);
    ADD_FAILURE() << "read";
  } catch (const cli::Failure& failure) {
    EXPECT_TRUE(failure.message.starts_with("SMIN «" + std::string(40, 'x') + "…» no es un número"))
        << failure.message;
  }
}

}  // namespace
}  // namespace mudatron
