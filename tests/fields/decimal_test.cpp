#include "fields/decimal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <compare>
#include <limits>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "fields/run_error.h"

namespace mudatron {
namespace {

// The largest coefficient, 2^96 - 1 = 79228162514264337593543950335.
constexpr std::uint32_t kMaxHigh = 0xFFFFFFFFu;
constexpr std::uint64_t kMaxLow = 0xFFFFFFFFFFFFFFFFu;

// Runs `action` and returns the number of the RunError it raised, or 0.
template <typename Action>
int runErrorOf(Action action) {
  try {
    action();
  } catch (const RunError& error) {
    return error.number();
  }
  return 0;
}

// ---- The decimal conversion of a double, seen through its text ----

struct ConversionCase {
  const char* name;
  double value;
  std::u16string point;  // the text under ". , €"
};

void PrintTo(const ConversionCase& c, std::ostream* os) { *os << c.name; }

class DecimalFromDouble : public testing::TestWithParam<ConversionCase> {};

TEST_P(DecimalFromDouble, RoundsToFifteenDigitsAndWritesPositionally) {
  const ConversionCase& c = GetParam();
  EXPECT_EQ(Decimal::fromDouble(c.value).toText(Regional::point()), c.point);
}

// clang-format off
const ConversionCase kConversions[] = {
    {"Zero", 0.0, u"0"},
    {"NegativeZero", -0.0, u"0"},
    {"Whole", 831.93, u"831.93"},
    {"LargeWithoutExponent", 1.2345678901234568e16, u"12345678901234600"},
    {"SmallWithoutExponent", 1e-05, u"0.00001"},
    {"OneThird", 1.0 / 3, u"0.333333333333333"},
    {"PointOnePlusPointTwo", 0.1 + 0.2, u"0.3"},
    {"FiveEuros", 5 * 166.386, u"831.93"},
    {"ProductJustBelowTheDigits", 6.01 * 166.386, u"999.97986"},
    {"ThousandPesetas", 1000 / 166.386, u"6.01012104383782"},
    {"TenBillionPesetas", 1e10 / 166.386, u"60101210.4383782"},
    {"AboveTheLimitInPesetas", 60101211 * 166.386, u"10000000093.446"},
    {"GramsPerSquareCentimetre", 1000 / 0.980665, u"1019.71621297793"},
    {"NegativeEuros", -9999999999999 / 166.386, u"-60101210438.3722"},
    {"RoundingCarriesIntoNewDigit", 999999999999999.9, u"1000000000000000"},
    {"TwentyEightPlacesKept", 1.23456789012345e-20, u"0.0000000000000000000123456789"},
    {"TwentyEightPlacesCarry", 1.99999999999999e-20, u"0.00000000000000000002"},
    {"HalfOfLastPlaceRoundsAway", 5e-29, u"0.0000000000000000000000000001"},
    {"NegativeHalfOfLastPlace", -5e-29, u"-0.0000000000000000000000000001"},
    {"BelowHalfOfLastPlace", 4.9e-29, u"0"},
    {"Subnormal", 4.9406564584124654e-324, u"0"},
    {"TenToTheTwentyEight", 1e28, u"10000000000000000000000000000"},
    {"TwoToTheNinetySixRoundsBelowIt", 0x1p96, u"79228162514264300000000000000"},
    {"LargestDoubleBelowTwoToTheNinetySix", 0x1.fffffffffffffp95, u"79228162514264300000000000000"},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Examples, DecimalFromDouble, testing::ValuesIn(kConversions),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DecimalFromDouble, WritesTheRegionalSeparator) {
  EXPECT_EQ(Decimal::fromDouble(1000 / 166.386).toText(Regional::comma()), u"6,01012104383782");
  EXPECT_EQ(Decimal::fromDouble(-9999999999999 / 166.386).toText(Regional::comma()),
            u"-60101210438,3722");
  EXPECT_EQ(Decimal::fromDouble(12345.0).toText(Regional::comma()), u"12345");
  const Regional wide{u"<dec>", u"", u""};
  EXPECT_EQ(Decimal::fromDouble(-0.25).toText(wide), u"-0<dec>25");
}

struct OverflowCase {
  const char* name;
  double value;
};

void PrintTo(const OverflowCase& c, std::ostream* os) { *os << c.name; }

class DecimalFromDoubleOverflow : public testing::TestWithParam<OverflowCase> {};

TEST_P(DecimalFromDoubleOverflow, RaisesSix) {
  EXPECT_EQ(runErrorOf([] { Decimal::fromDouble(GetParam().value); }), RunError::kOverflow);
}

// clang-format off
const OverflowCase kConversionOverflows[] = {
    {"Infinity", std::numeric_limits<double>::infinity()},
    {"NegativeInfinity", -std::numeric_limits<double>::infinity()},
    {"NaN", std::numeric_limits<double>::quiet_NaN()},
    {"TenToTheTwentyNine", 1e29},
    {"MinusTenToTheTwentyNine", -1e29},
    // 79228162514264355185729994752 rounds up to 79228162514264400000000000000.
    {"FirstDoubleAboveTwoToTheNinetySix", 0x1.0000000000001p96},
    {"LargestDouble", std::numeric_limits<double>::max()},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Examples, DecimalFromDoubleOverflow,
                         testing::ValuesIn(kConversionOverflows),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Building from digits ----

struct DigitsCase {
  const char* name;
  bool negative;
  std::string_view digits;
  long long exponent;
  std::u16string point;  // expected text, empty when RunError 6 is expected
};

void PrintTo(const DigitsCase& c, std::ostream* os) { *os << c.name; }

class DecimalFromDigits : public testing::TestWithParam<DigitsCase> {};

TEST_P(DecimalFromDigits, RoundsHalfAwayFromZeroToFit) {
  const DigitsCase& c = GetParam();
  if (c.point.empty()) {
    EXPECT_EQ(runErrorOf([&] { Decimal::fromDigits(c.negative, c.digits, c.exponent); }),
              RunError::kOverflow);
  } else {
    EXPECT_EQ(Decimal::fromDigits(c.negative, c.digits, c.exponent).toText(Regional::point()),
              c.point);
  }
}

constexpr long long kHugeExponent = std::numeric_limits<long long>::max();
constexpr long long kTinyExponent = std::numeric_limits<long long>::min();

// clang-format off
const DigitsCase kDigitCases[] = {
    {"Whole", false, "12", 0, u"12"},
    {"ScaledDown", false, "123", -2, u"1.23"},
    {"ScaledUp", false, "123", 2, u"12300"},
    {"LeadingAndTrailingZeros", true, "000120000", -4, u"-12"},
    {"AllZeros", false, "0000", 5, u"0"},
    {"NegativeZero", true, "0", 0, u"0"},
    {"LargestCoefficient", false, "79228162514264337593543950335", 0, u"79228162514264337593543950335"},
    {"LargestCoefficientNegative", true, "79228162514264337593543950335", 0, u"-79228162514264337593543950335"},
    {"TwoToTheNinetySix", false, "79228162514264337593543950336", 0, u""},
    {"TenToTheTwentyEight", false, "1", 28, u"10000000000000000000000000000"},
    {"TenToTheTwentyNine", false, "1", 29, u""},
    {"LargestCoefficientAtFullScale", false, "79228162514264337593543950335", -28, u"7.9228162514264337593543950335"},
    {"HalfAtTwentyEightPlacesRoundsAway", false, "5", -29, u"0.0000000000000000000000000001"},
    {"NegativeHalfRoundsAway", true, "5", -29, u"-0.0000000000000000000000000001"},
    {"BelowHalfAtTwentyEightPlaces", false, "49", -30, u"0"},
    {"OneAndAHalfRoundsUpNotToEven", false, "25", -29, u"0.0000000000000000000000000003"},
    {"FarBelowTheLastPlace", false, "9", -40, u"0"},
    {"TwentyNineDigitsFitAtFullScale", false, "12345678901234567890123456789", -28, u"1.2345678901234567890123456789"},
    {"TwentyNineDigitsGiveUpAPlace", false, "92345678901234567890123456789", -28, u"9.234567890123456789012345679"},
    {"ThirtyDigitsRoundToTwentyEightPlaces", false, "123456789012345678901234567891", -29, u"1.2345678901234567890123456789"},
    {"HalfAboveLargestCoefficient", false, "792281625142643375935439503355", -1, u""},
    {"JustBelowHalfAboveLargest", false, "792281625142643375935439503354", -1, u"79228162514264337593543950335"},
    {"FractionOfLargestCoefficient", false, "79228162514264337593543950335", -1, u"7922816251426433759354395033.5"},
    {"HugeExponentZero", false, "0", kHugeExponent, u"0"},
    {"HugeExponent", false, "1", kHugeExponent, u""},
    {"TinyExponent", true, "1", kTinyExponent, u"0"},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Examples, DecimalFromDigits, testing::ValuesIn(kDigitCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Parts, signs and exact comparison ----

TEST(DecimalParts, TextDropsTrailingZerosOfTheScale) {
  EXPECT_EQ(Decimal::fromParts(false, 150, 2).toText(Regional::point()), u"1.5");
  EXPECT_EQ(Decimal::fromParts(false, 100, 2).toText(Regional::point()), u"1");
  EXPECT_EQ(Decimal::fromParts(true, 5, 28).toText(Regional::point()),
            u"-0.0000000000000000000000000005");
  EXPECT_EQ(Decimal::fromParts(false, 0, 7).toText(Regional::point()), u"0");
  EXPECT_EQ(Decimal::fromParts(false, kMaxHigh, kMaxLow, 0).toText(Regional::point()),
            u"79228162514264337593543950335");
  EXPECT_EQ(Decimal::fromParts(true, 1, 0, 10).toText(Regional::comma()),
            u"-1844674407,3709551616");
  EXPECT_EQ(
      Decimal::fromParts(false, 0x204FCE5Eu, 0x3E25026110000000u, 28).toText(Regional::point()),
      u"1");
}

TEST(DecimalParts, ScaleOutsideTheRangeIsRefused) {
  EXPECT_THROW(Decimal::fromParts(false, 1, -1), std::out_of_range);
  EXPECT_THROW(Decimal::fromParts(false, 1, 29), std::out_of_range);
}

TEST(DecimalParts, SignAndAbsoluteValue) {
  const Decimal negative = Decimal::fromParts(true, 25, 1);
  EXPECT_TRUE(negative.isNegative());
  EXPECT_FALSE(negative.isZero());
  EXPECT_EQ(negative.abs(), Decimal::fromParts(false, 25, 1));
  EXPECT_FALSE(negative.abs().isNegative());
  EXPECT_EQ(negative.scale(), 1);

  const Decimal negativeZero = Decimal::fromParts(true, 0, 3);
  EXPECT_TRUE(negativeZero.isZero());
  EXPECT_FALSE(negativeZero.isNegative());
  EXPECT_TRUE(Decimal().isZero());
}

struct OrderCase {
  const char* name;
  Decimal left;
  Decimal right;
  std::strong_ordering expected;
};

void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }

class DecimalOrder : public testing::TestWithParam<OrderCase> {};

TEST_P(DecimalOrder, ComparesExactlyAcrossScales) {
  const OrderCase& c = GetParam();
  EXPECT_TRUE((c.left <=> c.right) == c.expected);
  EXPECT_TRUE((c.right <=> c.left) == (0 <=> c.expected));
  EXPECT_EQ(c.left == c.right, c.expected == std::strong_ordering::equal);
}

const Decimal kLargest = Decimal::fromParts(false, kMaxHigh, kMaxLow, 0);
const Decimal kLargestAtFullScale = Decimal::fromParts(false, kMaxHigh, kMaxLow, 28);

// clang-format off
const OrderCase kOrders[] = {
    {"SameValueOtherScale", Decimal::fromParts(false, 15, 1), Decimal::fromParts(false, 1500, 3), std::strong_ordering::equal},
    {"NegativeZeroEqualsZero", Decimal::fromParts(true, 0, 5), Decimal(), std::strong_ordering::equal},
    {"SmallerScaleLarger", Decimal::fromParts(false, 2, 0), Decimal::fromParts(false, 19, 1), std::strong_ordering::greater},
    {"NegativeBelowPositive", Decimal::fromParts(true, 1, 28), Decimal::fromParts(false, 1, 28), std::strong_ordering::less},
    {"NegativeBelowZero", Decimal::fromParts(true, 1, 28), Decimal(), std::strong_ordering::less},
    {"LargerMagnitudeNegativeIsLess", Decimal::fromParts(true, 2, 0), Decimal::fromParts(true, 15, 1), std::strong_ordering::less},
    {"HighLimbDecides", Decimal::fromParts(false, 1, 0, 0), Decimal::fromParts(false, kMaxLow, 0), std::strong_ordering::greater},
    {"LargestAgainstItsFractionalForm", kLargest, kLargestAtFullScale, std::strong_ordering::greater},
    {"FullScaleAgainstWholeEight", kLargestAtFullScale, Decimal::fromParts(false, 8, 0), std::strong_ordering::less},
    {"FullScaleAgainstWholeSeven", kLargestAtFullScale, Decimal::fromParts(false, 7, 0), std::strong_ordering::greater},
    {"LastDigitAtFullScale", kLargestAtFullScale, Decimal::fromParts(false, kMaxHigh, kMaxLow - 1, 28), std::strong_ordering::greater},
    {"ScaledUpLowDigitDiffers", Decimal::fromParts(false, 79228162514264337u, 0), Decimal::fromParts(false, kMaxHigh, kMaxLow, 12), std::strong_ordering::less},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Examples, DecimalOrder, testing::ValuesIn(kOrders),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Back to double ----

struct ToDoubleCase {
  const char* name;
  Decimal value;
  double expected;
};

void PrintTo(const ToDoubleCase& c, std::ostream* os) { *os << c.name; }

class DecimalToDouble : public testing::TestWithParam<ToDoubleCase> {};

TEST_P(DecimalToDouble, IsTheNearestDouble) {
  EXPECT_EQ(GetParam().value.toDouble(), GetParam().expected);
}

// clang-format off
const ToDoubleCase kToDoubles[] = {
    {"Zero", Decimal(), 0.0},
    {"OneTenth", Decimal::fromParts(false, 1, 1), 0.1},
    {"NegativeFraction", Decimal::fromParts(true, 1019716212979, 9), -1019.716212979},
    {"SmallestStep", Decimal::fromParts(false, 1, 28), 1e-28},
    {"SeventeenDigitsAtFullScale", Decimal::fromParts(false, 12345678901234567u, 28), 1.2345678901234567e-12},
    {"LargestCoefficient", kLargest, 79228162514264337593543950335.0},
    {"LargestCoefficientAtFullScale", kLargestAtFullScale, 7.9228162514264337593543950335},
    {"AboveTwoToTheFiftyThree", Decimal::fromParts(false, 9007199254740993u, 0), 9007199254740992.0},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Examples, DecimalToDouble, testing::ValuesIn(kToDoubles),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Fifteen significant digits ----

TEST(FifteenDigits, RoundsFromTheExactBinaryValue) {
  struct Case {
    double value;
    std::string_view digits;
    int exponent;
    bool negative;
  };
  const Case cases[] = {
      {999999999999999.9, "100000000000000", 15, false},
      {-6.01 * 166.386, "999979860000000", 2, true},
      // 2.675 is 2.67499999999999982236431605997495353221893310546875.
      {2.675, "267500000000000", 0, false},
      {1e-300, "100000000000000", -300, false},
      {-0.0, "000000000000000", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    const FifteenDigits rounded = toFifteenDigits(c.value);
    EXPECT_EQ(std::string_view(rounded.digits, 15), c.digits);
    EXPECT_EQ(rounded.exponent, c.exponent);
    EXPECT_EQ(rounded.negative, c.negative);
  }
  EXPECT_EQ(runErrorOf([] { toFifteenDigits(std::numeric_limits<double>::infinity()); }),
            RunError::kOverflow);
}

}  // namespace
}  // namespace mudatron
