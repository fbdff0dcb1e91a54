/*
 * Pins down how text becomes a number, how a number becomes text, and which error number a failure
 * raises. Three readers are covered: a lenient one that stops at the first character it cannot
 * use, and a strict and a regional one that refuse malformed text but differ in range and
 * precision. Tables of named cases feed the parameterized tests, and one helper turns a thrown
 * error into a plain number that compares like other results. The regional reading is checked
 * through the other two, so a change in either of those also shows there.
 */
#include "fields/numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <ostream>
#include <stdexcept>
#include <string>

#include "fields/run_error.h"

namespace mudatron {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Runs the action and gives back the number of the RunError it throws, or 0 when it returns
// normally, which can mean "no error" because no case here uses 0 as an error number. Another
// exception type passes through and fails the test in GoogleTest.
template <typename Action>
int runErrorOf(Action action) {
  try {
    action();
  } catch (const RunError& error) {
    return error.number();
  }
  return 0;
}

// Spells out long runs so that a case shows its length; the tables use it to push a deciding digit
// more than a thousand places away.
std::u16string repeated(char16_t c, std::size_t count) { return std::u16string(count, c); }

const char* formatName(const Regional& regional) {
  return regional.decimal == u"," ? "comma" : "point";
}

// ---- Run-time errors of rule arithmetic ----

// The numbers are the runtime's, and each has the description the Spanish runtime gives it.
TEST(RunErrors, CarryTheirNumberAndTheRuntimeDescription) {
  struct Case {
    int number;
    // The number written out as a literal, so that renumbering a RunError constant fails here even
    // though code using the constant would still agree with itself.
    int runtimeNumber;
    const char* description;
  };
  const Case cases[] = {
      {RunError::kInvalidCall, 5, "Llamada a procedimiento o argumento no válidos"},
      {RunError::kOverflow, 6, "Desbordamiento"},
      {RunError::kDivisionByZero, 11, "División por cero"},
      {RunError::kTypeMismatch, 13, "No coinciden los tipos"},
      {RunError::kFileNotFound, 53, "No se ha encontrado el archivo"},
      {RunError::kPathNotFound, 76, "No se ha encontrado la ruta de acceso"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.runtimeNumber);
    EXPECT_EQ(c.number, c.runtimeNumber);
    const RunError error(c.number);
    EXPECT_EQ(error.number(), c.runtimeNumber);
    EXPECT_EQ(errorDescription(c.runtimeNumber), c.description);
    EXPECT_STREQ(error.what(), c.description);
  }
  // An unlisted number has an empty description, while what() falls back to a general message, so
  // the exception still carries text.
  EXPECT_EQ(errorDescription(999), "");
  EXPECT_STREQ(RunError(999).what(), "Error definido por la aplicación o el objeto");
}

TEST(RunErrors, CheckedPassesFiniteValuesAndRaisesSixOtherwise) {
  EXPECT_EQ(checked(-2.5), -2.5);
  EXPECT_EQ(checked(std::numeric_limits<double>::max()), std::numeric_limits<double>::max());
  EXPECT_EQ(runErrorOf([] { checked(kInfinity); }), RunError::kOverflow);
  EXPECT_EQ(runErrorOf([] { checked(-kInfinity); }), RunError::kOverflow);
  // NaN fails every ordered comparison, so a check written as value > max would let it through; it
  // must raise 6 like the infinities.
  EXPECT_EQ(runErrorOf([] { checked(kNaN); }), RunError::kOverflow);
}

// A zero divisor takes priority over the quotient: 0 / 0 would be NaN and 1 / 0 infinite, both a
// 6, yet each must raise 11, and -0.0 counts as zero too. With other divisors the result decides:
// 1e308 / 1e-10 would be 1e318, beyond the doubles, and the infinite and NaN operands listed here
// carry into the quotient.
TEST(RunErrors, DivideRaisesElevenForZeroAndSixOutsideTheRange) {
  EXPECT_EQ(divide(100, 16), 6.25);
  EXPECT_EQ(divide(-1, 4), -0.25);
  struct Case {
    double dividend;
    double divisor;
    int number;
  };
  const Case cases[] = {
      {1, 0, RunError::kDivisionByZero},    {0, 0, RunError::kDivisionByZero},
      {1, -0.0, RunError::kDivisionByZero}, {1e308, 1e-10, RunError::kOverflow},
      {kInfinity, 2, RunError::kOverflow},  {kNaN, 1, RunError::kOverflow},
      {1, kNaN, RunError::kOverflow},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dividend << " / " << c.divisor);
    EXPECT_EQ(runErrorOf([&] { divide(c.dividend, c.divisor); }), c.number);
  }
}

// ---- Leading-number reading ----

struct LeadingCase {
  const char* name;
  std::u16string text;
  double expected;
};

// GoogleTest finds this overload through the type's namespace and prints the case name instead of
// the raw contents; some texts here are over a thousand characters long.
void PrintTo(const LeadingCase& c, std::ostream* os) { *os << c.name; }

