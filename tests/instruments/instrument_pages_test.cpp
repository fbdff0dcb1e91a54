// The instrument pages' field tables: every name once on its page, each thermocouple type's and
// sensor's field where the functions look for it, and the digits each kind of field shows.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "instruments/instrument_pages.h"
#include "instruments/rtd.h"

namespace mudatron::instruments {
namespace {

TEST(InstrumentPages, NamesAreUniqueOnEachPage) {
  for (const InstrumentPage* page : {&thermocouplePage(), &rtdPage(), &loopPage()}) {
    std::set<std::u16string_view> names;
    for (const InstrumentField& field : page->fields) {
      EXPECT_TRUE(names.insert(field.name).second)
          << std::string(field.name.begin(), field.name.end());
      EXPECT_FALSE(field.caption.empty());
    }
  }
}

TEST(InstrumentPages, EachTypeAndSensorHasItsField) {
  for (const Thermocouple type : kThermocouples) {
    const InstrumentField& field = millivoltField(type);
    std::u16string name = u"mV_";
    name += static_cast<char16_t>(letterOf(type));
    EXPECT_EQ(field.name, name);
    EXPECT_EQ(field.decimals, 3);  // the µV, as NIST's tables
    EXPECT_EQ(fieldNamed(thermocouplePage(), field.name), &field);
  }
  EXPECT_EQ(ohmField(0).name, u"Pt100");
  EXPECT_EQ(ohmField(1).name, u"Pt500");
  EXPECT_EQ(ohmField(2).name, u"Pt1000");
  EXPECT_EQ(ohmField(0).decimals, 4);
  for (std::size_t i = 0; i < kRtdClasses.size(); ++i) {
    std::u16string name = u"clase_";
    name += kRtdClasses[i].name;
    EXPECT_EQ(classField(static_cast<int>(i)).name, name);
  }
  EXPECT_EQ(fieldNamed(loopPage(), u"nada"), nullptr);
}

TEST(InstrumentPages, DisplaysWithTheFieldsDigitsAndTheRegionalSeparator) {
  const InstrumentField& mv = millivoltField(Thermocouple::kK);
  EXPECT_EQ(display(20.6440003, mv, Regional::comma()), u"20,644");
  EXPECT_EQ(display(-0.0004, mv, Regional::point()), u"0.000");  // no "-0.000"
  EXPECT_EQ(displayWithPoint(4.0955, mv), u"4.096");             // half away from zero
  EXPECT_EQ(display(138.50549999, ohmField(0), Regional::point()), u"138.5055");
  EXPECT_EQ(display(1.8e300, mv, Regional::comma()), u"1,8E+300");
  EXPECT_EQ(display(-123456789012345.0, mv, Regional::point()), u"-123456789012345.000");
  EXPECT_EQ(statusWords(Status::kOutOfRange), u"fuera de rango");
  EXPECT_EQ(statusWords(Status::kUndecided), u"indeterminado");
}

}  // namespace
}  // namespace mudatron::instruments
