// The two conversions between doubles and decimal digits, at the edges that only exact
// arithmetic gets right. With libstdc++ they run through <charconv>; with libc++ and emscripten
// (and with MUDATRON_C_LIBRARY_NUMBERS) through the C library, held to the same cases.
#include "fields/double_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <string_view>

#include "fields/run_error.h"

namespace mudatron {
namespace {

// 2^-1074, about 4.94e-324. A value just above half of it must round up to it, while exactly half
// ties to zero, whose significand is even.
constexpr double kSmallestSubnormal = std::numeric_limits<double>::denorm_min();

// The decimal digits of 5^power, so that they times 10^-power are 2^-power exactly.
std::string powerOfFive(int power) {
  std::string digits = "1";  // least significant first while multiplying
  for (int i = 0; i < power; ++i) {
    // A digit times five plus the carry is at most 9 * 5 + 4 = 49, so the carry stays a single
    // digit. From 25, held as "52", a pass writes 5 carry 2, then 2 carry 1, and the appended 1
    // makes "521", read backwards as 125.
    int carry = 0;
    for (char& digit : digits) {
      const int product = (digit - '0') * 5 + carry;
      digit = static_cast<char>('0' + product % 10);
      carry = product / 10;
    }
    if (carry != 0) digits += static_cast<char>('0' + carry);
  }
  return std::string(digits.rbegin(), digits.rend());
}

struct NearestCase {
  const char* name;
  std::string digits;
  // Power of ten applied to the digits read as a whole number, so "0012" with -1 is 1.2. The wide
  // type lets a case pass the lowest long long.
  long long exponent;
  double expected;
};

// Lets GoogleTest print a failing case by its name; some digit strings run past a thousand
// characters.
std::ostream& operator<<(std::ostream& out, const NearestCase& c) { return out << c.name; }

class NearestDouble : public testing::TestWithParam<NearestCase> {};

TEST_P(NearestDouble, RoundsTheExactValueToNearestTiesToEven) {
  const NearestCase& c = GetParam();
  const double value = nearestDouble(c.digits, c.exponent);
  EXPECT_EQ(value, c.expected);
  // Zero compares equal to negative zero, so the sign needs its own check for the cases that end
  // at 0.
  EXPECT_FALSE(std::signbit(value));
}

// 2^53 + 1 lies halfway between the doubles 2^53 and 2^53 + 2.
const std::string kHalfway = "9007199254740993";
// 2^-1075, halfway between 0 and the smallest subnormal: 752 digits times 10^-1075.
const std::string kHalfSubnormal = powerOfFive(1075);

// Uses the two strings above, which must be defined first to be initialized by now. Padding keeps
// the value: sixty zeros and a 1 add 61 digits, so the exponent falls by 61 and the value ends
// just above the tie.
const NearestCase kNearestCases[] = {
    {"NoDigits", "", 0, 0},
    {"Zeros", "000", 400, 0},
    {"LeadingZeros", "0012", -1, 1.2},
    {"Fraction", "10197162129", -7, 1019.7162129},
    {"HalfwayTiesToEven", kHalfway, 0, 9007199254740992.0},
    {"HalfwayBeyondEightHundredDigitsTiesToEven", kHalfway + std::string(1000, '0'), -1000,
     9007199254740992.0},
    {"AboveHalfwayBeyondEightHundredDigitsRoundsUp", kHalfway + std::string(1000, '0') + "1", -1001,
     9007199254740994.0},
    {"LargestDouble", "17976931348623157", 292, std::numeric_limits<double>::max()},
    {"SmallestSubnormal", "49406564584124654", -340, kSmallestSubnormal},
    {"Subnormal", "1", -310, 1e-310},
    {"HalfTheSmallestSubnormalTiesToZero", kHalfSubnormal, -1075, 0},
    {"AboveHalfTheSmallestSubnormalRoundsUp", kHalfSubnormal + std::string(60, '0') + "1",
     -1075 - 61, kSmallestSubnormal},
    {"BelowHalfTheSmallestSubnormalIsZero", "24703282292062327", -340, 0},
    {"FarBelowTheDoubles", "1", -400, 0},
    {"LowestExponent", "1", std::numeric_limits<long long>::min(), 0},
};

INSTANTIATE_TEST_SUITE_P(Examples, NearestDouble, testing::ValuesIn(kNearestCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NearestDoubleOverflow, RaisesSixWhenTheValueRoundsBeyondTheLargestDouble) {
  // The largest double is about 1.7976931348623157e308 and the point where rounding leaves the
  // range lies near 1.7976931348623158e308, so a last digit of 9 already overflows. The 2001-digit
  // case is 1e310 in spite of its negative exponent.
  const std::pair<std::string, long long> cases[] = {
      {"17976931348623159", 292},
      {"1", 309},
      {"1", 400},
      {"1", std::numeric_limits<long long>::max()},
      {"1" + std::string(2000, '0'), -1690},
  };
  for (const auto& [digits, exponent] : cases) {
    SCOPED_TRACE(digits.substr(0, 20) + "e" + std::to_string(exponent));
    try {
      nearestDouble(digits, exponent);
      ADD_FAILURE() << "no error";
    } catch (const RunError& error) {
      EXPECT_EQ(error.number(), RunError::kOverflow);
    }
  }
}

TEST(FifteenDigits, RoundTheExactBinaryValueNotItsShortestText) {
  struct Case {
    double value;
    std::string_view digits;
    // Power of ten of the first digit: 123456.789 starts at 10^5, so it is 5.
    int exponent;
  };
  const Case cases[] = {
      // 1.000000000000005 is 1.00000000000000510702..., 2.000000000000005 is 2.00000000000000488...
      {1.000000000000005, "100000000000001", 0},
      {2.000000000000005, "200000000000000", 0},
      // 123456.7890123455 is 123456.78901234549994...
      {123456.7890123455, "123456789012345", 5},
      {kSmallestSubnormal, "494065645841247", -324},
      {std::numeric_limits<double>::max(), "179769313486232", 308},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    const FifteenDigits rounded = toFifteenDigits(c.value);
    EXPECT_EQ(std::string_view(rounded.digits, 15), c.digits);
    EXPECT_EQ(rounded.exponent, c.exponent);
  }
}

}  // namespace
}  // namespace mudatron
