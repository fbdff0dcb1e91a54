#include "number_argument.h"

#include <algorithm>

#include "failure.h"
#include "text.h"

namespace mudatron::cli {

namespace {

bool digit(char16_t c) { return c >= u'0' && c <= u'9'; }

// The decimal marks the user may write: "." and the regional decimal separator.
struct Marks {
  std::u16string_view regional;

  // The length of the mark at the start of `text`, 0 for none.
  std::size_t at(std::u16string_view text) const {
    if (text.starts_with(u'.')) return 1;
    if (!regional.empty() && regional != u"." && text.starts_with(regional)) return regional.size();
    return 0;
  }
};

// A plain number cut into its parts; `valid` when the whole text is one.
struct Parts {
  bool valid = false;
  std::u16string_view sign;
  std::u16string_view integer;
  std::u16string_view mark;
  std::u16string_view fraction;
  std::u16string_view exponent;  // "e-3" whole, or empty
};

std::u16string_view digitsAt(std::u16string_view text, std::size_t& i) {
  const std::size_t first = i;
  while (i < text.size() && digit(text[i])) ++i;
  return text.substr(first, i - first);
}

Parts parts(std::u16string_view text, const Marks& marks) {
  Parts p;
  std::size_t i = 0;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) p.sign = text.substr(i++, 1);
  p.integer = digitsAt(text, i);
  if (const std::size_t mark = marks.at(text.substr(i)); mark > 0) {
    p.mark = text.substr(i, mark);
    i += mark;
    p.fraction = digitsAt(text, i);
  }
  if (p.integer.empty() && p.fraction.empty()) return p;
  if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
    std::size_t j = i + 1;
    if (j < text.size() && (text[j] == u'+' || text[j] == u'-')) ++j;
    if (digitsAt(text, j).empty()) return p;
    p.exponent = text.substr(i, j - i);
    i = j;
  }
  p.valid = i == text.size();
  return p;
}

// Why a text that is not a plain number is not one: it groups digits (a second mark, the
// regional grouping separator or a blank between digits), or it holds a comma where the comma is
// no decimal mark, or anything else.
std::string whyNot(std::u16string_view text, const Regional& regional, const Marks& marks) {
  int seen = 0;
  bool comma = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::u16string_view rest = text.substr(i);
    const char16_t c = text[i];
    const std::size_t grouping =
        !regional.grouping.empty() && rest.starts_with(regional.grouping) ? regional.grouping.size()
        : (c == u' ' || c == u'\'' || c == u'\u00A0' || c == u'\u202F' || c == u'’') ? 1
                                                                                     : 0;
    if (grouping > 0 && i > 0 && digit(text[i - 1]) && i + grouping < text.size() &&
        digit(text[i + grouping])) {
      return "lleva separador de miles";
    }
    if (marks.at(rest) > 0 || c == u',' || c == u'.') ++seen;
    comma = comma || (c == u',' && marks.at(rest) == 0);
  }
  if (seen > 1) return "lleva más de un separador";
  if (comma)
    return "no es un número: la coma no es separador decimal en esta configuración regional";
  return "no es un número";
}

// "1.000" where "." also groups digits: a thousand, or one.
bool ambiguous(const Parts& p, const Regional& regional) {
  return regional.grouping == u"." && regional.decimal != u"." && p.mark == u"." &&
         p.fraction.size() == 3 && p.exponent.empty() && !p.integer.empty() &&
         p.integer.size() <= 3 && p.integer.front() != u'0';
}

std::string howToWrite(const Regional& regional) {
  if (regional.decimal == u"." || regional.decimal.empty()) {
    return "escríbalo con cifras, con punto decimal y sin separador de miles, como 2.5, -40 o "
           "1e3";
  }
  const std::string mark =
      regional.decimal == u"," ? std::string("coma") : quoted(regional.decimal);
  return "escríbalo con cifras, con punto o " + mark +
         " decimal y sin separador de miles, como 2.5, 2" + toUtf8(regional.decimal) +
         "5, -40 o 1e3";
}

[[noreturn]] void refuse(std::string_view argument, std::u16string_view text,
                         const std::string& why, const std::string& how) {
  badArgument(std::string(argument) + " " + quoted(text) + " " + why + "; " + how);
}

std::u16string withoutLeadingZeros(std::u16string_view digits) {
  while (digits.size() > 1 && digits.front() == u'0') digits.remove_prefix(1);
  return std::u16string(digits);
}

}  // namespace

Number readNumber(std::string_view argument, std::u16string_view text, const Regional& regional) {
  const Marks marks{regional.decimal};
  if (text.empty()) badArgument(std::string(argument) + " está vacío; " + howToWrite(regional));
  const Parts p = parts(text, marks);
  if (!p.valid) refuse(argument, text, whyNot(text, regional, marks), howToWrite(regional));
  if (ambiguous(p, regional)) {
    std::u16string fraction(p.fraction);
    while (!fraction.empty() && fraction.back() == u'0') fraction.pop_back();
    const std::u16string one = std::u16string(p.sign) + std::u16string(p.integer) +
                               (fraction.empty() ? u"" : regional.decimal + fraction);
    const std::u16string thousands =
        std::u16string(p.sign) + std::u16string(p.integer) + std::u16string(p.fraction);
    refuse(argument, text, "puede leerse de dos maneras",
           "escriba " + toUtf8(thousands) + " si son miles, o " + toUtf8(one) + " si no lo son");
  }
  Number number;
  number.point = std::u16string(p.sign) + std::u16string(p.integer);
  number.shown = number.point;
  if (!p.mark.empty()) {
    number.point += u'.';
    number.shown += regional.decimal.empty() ? u"." : regional.decimal;
  }
  for (std::u16string* form : {&number.point, &number.shown}) {
    *form += p.fraction;
    *form += p.exponent;
  }
  number.typed = typedForm(number.point, regional);
  return number;
}

std::u16string typedForm(std::u16string_view point, const Regional& regional) {
  const std::size_t mark = point.find(u'.');
  if (regional.decimal == u"." || mark == std::u16string_view::npos) return std::u16string(point);
  std::size_t i = 0;
  const std::u16string_view sign = point.starts_with(u'-') || point.starts_with(u'+')
                                       ? point.substr(0, 1)
                                       : std::u16string_view();
  i = sign.size();
  const std::u16string_view integer = point.substr(i, mark - i);
  std::size_t end = mark + 1;
  while (end < point.size() && digit(point[end])) ++end;
  const std::u16string_view fraction = point.substr(mark + 1, end - mark - 1);
  // The exponent as written, then less one for each fraction digit. Beyond five digits it is
  // held at 99999 either way: far past the double range, where the value reads the same.
  long long exponent = 0;
  bool negative = false;
  std::size_t e = end;
  if (e < point.size()) {
    ++e;  // 'e' or 'E'
    if (e < point.size() && (point[e] == u'-' || point[e] == u'+')) negative = point[e++] == u'-';
    for (; e < point.size(); ++e) exponent = std::min(exponent * 10 + (point[e] - u'0'), 99999LL);
  }
  if (negative) exponent = -exponent;
  exponent -= static_cast<long long>(fraction.size());
  std::u16string typed(sign);
  typed += withoutLeadingZeros(std::u16string(integer) + std::u16string(fraction));
  if (exponent != 0) {
    typed += u'E';
    for (const char c : std::to_string(exponent)) typed += static_cast<char16_t>(c);
  }
  return typed;
}

}  // namespace mudatron::cli
