#pragma once

// A number on the command line (a page's VALOR, the numbers of escala), read as its user
// writes it: a plain decimal number, with "." as its decimal mark in every locale, or the
// locale's own decimal separator where that is another. Grouping separators, blanks, "&H",
// "inf" and every other text whose meaning is not plain are refused.

#include <string>
#include <string_view>

#include "fields/regional.h"

namespace mudatron::cli {

struct Number {
  std::u16string point;  // the number with "." as its mark, the rest as written: "-2.5e3"
  std::u16string shown;  // the same with the regional decimal separator, as output shows it
  std::u16string typed;  // what goes into a field (typedForm)
};

// Reads `text`, the argument called `argument` in messages ("VALOR", "SMIN", "--senal").
// Throws Failure (kBadArgument) with a message that names the argument, quotes it and says
// how to write it.
Number readNumber(std::string_view argument, std::u16string_view text, const Regional& regional);

// The text typed into a field for the number `point` ("." as its mark). Under a regional format
// whose decimal separator is "." that is the number itself. Under any other, a fraction is
// written without a mark, as digits and an exponent ("2.5" as "25E-1"): the pages read the
// typed text both with "." (the leading-number reading) and in the regional format (the
// strict reading, and the scaling page's low ends), and only that form reads alike in both. With
// the mark, "0.5" would read as 5 where "." groups digits, and as no number at all where blanks
// group them.
std::u16string typedForm(std::u16string_view point, const Regional& regional);

}  // namespace mudatron::cli
