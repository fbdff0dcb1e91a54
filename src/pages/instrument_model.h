#pragma once

// The window of instrument pages: thermocouples, RTDs and the 4-20 mA loop, each a page of
// linked fields over the instruments' reference functions, on one form model.

#include <array>
#include <optional>
#include <span>
#include <string_view>

#include "fields/form.h"
#include "instruments/loop.h"
#include "instruments/thermocouple.h"
#include "pages/layout.h"
#include "pages/linked_page.h"
#include "pages/window_model.h"

namespace mudatron::pages {

// The names of the instrument pages' boxes; one window holds them all, so each is unique.
namespace instrument_fields {
inline constexpr std::u16string_view kThermocoupleCelsius = u"TP_C";
inline constexpr std::u16string_view kThermocoupleFahrenheit = u"TP_F";
inline constexpr std::u16string_view kColdJunction = u"TP_UF";
inline constexpr std::array<std::u16string_view, 8> kMillivolts = {
    u"mV_B", u"mV_E", u"mV_J", u"mV_K", u"mV_N", u"mV_R", u"mV_S", u"mV_T"};

inline constexpr std::u16string_view kRtdCelsius = u"RT_C";
inline constexpr std::u16string_view kRtdFahrenheit = u"RT_F";
inline constexpr std::array<std::u16string_view, 3> kOhms = {u"Pt100", u"Pt500", u"Pt1000"};
inline constexpr std::array<std::u16string_view, 4> kClasses = {u"clase_AA", u"clase_A", u"clase_B",
                                                                u"clase_C"};

inline constexpr std::u16string_view kLow = u"L_inicio";
inline constexpr std::u16string_view kHigh = u"L_final";
inline constexpr std::u16string_view kUnit = u"L_unidad";
inline constexpr std::u16string_view kMilliamps = u"mA";
inline constexpr std::u16string_view kSpan = u"rango";
inline constexpr std::u16string_view kBand = u"NE43";
inline constexpr std::u16string_view kValue = u"valor";
inline constexpr std::u16string_view kValueUnit = u"L_unidad_lineal";
inline constexpr std::u16string_view kFlow = u"caudal";
inline constexpr std::u16string_view kFlowValue = u"valor_raiz";
inline constexpr std::u16string_view kFlowUnit = u"L_unidad_raiz";
inline constexpr std::u16string_view kSupply = u"alimentacion";
inline constexpr std::u16string_view kMinimum = u"tension_minima";
inline constexpr std::u16string_view kLoad = u"carga";
inline constexpr std::u16string_view kHart = u"HART";
}  // namespace instrument_fields

const PageLayout& thermocouplesLayout();
const PageLayout& rtdsLayout();
const PageLayout& loopLayout();

// Temperatures a page takes: from absolute zero to the converter's own ceiling.
inline constexpr double kAbsoluteZero = -273.15;
inline constexpr double kHighestTemperature = 99999999.0;
bool isTemperature(double celsius);

// A page headed by a temperature in ºC and in ºF, both typed into and both within
// absolute zero and the ceiling; its other fields follow from the temperature.
class TemperaturePage : public LinkedPage {
 public:
  // The temperature in ºC the page shows; none while no number stands for it.
  std::optional<double> celsius() const { return celsius_; }

 protected:
  TemperaturePage(Form& form, std::u16string_view celsiusName, std::u16string_view fahrenheitName,
                  const instruments::InstrumentField& celsiusField);
  ~TemperaturePage() = default;

  // ºC and ºF within the limits; a value of any other field is an answer, never an error.
  bool withinLimits(const TextBox& box, double value) const override;
  // The temperature in ºC a value typed into ºC or ºF stands for.
  instruments::Result typedTemperature(const TextBox& source, double value) const;
  // Keeps the temperature, and writes it (or why there is none) into ºC and ºF.
  void showTemperature(const instruments::Result& temperature);

 private:
  TextBox& celsiusBox_;
  TextBox& fahrenheitBox_;
  const instruments::InstrumentField& celsiusField_;
  std::optional<double> celsius_;
};

// Thermocouples: the temperature, the reading of each of the eight types, and the
// cold-junction (terminal) temperature the readings are taken with. A type whose range does
// not hold the temperature says so in its field; a reading typed into a type's field gives the
// temperature and every other type's reading.
class ThermocouplePage final : public TemperaturePage {
 public:
  explicit ThermocouplePage(Form& form);

 private:
  bool withinLimits(const TextBox& box, double value) const override;
  void show(const TextBox* source, double value) override;

  TextBox& coldJunction_;
  std::array<TextBox*, 8> millivolts_{};
};

// Platinum RTDs of IEC 60751: the temperature, the resistance of a Pt100, Pt500 and Pt1000,
// and the tolerance of the classes AA to C at that temperature.
class RtdPage final : public TemperaturePage {
 public:
  explicit RtdPage(Form& form);

 private:
  void show(const TextBox* source, double value) override;

  std::array<TextBox*, 3> ohms_{};
  std::array<TextBox*, 4> classes_{};
};

// The 4-20 mA loop: an engineering range (either way round) with its unit's caption; the
// current, its percentage of span and its NAMUR NE 43 band; the engineering value of a linear
// transmitter beside the flow of a square-root (differential-pressure) one; and the largest
// load a supply drives.
class LoopPage final : public LinkedPage {
 public:
  explicit LoopPage(Form& form);
  std::optional<double> milliamps() const { return milliamps_; }

 private:
  bool withinLimits(const TextBox& box, double value) const override;
  void show(const TextBox* source, double value) override;
  instruments::Loop loop(instruments::Transfer transfer) const;
  void showLoad();

  TextBox& low_;
  TextBox& high_;
  TextBox& unit_;
  TextBox& milliampsBox_;
  TextBox& span_;
  TextBox& band_;
  TextBox& value_;
  TextBox& valueUnit_;
  TextBox& flow_;
  TextBox& flowValue_;
  TextBox& flowUnit_;
  TextBox& supply_;
  TextBox& minimum_;
  TextBox& load_;
  TextBox& hart_;
  std::optional<double> milliamps_;
};

class InstrumentModel final : public WindowModel {
 public:
  explicit InstrumentModel(Platform& platform);

  Form& form() override { return form_; }

  // The three pages in tab order: "Termopares", "Termorresistencias", "Lazo 4-20 mA".
  static std::span<const PageLayout* const> layouts();
  static constexpr int kFirstPage = 0;

  // "baseTermopares" and "baseTermorresistencias" (ºC), "baseLazo" (mA).
  std::optional<double> base(std::u16string_view name) const override;

 private:
  Form form_;
  ThermocouplePage thermocouples_;
  RtdPage rtds_;
  LoopPage loop_;
};

}  // namespace mudatron::pages