class LeadingNumber : public testing::TestWithParam<LeadingCase> {};

// Blanks are skipped even inside the number, so "1 2" is 12 and "1 e - 2" is 0.01, and reading
// ends where the text stops being a number: "1.2.3" gives 1.2 and "1e-" gives 1. Text with no
// number at its start is 0, not an error. Radix digits round like decimal ones: 2^117 + 2^64 is a
// tie and falls to 2^117, and one more unit rounds it up.
TEST_P(LeadingNumber, ReadsTheLongestNumberAtTheStart) {
  const double read = leadingNumber(GetParam().text);
  EXPECT_EQ(read, GetParam().expected);
  // Negative zero passes the equality above, so the sign is tested apart; "-0" and "-1e-400" must
  // both come out as plain 0.
  EXPECT_FALSE(std::signbit(read) && read == 0) << "zero reads without a sign";
}

// 2^53 + 1 lies halfway between two doubles: ties go to the even one, anything above goes up.
const std::u16string kHalfway = u"9007199254740993";

// clang-format off
const LeadingCase kLeadingCases[] = {
    {"Whole", u"12", 12},
    {"Fraction", u"1019.7162129", 1019.7162129},
    {"NegativeSmall", u"-0.00005", -0.00005},
    {"PlusSign", u"+7", 7},
    {"BlanksBetweenDigits", u"1 2", 12},
    {"BlanksAfterSign", u"- 5", -5},
    {"TabsAndLineBreaks", u"\t1\r\n2 . 5", 12.5},
    {"CommaEndsTheNumber", u"2,5", 2},
    {"CutDisplayWithComma", u"6,01012104", 6},
    {"SecondPointEndsTheNumber", u"1.2.3", 1.2},
    {"LettersEndTheNumber", u"12abc", 12},
    {"PointFirst", u".5", 0.5},
    {"PointLast", u"5.", 5},
    {"NegativePointFirst", u"-.5", -0.5},
    {"Exponent", u"1e3", 1000},
    {"CapitalExponent", u"1E3", 1000},
    {"NegativeExponent", u"25e-1", 2.5},
    {"PlusExponent", u"1e+2", 100},
    {"BlanksInExponent", u"1 e - 2", 0.01},
    {"ExponentWithoutDigits", u"1e", 1},
    {"ExponentSignWithoutDigits", u"1e-", 1},
    {"ExponentFollowedByLetter", u"1ex", 1},
    {"SecondExponentIgnored", u"1e3e4", 1000},
    {"Hexadecimal", u"&HFF", 255},
    {"HexadecimalLowerCase", u"&hff", 255},
    {"HexadecimalStopsAtNonDigit", u"&H1G", 1},
    {"HexadecimalIsUnsigned", u"&HFFFFFFFF", 4294967295.0},
    {"HexadecimalSixtyFourBits", u"&HFFFFFFFFFFFFFFFF", 18446744073709551616.0},
    {"HexadecimalTieToEven", u"&H200000000000010000000000000000", 0x1p117},
    {"HexadecimalAboveTieRoundsUp", u"&H200000000000010000000000000001", 0x1.0000000000001p117},
    {"Octal", u"&O17", 15},
    {"OctalLowerCase", u"&o777", 511},
    {"OctalStopsAtEight", u"&O178", 15},
    {"RadixWithoutDigits", u"&H", 0},
    {"AmpersandAlone", u"&", 0},
    {"OtherRadixLetter", u"&B101", 0},
    {"SignBeforeRadix", u"-&H10", 0},
    {"Empty", u"", 0},
    {"BlanksOnly", u"   ", 0},
    {"LoneMinus", u"-", 0},
    {"LonePoint", u".", 0},
    {"MinusPoint", u"-.", 0},
    {"Letters", u"abc", 0},
    {"TwoSigns", u"--5", 0},
    {"NegativeZero", u"-0", 0},
    {"Underflow", u"1e-400", 0},
    {"NegativeUnderflow", u"-1e-400", 0},
    {"Subnormal", u"1e-310", 1e-310},
    {"SmallestSubnormal", u"4.9406564584124654e-324", 4.9406564584124654e-324},
    {"LargestDouble", u"1.7976931348623157e308", std::numeric_limits<double>::max()},
    {"ZeroWithHugeExponent", u"0e99999999999999999999999999", 0},
    {"HugeNegativeExponent", u"1e-99999999999999999999999999", 0},
    {"ManyLeadingZeros", repeated(u'0', 2000) + u"42", 42},
    {"ManyFractionZeros", u"0." + repeated(u'0', 2000) + u"1e2005", 1e4},
    {"HalfwayTiesToEven", kHalfway, 9007199254740992.0},
    {"HalfwayLongTailTiesToEven", kHalfway + u"." + repeated(u'0', 1200), 9007199254740992.0},
    {"AboveHalfwayFarOutRoundsUp", kHalfway + u"." + repeated(u'0', 1200) + u"1", 9007199254740994.0},
    {"LongIntegerAboveHalfway", kHalfway + repeated(u'0', 1200) + u"1e-1201", 9007199254740994.0},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Examples, LeadingNumber, testing::ValuesIn(kLeadingCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct TextCase {
  const char* name;
  std::u16string text;
};

void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class LeadingNumberOverflow : public testing::TestWithParam<TextCase> {};

// The limit is where rounding leaves the doubles, whatever the notation: a 1 and 399 zeros is
// 1e399, and &H1 with 256 zeros is 16^256 = 2^1024, the first power of two past them. An exponent
// too long for an integer type must still end here and not wrap around.
TEST_P(LeadingNumberOverflow, RaisesSix) {
  EXPECT_EQ(runErrorOf([] { leadingNumber(GetParam().text); }), RunError::kOverflow);
}

// clang-format off
const TextCase kLeadingOverflows[] = {
    {"BeyondTheLargestDouble", u"1.7976931348623159e308"},
    {"ExponentFourHundred", u"1e400"},
    {"NegativeExponentFourHundred", u"-1e400"},
    {"FourHundredDigits", u"1" + repeated(u'0', 399)},
    {"HugeExponent", u"1e99999999999999999999999999"},
    {"HexadecimalBeyondTheDoubles", u"&H1" + repeated(u'0', 256)},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Examples, LeadingNumberOverflow, testing::ValuesIn(kLeadingOverflows),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Strict reading ----

struct StrictCase {
  const char* name;
  std::u16string text;
  // Decides what a comma or point means: "2.5" is 2.5 under the point format but 25 under the
  // comma format, where the point is grouping.
  Regional regional;
  std::u16string expected;  // the value's decimal text under ". , €"
};

void PrintTo(const StrictCase& c, std::ostream* os) { *os << c.name; }

class StrictReading : public testing::TestWithParam<StrictCase> {};

// The result is written in the point format whatever the input format, so both compare in one
// notation. Text also keeps digits that a double would lose, such as the 29 of
// 79228162514264337593543950335, which is 2^96 - 1.
TEST_P(StrictReading, AcceptsTheNumberExactly) {
  const StrictCase& c = GetParam();
  EXPECT_EQ(strictReading(c.text, c.regional).toText(Regional::point()), c.expected);
}

// Takes the decimal from the strict reading, writes it with a point and lets leadingNumber round
// it to a double. Comma-format "1.234,5" becomes "1234.5", and both sides give 1234.5. A case
// belongs in this table only if the strict reading loses nothing a double would notice; numbers it
// rounds have a suite of their own.
TEST_P(StrictReading, RegionalReadingGivesTheNearestDouble) {
  const StrictCase& c = GetParam();
  const std::u16string point = strictReading(c.text, c.regional).toText(Regional::point());
  EXPECT_EQ(regionalReading(c.text, c.regional), leadingNumber(point));
}

// Defined ahead of the tables that copy them, since these objects initialize in order of
// definition within the file.
const Regional kPoint = Regional::point();
const Regional kComma = Regional::comma();

// clang-format off
const StrictCase kAccepted[] = {
    {"Whole", u"12", kPoint, u"12"},
    {"BlanksAround", u"  12 \t", kPoint, u"12"},
    {"Fraction", u"1019.7162129", kPoint, u"1019.7162129"},
    {"LeadingMinus", u"-5", kPoint, u"-5"},
    {"TrailingMinus", u"5-", kPoint, u"-5"},
    {"LeadingPlus", u"+5", kPoint, u"5"},
    {"TrailingPlus", u"5+", kPoint, u"5"},
    {"BlankAfterSign", u"- 5", kPoint, u"-5"},
    {"BlankBeforeTrailingSign", u"5 -", kPoint, u"-5"},
    {"Parentheses", u"(5)", kPoint, u"-5"},
    {"ParenthesesWithBlanks", u" ( 5.5 ) ", kPoint, u"-5.5"},
    {"CurrencyBefore", u"€5", kPoint, u"5"},
    {"CurrencyAfter", u"5 €", kPoint, u"5"},
    {"CurrencyAfterWithoutBlank", u"5€", kPoint, u"5"},
    {"SignThenCurrency", u"-€5", kPoint, u"-5"},
    {"CurrencyThenSign", u"€-5", kPoint, u"-5"},
    {"CurrencyBlankSign", u"€ - 5", kPoint, u"-5"},
    {"TrailingSignAndCurrency", u"5- €", kPoint, u"-5"},
    {"CurrencyInsideParentheses", u"(€5)", kPoint, u"-5"},
    {"CurrencyOutsideParentheses", u"€(5)", kPoint, u"-5"},
    {"CurrencyAfterParentheses", u"(5) €", kPoint, u"-5"},
    {"Grouping", u"1,234", kPoint, u"1234"},
    {"GroupingAnywhere", u"1,2,3,4", kPoint, u"1234"},
    {"DoubleGrouping", u"1,,2", kPoint, u"12"},
    {"TrailingGrouping", u"2,", kPoint, u"2"},
    {"GroupingAndFraction", u"1,234.5", kPoint, u"1234.5"},
    {"PointLast", u"5.", kPoint, u"5"},
    {"PointFirst", u".5", kPoint, u"0.5"},
    {"NegativePointFirst", u"-.5", kPoint, u"-0.5"},
    {"Exponent", u"1e3", kPoint, u"1000"},
    {"CapitalExponent", u"1E3", kPoint, u"1000"},
    {"NegativeExponent", u"1e-5", kPoint, u"0.00001"},
    {"PlusExponent", u"1.5e+1", kPoint, u"15"},
    {"ExponentWithoutDigits", u"1e", kPoint, u"1"},
    {"ExponentMinusWithoutDigits", u"1e-", kPoint, u"1"},
    {"ExponentPlusWithoutDigits", u"1e+", kPoint, u"1"},
    {"ExponentAfterPoint", u"5.e2", kPoint, u"500"},
    {"ExponentAfterGrouping", u"2,e3", kPoint, u"2000"},
    {"ExponentThenTrailingSign", u"1e2-", kPoint, u"-100"},
    {"Hexadecimal", u"&HFF", kPoint, u"255"},
    {"HexadecimalLowerCaseBlanks", u" &hff ", kPoint, u"255"},
    {"HexadecimalUnsigned", u"&HFFFFFFFF", kPoint, u"4294967295"},
    {"HexadecimalLargest", u"&H" + repeated(u'F', 24), kPoint, u"79228162514264337593543950335"},
    {"HexadecimalLeadingZeros", u"&H" + repeated(u'0', 40) + u"1", kPoint, u"1"},
    {"Octal", u"&O17", kPoint, u"15"},
    {"OctalLargest", u"&O" + repeated(u'7', 32), kPoint, u"79228162514264337593543950335"},
    {"Zero", u"0", kPoint, u"0"},
    {"NegativeZero", u"-0", kPoint, u"0"},
    {"LeadingZeros", u"000012", kPoint, u"12"},
    // Twenty digits at and above 2^64: the coefficient needs more than 64 bits.
    {"TwoToTheSixtyFour", u"18446744073709551616", kPoint, u"18446744073709551616"},
    {"TwentyNines", u"99999999999999999999", kPoint, u"99999999999999999999"},
    {"TwentyDigitsWithAFraction", u"1844674407370955161.7", kPoint, u"1844674407370955161.7"},
    {"LargestCoefficient", u"79228162514264337593543950335", kPoint, u"79228162514264337593543950335"},
    {"LargestCoefficientNegative", u"-79228162514264337593543950335", kPoint, u"-79228162514264337593543950335"},
    {"LargestCoefficientGrouped", u"79,228,162,514,264,337,593,543,950,335", kPoint, u"79228162514264337593543950335"},
    {"ZeroWithHugeExponent", u"0e99999999999999999999999999", kPoint, u"0"},
    {"HugeNegativeExponent", u"1e-99999999999999999999999999", kPoint, u"0"},
    {"CommaDecimal", u"2,5", kComma, u"2.5"},
    {"CommaFormatReadsPointAsGrouping", u"2.5", kComma, u"25"},
    {"CommaFormatGroupingAndFraction", u"1.234,5", kComma, u"1234.5"},
    {"CommaFormatTrailingGrouping", u"2.", kComma, u"2"},
    {"CommaFormatSeparatorLast", u"5,", kComma, u"5"},
    {"CommaFormatSeparatorFirst", u",5", kComma, u"0.5"},
    {"CommaFormatCurrency", u"-1.000,50 €", kComma, u"-1000.5"},
    {"CommaFormatExponent", u"1,5e-3", kComma, u"0.0015"},
    {"CommaFormatDisplay", u"6,01012104383782", kComma, u"6.01012104383782"},
    {"SpaceGrouping", u"1 234,5", Regional{u",", u" ", u"€"}, u"1234.5"},
    {"WordCurrency", u"-5 kr", Regional{u",", u".", u"kr"}, u"-5"},
    {"WordCurrencyBefore", u"kr 1e2", Regional{u",", u".", u"kr"}, u"100"},
    {"CurrencyStartingWithE", u"5EUR", Regional{u".", u",", u"EUR"}, u"5"},
    {"NoCurrencySymbol", u"5", Regional{u".", u",", u""}, u"5"},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Accepted, StrictReading, testing::ValuesIn(kAccepted),
                         [](const auto& info) { return std::string(info.param.name); });

// Numbers beyond 28 decimal places: the strict reading rounds them, the regional one does not.
class StrictReadingRounds : public testing::TestWithParam<StrictCase> {};

// Half goes away from zero on both sides: 5e-29 becomes 1e-28 and its negative -1e-28, while
// 4.9e-29 becomes 0. Fewer places remain when the digits do not fit: 92345678901234567890123456789
// exceeds 2^96 - 1, so the last place is given up and the ending 6789 rounds to 679.
TEST_P(StrictReadingRounds, HalfAwayFromZeroToTwentyEightPlaces) {
  const StrictCase& c = GetParam();
  EXPECT_EQ(strictReading(c.text, c.regional).toText(Regional::point()), c.expected);
}

// clang-format off
const StrictCase kRounded[] = {
    {"HalfOfTheLastPlace", u"0.00000000000000000000000000005", kPoint, u"0.0000000000000000000000000001"},
    {"NegativeHalfOfTheLastPlace", u"(0,00000000000000000000000000005)", kComma, u"-0.0000000000000000000000000001"},
    {"BelowHalfOfTheLastPlace", u"4.9e-29", kPoint, u"0"},
    {"ManyFractionDigits", u"1.23456789012345678901234567891", kPoint, u"1.2345678901234567890123456789"},
    {"TwentyNineDigitsGiveUpAPlace", u"9.2345678901234567890123456789", kPoint, u"9.234567890123456789012345679"},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Examples, StrictReadingRounds, testing::ValuesIn(kRounded),
                         [](const auto& info) { return std::string(info.param.name); });

// Shared by the mismatch and overflow suites: neither has a value to expect, and the error number
// is fixed by the test that runs the table.
struct RegionalTextCase {
  const char* name;
  std::u16string text;
  Regional regional;
};

void PrintTo(const RegionalTextCase& c, std::ostream* os) { *os << c.name; }

class StrictReadingMismatch : public testing::TestWithParam<RegionalTextCase> {};

// The whole text must be a number, unlike in leadingNumber: "1 2" is 12 there and refused here.
// One sign is allowed, before or after, and parentheses count as one, so "-5-", "(-5)" and "(5)-"
// fail. Grouping needs a digit before it and cannot appear in the fraction, which refuses ",5" and
// "1.2,3" although "1,,2" passes.
TEST_P(StrictReadingMismatch, RaisesThirteen) {
  const RegionalTextCase& c = GetParam();
  EXPECT_EQ(runErrorOf([&] { strictReading(c.text, c.regional); }), RunError::kTypeMismatch);
}

// The same table goes to the regional reader, which keeps the two in step on what counts as well
// formed; they may differ in range and precision, not here.
TEST_P(StrictReadingMismatch, RegionalReadingRaisesThirteenToo) {
  const RegionalTextCase& c = GetParam();
  EXPECT_EQ(runErrorOf([&] { regionalReading(c.text, c.regional); }), RunError::kTypeMismatch);
}

// clang-format off
const RegionalTextCase kMismatches[] = {
    {"Empty", u"", kPoint},
    {"BlanksOnly", u"   ", kPoint},
    {"LoneMinus", u"-", kPoint},
    {"LonePlus", u"+", kPoint},
    {"LonePoint", u".", kPoint},
    {"MinusPoint", u"-.", kPoint},
    {"LoneGrouping", u",", kPoint},
    {"LoneCurrency", u"€", kPoint},
    {"EmptyParentheses", u"()", kPoint},
    {"Letters", u"abc", kPoint},
    {"TrailingLetter", u"12a", kPoint},
    {"LeadingLetter", u"a12", kPoint},
    {"BlankBetweenDigits", u"1 2", kPoint},
    {"TwoPoints", u"1.2.3", kPoint},
    {"TwoPointsTogether", u"1..2", kPoint},
    {"TwoLeadingSigns", u"--5", kPoint},
    {"SignsBothSides", u"-5-", kPoint},
    {"MixedSignsBothSides", u"+5-", kPoint},
    {"SignInsideParentheses", u"(-5)", kPoint},
    {"SignAfterParentheses", u"(5)-", kPoint},
    {"OpenParenthesisOnly", u"(5", kPoint},
    {"CloseParenthesisOnly", u"5)", kPoint},
    {"TwoCurrencies", u"€5€", kPoint},
    {"ForeignCurrency", u"$5", kPoint},
    {"GroupingFirst", u",5", kPoint},
    {"GroupingAfterSign", u"-,5", kPoint},
    {"GroupingInFraction", u"1.2,3", kPoint},
    {"SignInTheMiddle", u"1-2", kPoint},
    {"TwoExponents", u"1e3e", kPoint},
    {"DoubleExponentLetter", u"1ee3", kPoint},
    {"FractionalExponent", u"1e3.5", kPoint},
    {"ExponentAlone", u"e5", kPoint},
    {"PointThenExponent", u".e5", kPoint},
    {"BlankBeforeExponent", u"1 e3", kPoint},
    {"RadixWithoutDigits", u"&H", kPoint},
    {"RadixBadDigit", u"&HG", kPoint},
    {"RadixTrailingGarbage", u"&H1G", kPoint},
    {"RadixBlankInside", u"&H1 2", kPoint},
    {"RadixWithSign", u"-&H1", kPoint},
    {"RadixWithFraction", u"&H1.5", kPoint},
    {"OctalBadDigit", u"&O8", kPoint},
    {"AmpersandAlone", u"&", kPoint},
    {"CommaFormatPointFirst", u".5", kComma},
    {"CommaFormatTwoCommas", u"1,2,3", kComma},
    {"CommaFormatGroupingInFraction", u"1,2.3", kComma},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Examples, StrictReadingMismatch, testing::ValuesIn(kMismatches),
                         [](const auto& info) { return std::string(info.param.name); });

// Well-formed numbers from 2^96 up; the regional reading takes them as doubles.
class StrictReadingOverflow : public testing::TestWithParam<RegionalTextCase> {};

// The limit applies after rounding: 79228162514264337593543950335.5 is below 2^96 but rounds up to
// it and so raises 6. The radix forms meet the same limit, as 16^24 and 8^32 both equal 2^96.
// Malformed text gives 13 instead, so a caller can tell the two apart.
TEST_P(StrictReadingOverflow, RaisesSix) {
  const RegionalTextCase& c = GetParam();
  EXPECT_EQ(runErrorOf([&] { strictReading(c.text, c.regional); }), RunError::kOverflow);
}

// clang-format off
const RegionalTextCase kStrictOverflows[] = {
    {"TwoToTheNinetySix", u"79228162514264337593543950336", kPoint},
    {"MinusTwoToTheNinetySix", u"-79228162514264337593543950336", kPoint},
    {"TenToTheTwentyNine", u"1e29", kPoint},
    {"RoundsUpToTwoToTheNinetySix", u"79228162514264337593543950335.5", kPoint},
    {"CommaFormatTenToTheTwentyNine", u"1e29", kComma},
    {"GroupedTwoToTheNinetySix", u"79.228.162.514.264.337.593.543.950.336", kComma},
    {"HugeExponent", u"1e99999999999999999999999999", kPoint},
    {"HexadecimalTwoToTheNinetySix", u"&H1" + repeated(u'0', 24), kPoint},
    {"OctalTwoToTheNinetySix", u"&O1" + repeated(u'0', 32), kPoint},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Examples, StrictReadingOverflow, testing::ValuesIn(kStrictOverflows),
                         [](const auto& info) { return std::string(info.param.name); });

// This works because the strict reading accepts unfinished endings: "-1," has a trailing grouping
// separator, "-1,234." a trailing point and "-1,234.5e-" an exponent sign with no digits yet.
// Tightening one of these endings would make the matching prefix fail here.
TEST(StrictReading, TypingKeyByKeyNeverRejectsAPrefixOfANumber) {
  // The input repair takes back a key whose text the strict reading rejects, so every prefix
  // of these entries must stand (except a lone sign, which the repair keeps by itself).
  struct Case {
    std::u16string text;
    Regional regional;
  };
  const Case cases[] = {
      {u"-1,234.5e-12", kPoint},
      {u"-1.234,5e+12", kComma},
      {u"2,5", kPoint},
      {u"€-3.25", kPoint},
  };
  for (const Case& c : cases) {
    // Starts at length 1, because the empty text is a mismatch, and includes the full length so
    // that the finished entry is tested too.
    for (std::size_t length = 1; length <= c.text.size(); ++length) {
      const std::u16string prefix = c.text.substr(0, length);
      // These prefixes hold no digit, and the strict reading refuses text without one, as the
      // LoneMinus and LoneCurrency cases show.
      if (prefix == u"-" || prefix == u"€" || prefix == u"€-") continue;
      SCOPED_TRACE(testing::Message() << formatName(c.regional) << " prefix " << length);
      EXPECT_EQ(runErrorOf([&] { strictReading(prefix, c.regional); }), 0);
    }
  }
}

// ---- Regional reading where it differs from the strict one ----

TEST(RegionalReading, CoversTheWholeDoubleRange) {
  EXPECT_EQ(regionalReading(u"1e300", kPoint), 1e300);
  EXPECT_EQ(regionalReading(u"-1,5e300", kComma), -1.5e300);
  // Too small for a double is not an error: it becomes 0, whereas too large raises 6.
  EXPECT_EQ(regionalReading(u"1e-400", kPoint), 0);
  // The same text is an overflow for the strict reading. It is a power of two, so a double holds
  // it exactly.
  EXPECT_EQ(regionalReading(u"79228162514264337593543950336", kPoint), 0x1p96);
  EXPECT_EQ(regionalReading(u"&H1" + repeated(u'0', 30), kPoint), 0x1p120);
  EXPECT_EQ(regionalReading(u"0.1", kPoint), 0.1);
  // The point is the grouping separator here, so it is dropped and the digits 05 give 5.
  EXPECT_EQ(regionalReading(u"0.5", kComma), 5);
  EXPECT_EQ(runErrorOf([] { regionalReading(u"1e400", kPoint); }), RunError::kOverflow);
  EXPECT_EQ(runErrorOf([] { regionalReading(u"-1e400", kComma); }), RunError::kOverflow);
  EXPECT_EQ(runErrorOf([] { regionalReading(u"&H1" + repeated(u'0', 256), kPoint); }),
            RunError::kOverflow);
}

// ---- Displays ----

struct DisplayCase {
  const char* name;
  double value;
  // Written out for both formats instead of deriving one from the other, so that a wrong separator
  // shows. Displays add no grouping: 1000 stays "1000".
  std::u16string point;  // under ". , €"
  std::u16string comma;  // under ", . €"
};

void PrintTo(const DisplayCase& c, std::ostream* os) { *os << c.name; }

class DecimalDisplay : public testing::TestWithParam<DisplayCase> {};

TEST_P(DecimalDisplay, WritesFifteenDigitsPositionally) {
  const DisplayCase& c = GetParam();
  EXPECT_EQ(decimalDisplay(c.value, kPoint), c.point);
  EXPECT_EQ(decimalDisplay(c.value, kComma), c.comma);
}

// clang-format off
const DisplayCase kDecimalDisplays[] = {
    {"Zero", 0, u"0", u"0"},
    {"Whole", 1000, u"1000", u"1000"},
    {"LargeWithoutExponent", 1.2345678901234568e16, u"12345678901234600", u"12345678901234600"},
    {"SmallWithoutExponent", 1e-05, u"0.00001", u"0,00001"},
    {"OneThird", 1.0 / 3, u"0.333333333333333", u"0,333333333333333"},
    {"PointOnePlusPointTwo", 0.1 + 0.2, u"0.3", u"0,3"},
    {"FiveEuros", 5 * 166.386, u"831.93", u"831,93"},
    {"TwoAndAHalfEuros", 2.5 * 166.386, u"415.965", u"415,965"},
    {"ProductJustBelowTheDigits", 6.01 * 166.386, u"999.97986", u"999,97986"},
    {"ThousandPesetas", 1000 / 166.386, u"6.01012104383782", u"6,01012104383782"},
    {"TenBillionPesetas", 1e10 / 166.386, u"60101210.4383782", u"60101210,4383782"},
    {"AboveTheLimitInPesetas", 60101211 * 166.386, u"10000000093.446", u"10000000093,446"},
    {"GramsPerSquareCentimetre", 1000 / 0.980665, u"1019.71621297793", u"1019,71621297793"},
    {"NegativeEuros", -9999999999999 / 166.386, u"-60101210438.3722", u"-60101210438,3722"},
    {"CelsiusFromFahrenheit", (-460 - 32) * 5 / 9.0, u"-273.333333333333", u"-273,333333333333"},
    {"HalfOfTheLastPlace", 5e-29, u"0.0000000000000000000000000001", u"0,0000000000000000000000000001"},
    {"BelowHalfOfTheLastPlace", 4.9e-29, u"0", u"0"},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Examples, DecimalDisplay, testing::ValuesIn(kDecimalDisplays),
                         [](const auto& info) { return std::string(info.param.name); });

class PlainDisplay : public testing::TestWithParam<DisplayCase> {};

// The exponent that picks the notation is taken after rounding to fifteen digits:
// 999999999999999.9 becomes 1E+15, and the double just below 0.0001 becomes 0.0001, which stays
// positional. Exponents from -4 to 14 are written in full, others with E, a sign and at least two
// digits, as in 1.5E-05 and 1E+100. Negative zero shows no sign.
TEST_P(PlainDisplay, WritesFifteenDigitsWithExponentAtTheExtremes) {
  const DisplayCase& c = GetParam();
  EXPECT_EQ(plainDisplay(c.value, kPoint), c.point);
  EXPECT_EQ(plainDisplay(c.value, kComma), c.comma);
}

// clang-format off
const DisplayCase kPlainDisplays[] = {
    {"Zero", 0, u"0", u"0"},
    {"NegativeZero", -0.0, u"0", u"0"},
    {"Whole", 50, u"50", u"50"},
    {"Fraction", 9.328, u"9.328", u"9,328"},
    {"Negative", -2.5, u"-2.5", u"-2,5"},
    {"ScalingResult", (4.1 - 4) * ((100.0 - 0) / (20.0 - 4)) + 0, u"0.624999999999998", u"0,624999999999998"},
    {"FifteenDigitsPositional", 123456789012345, u"123456789012345", u"123456789012345"},
    {"ExponentFourteen", 1e14, u"100000000000000", u"100000000000000"},
    {"ExponentFifteen", 1e15, u"1E+15", u"1E+15"},
    {"RoundsUpToExponentFifteen", 999999999999999.9, u"1E+15", u"1E+15"},
    {"TwentyMilliampsRange", 1.6e19, u"1.6E+19", u"1,6E+19"},
    {"ThreeDigitExponent", 1e100, u"1E+100", u"1E+100"},
    {"LargestDouble", std::numeric_limits<double>::max(), u"1.79769313486232E+308", u"1,79769313486232E+308"},
    {"ExponentMinusFour", 0.0001, u"0.0001", u"0,0001"},
    {"ExponentMinusFourDigits", -0.00012345, u"-0.00012345", u"-0,00012345"},
    {"RoundsUpToExponentMinusFour", std::nextafter(0.0001, 0.0), u"0.0001", u"0,0001"},
    {"ExponentMinusFive", 1.5e-5, u"1.5E-05", u"1,5E-05"},
    {"NegativeSmall", -1e-100, u"-1E-100", u"-1E-100"},
    {"SmallestSubnormal", 4.9406564584124654e-324, u"4.94065645841247E-324", u"4,94065645841247E-324"},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Examples, PlainDisplay, testing::ValuesIn(kPlainDisplays),
                         [](const auto& info) { return std::string(info.param.name); });

struct PatternCase {
  const char* name;
  double value;
  // Written with a point under both formats; the output takes the separator of its format. A 0 is
  // a digit that must appear, a # one that appears if it is needed.
  std::u16string pattern;
  std::u16string point;
  std::u16string comma;
};

void PrintTo(const PatternCase& c, std::ostream* os) { *os << c.name; }

class PatternDisplay : public testing::TestWithParam<PatternCase> {};

TEST_P(PatternDisplay, FillsTheDigitPattern) {
  const PatternCase& c = GetParam();
  EXPECT_EQ(patternDisplay(c.value, c.pattern, kPoint), c.point);
  EXPECT_EQ(patternDisplay(c.value, c.pattern, kComma), c.comma);
}

// clang-format off
const PatternCase kPatternDisplays[] = {
    {"ZeroKeepsTheSeparator", 0, u"0.########", u"0.", u"0,"},
    {"Atmosphere", 0.986923, u"0.########", u"0.986923", u"0,986923"},
    {"CutToEightPlaces", 1.23456789012, u"0.########", u"1.23456789", u"1,23456789"},
    {"Negative", -2.5, u"0.########", u"-2.5", u"-2,5"},
    {"WholeRoundsHalfAway", 1234.5, u"0", u"1235", u"1235"},
    {"NegativeWholeRoundsHalfAway", -1234.5, u"0", u"-1235", u"-1235"},
    {"CompulsoryDigits", 1.5, u"00.00", u"01.50", u"01,50"},
    {"CarryIntoNewDigit", 99.5, u"0", u"100", u"100"},
    {"CarryThroughTheSeparator", 0.999999999, u"0.########", u"1.", u"1,"},
    {"NegativeRoundingToZeroHasNoSign", -0.000000001, u"0.########", u"0.", u"0,"},
    {"FifteenDigitsFirst", 2.675, u"0.00", u"2.68", u"2,68"},
    {"OptionalIntegerDigit", 0.5, u"#.##", u".5", u",5"},
    {"OptionalDigitsOnly", 0, u"#", u"", u""},
    {"LargeValue", 1e20, u"0.##", u"100000000000000000000.", u"100000000000000000000,"},
    {"NoSeparatorInPattern", 12.25, u"#0", u"12", u"12"},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Examples, PatternDisplay, testing::ValuesIn(kPatternDisplays),
                         [](const auto& info) { return std::string(info.param.name); });

// A second point is refused as well as a comma, so the pattern's separator is a single point even
// though the output may use a comma. The failure is std::invalid_argument, not one of the numbered
// run-time errors.
TEST(PatternDisplay, RefusesOtherPatternCharacters) {
  EXPECT_THROW(patternDisplay(1, u"0,0", kPoint), std::invalid_argument);
  EXPECT_THROW(patternDisplay(1, u"0.0.0", kPoint), std::invalid_argument);
}

struct NonFiniteCase {
  const char* name;
  double value;
};

void PrintTo(const NonFiniteCase& c, std::ostream* os) { *os << c.name; }

class DisplaysOfNonFinite : public testing::TestWithParam<NonFiniteCase> {};

// Infinities and NaN have no digits to write, so all three displays must raise an error and return
// no text. The pattern in the third check is a valid one, so its error comes from the value alone.
TEST_P(DisplaysOfNonFinite, RaiseSix) {
  const double value = GetParam().value;
  EXPECT_EQ(runErrorOf([&] { decimalDisplay(value, kPoint); }), RunError::kOverflow);
  EXPECT_EQ(runErrorOf([&] { plainDisplay(value, kPoint); }), RunError::kOverflow);
  EXPECT_EQ(runErrorOf([&] { patternDisplay(value, u"0.########", kPoint); }), RunError::kOverflow);
}

// clang-format off
const NonFiniteCase kNonFinite[] = {
    {"Infinity", kInfinity},
    {"NegativeInfinity", -kInfinity},
    {"NaN", kNaN},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Examples, DisplaysOfNonFinite, testing::ValuesIn(kNonFinite),
                         [](const auto& info) { return std::string(info.param.name); });

// 2^96 is about 7.92e28, so 1e29 is past the limit in either sign and 7.9e28 is just inside. The
// limit is decimalDisplay's own: plainDisplay writes 1e100 as 1E+100.
TEST(DecimalDisplay, RaisesSixFromTwoToTheNinetySixUp) {
  EXPECT_EQ(runErrorOf([] { decimalDisplay(1e29, kPoint); }), RunError::kOverflow);
  EXPECT_EQ(runErrorOf([] { decimalDisplay(-1e29, kComma); }), RunError::kOverflow);
  EXPECT_EQ(decimalDisplay(7.9e28, kPoint), u"79000000000000000000000000000");
}

}  // namespace
}  // namespace mudatron
