#pragma once

// The fields of the instrument pages (Termopares, Termorresistencias, Lazo 4-20 mA), written
// once for every face that shows them: each field's name, caption, unit and the digits it
// shows, and how a number or a non-number answer is written in it.

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "fields/regional.h"
#include "result.h"
#include "thermocouple.h"

namespace mudatron::instruments {

struct InstrumentField {
  std::u16string_view name;     // the field's name: "C", "mV_K", "Pt100"
  std::u16string_view caption;  // its caption on the page
  std::u16string_view unit;     // the unit written after the number; empty for words
  int decimals;                 // digits after the decimal separator; -1: a field of words
  std::array<std::u16string_view, 3> abbreviations;  // other names a user types for it
};

struct InstrumentPage {
  std::u16string_view word;     // the command line's name: "termopares"
  std::u16string_view caption;  // the page's caption: "Termopares"
  std::span<const InstrumentField> fields;
};

namespace fields {
// ºC to the hundredth; mV to the µV, as NIST's tables; Ω to 0.1 mΩ for Pt100 (0.26 mºC), to
// the mΩ for Pt500 and Pt1000, a like resolution in ºC; the loop's current to the µA.
inline constexpr int kCelsiusDigits = 2;
inline constexpr int kMillivoltDigits = 3;
inline constexpr int kPt100Digits = 4;
inline constexpr int kPt1000Digits = 3;
inline constexpr int kMilliampDigits = 3;
inline constexpr int kPercentDigits = 2;
inline constexpr int kValueDigits = 3;
inline constexpr int kOhmDigits = 1;
inline constexpr int kVoltDigits = 2;

inline constexpr std::u16string_view kCelsius = u"C";
inline constexpr std::u16string_view kFahrenheit = u"F";
inline constexpr std::u16string_view kColdJunction = u"UF";
inline constexpr std::u16string_view kMilliamps = u"mA";
inline constexpr std::u16string_view kSpan = u"rango";
inline constexpr std::u16string_view kFlow = u"caudal";
inline constexpr std::u16string_view kValue = u"valor";
inline constexpr std::u16string_view kBand = u"NE43";
inline constexpr std::u16string_view kSupply = u"alimentacion";
inline constexpr std::u16string_view kMinimum = u"tension_minima";
inline constexpr std::u16string_view kLoad = u"carga";
inline constexpr std::u16string_view kHart = u"HART";
}  // namespace fields

const InstrumentPage& thermocouplePage();
const InstrumentPage& rtdPage();
const InstrumentPage& loopPage();

// The field of the type's reading: "mV_K".
const InstrumentField& millivoltField(Thermocouple type);
// The field of a sensor's resistance, by its nominal resistance (100, 500, 1000).
const InstrumentField& ohmField(int index);
// The field of an RTD class's tolerance, by the class's place in kRtdClasses.
const InstrumentField& classField(int index);

// The field named `name` on `page`, or nullptr.
const InstrumentField* fieldNamed(const InstrumentPage& page, std::u16string_view name);

// A number with the field's digits and the regional decimal separator ("4,096"); from 1e15 up,
// the plain display (15 significant digits, "1,8E+300"). RunError 6 for an infinity or a NaN,
// as every display.
std::u16string display(double value, const InstrumentField& field, const Regional& regional);
// The same with "." for JSON.
std::u16string displayWithPoint(double value, const InstrumentField& field);

// What a field shows for an answer that is no number: "fuera de rango", "indeterminado".
std::u16string_view statusWords(Status status);

inline double fahrenheitOf(double celsius) { return celsius * 9.0 / 5.0 + 32.0; }
inline double celsiusOf(double fahrenheit) { return (fahrenheit - 32.0) * 5.0 / 9.0; }

}  // namespace mudatron::instruments
