// How the command line names pages and units.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "cli/catalogue.h"
#include "cli/text.h"

namespace mudatron {
namespace {

using cli::Page;

std::string narrow(std::u16string_view text) { return cli::toUtf8(text); }

struct PageWord {
  std::u16string word;
  std::u16string_view page;  // nothing for a word that names no page
};

class PageWords : public ::testing::TestWithParam<PageWord> {};

TEST_P(PageWords, NameTheirPage) {
  const Page* page = cli::findPage(GetParam().word);
  if (GetParam().page.empty()) {
    EXPECT_EQ(page, nullptr);
  } else {
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->word, GetParam().page);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Catalogue, PageWords,
    ::testing::Values(PageWord{u"presion", u"presion"}, PageWord{u"Presión", u"presion"},
                      PageWord{u"PRESIÓN", u"presion"}, PageWord{u"temperatura", u"temperatura"},
                      PageWord{u"Caudal y Volumen", u"caudal"}, PageWord{u"caudal", u"caudal"},
                      PageWord{u"velocidad", u"velocidad"}, PageWord{u"PESO", u"peso"},
                      PageWord{u"peseta", u"peseta"}, PageWord{u"Peseta/Euro", u"peseta"},
                      PageWord{u"presiones", u""}, PageWord{u"", u""}, PageWord{u"escala", u""}),
    [](const auto& info) { return std::to_string(info.index); });

struct UnitWord {
  std::u16string_view page;
  std::u16string word;
  std::u16string_view field;  // nothing for a word that names no unit of the page
};

class UnitWords : public ::testing::TestWithParam<UnitWord> {};

TEST_P(UnitWords, NameTheirField) {
  const UnitWord& c = GetParam();
  const RingField* field = cli::findUnit(*cli::findPage(c.page), c.word);
  if (c.field.empty()) {
    EXPECT_EQ(field, nullptr);
  } else {
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->name, c.field);
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Catalogue, UnitWords,
    ::testing::Values(
        // Field names, whatever the capitals.
        UnitWord{u"presion", u"Bar", u"Bar"},          UnitWord{u"presion", u"bar", u"Bar"},
        UnitWord{u"presion", u"MBAR", u"mBar"},        UnitWord{u"presion", u"mpa", u"MPa"},
        UnitWord{u"presion", u"kpa", u"KPa"},          UnitWord{u"presion", u"psi", u"Psi"},
        UnitWord{u"temperatura", u"TºC", u"TºC"},      UnitWord{u"temperatura", u"t°c", u"TºC"},
        UnitWord{u"caudal", u"C_cm3s", u"C_cm3s"},     UnitWord{u"velocidad", u"v_mmsg", u"V_mmsg"},
        UnitWord{u"peso", u"W_K", u"W_K"},             UnitWord{u"peseta", u"Peseta", u"Peseta"},
        // Captions, with either sign for the degree.
        UnitWord{u"temperatura", u"ºC", u"TºC"},       UnitWord{u"temperatura", u"°F", u"TºF"},
        UnitWord{u"temperatura", u"K", u"TºK"},        UnitWord{u"presion", u"mmHg=Torr", u"mmHg"},
        UnitWord{u"presion", u"Kg/cm2", u"Kgcm2"},     UnitWord{u"presion", u"\"Hg", u"InHg"},
        UnitWord{u"presion", u"mmH2O@4ºC", u"mmH2O4"}, UnitWord{u"peso", u"Libra", u"W_L"},
        UnitWord{u"caudal", u"dm3 = litros por minuto", u"C_litm"},
        UnitWord{u"velocidad", u"Pie por hora", u"V_fth"},
        // Abbreviations.
        UnitWord{u"temperatura", u"celsius", u"TºC"},  UnitWord{u"temperatura", u"Réaumur", u"TºR"},
        UnitWord{u"presion", u"torr", u"mmHg"},        UnitWord{u"presion", u"hPa", u"mBar"},
        UnitWord{u"caudal", u"m3/h", u"C_m3h"},        UnitWord{u"caudal", u"l/min", u"C_litm"},
        UnitWord{u"caudal", u"GPM", u"C_GUm"},         UnitWord{u"velocidad", u"m/s", u"V_msg"},
        UnitWord{u"velocidad", u"ft/min", u"V_ftmin"}, UnitWord{u"peso", u"lb", u"W_L"},
        UnitWord{u"peso", u"kg", u"W_K"},              UnitWord{u"peseta", u"EUR", u"Euro"},
        UnitWord{u"peseta", u"€", u"Euro"},            UnitWord{u"peseta", u"ptas", u"Peseta"},
        // A unit of another page, and no unit at all.
        UnitWord{u"presion", u"m3/h", u""},            UnitWord{u"peso", u"bar", u""},
        UnitWord{u"velocidad", u"km/h", u""},          UnitWord{u"temperatura", u"", u""}),
    [](const auto& info) { return std::to_string(info.index); });
// clang-format on

// Every word a page accepts names one field only, so no unit is ever taken for another.
TEST(Catalogue, EveryWordOfAPageNamesOneField) {
  for (const Page& page : cli::ringPages()) {
    std::map<std::u16string, std::u16string_view> named;
    for (const RingField& field : page.table().ring) {
      std::vector<std::u16string> words{std::u16string(field.name), cli::caption(page, field.name)};
      for (const std::u16string_view word : cli::abbreviations(page, field.name)) {
        words.emplace_back(word);
      }
      for (const std::u16string& word : words) {
        const auto [at, added] = named.emplace(cli::fold(word), field.name);
        EXPECT_TRUE(added || at->second == field.name)
            << narrow(word) << " names " << narrow(at->second) << " and " << narrow(field.name);
        const RingField* found = cli::findUnit(page, word);
        ASSERT_NE(found, nullptr) << narrow(word);
        EXPECT_EQ(found->name, field.name) << narrow(word);
      }
    }
  }
}

struct Caption {
  std::u16string_view page;
  std::u16string_view field;
  std::u16string caption;
};

class Captions : public ::testing::TestWithParam<Caption> {};

TEST_P(Captions, AreThePagesLabels) {
  EXPECT_EQ(cli::caption(*cli::findPage(GetParam().page), GetParam().field), GetParam().caption);
}

// The label beside the field; on the grid pages, the row's label and the column's heading.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Catalogue, Captions,
    ::testing::Values(
        Caption{u"presion",     u"Pa",      u"Pa"},
        Caption{u"presion",     u"MPa",     u"MPa"},
        Caption{u"presion",     u"cmH2O20", u"cmH2O@20ºC"},
        Caption{u"presion",     u"mmHg",    u"mmHg=Torr"},
        Caption{u"presion",     u"InH2O60", u"\"H2O@60ºF"},
        Caption{u"temperatura", u"TºK",     u"K"},
        Caption{u"caudal",      u"C_cm3s",  u"cm3 = mili litros por segundo"},
        Caption{u"caudal",      u"C_m3h",   u"m3 por hora"},
        Caption{u"caudal",      u"C_GIm",   u"Gal (Imperiales) por minuto"},
        Caption{u"velocidad",   u"V_mmsg",  u"Milímetro por segundo"},
        Caption{u"velocidad",   u"V_fth",   u"Pie por hora"},
        Caption{u"peso",        u"W_O",     u"Onza"},
        Caption{u"peseta",      u"Euro",    u"Euro"}),
    [](const auto& info) { return std::to_string(info.index); });
// clang-format on

struct Utf8Case {
  std::string bytes;
  std::u16string text;
};

class Utf8Arguments : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Arguments, DecodeAndEncodeBack) {
  EXPECT_EQ(cli::fromUtf8(GetParam().bytes), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Text, Utf8Arguments,
                         ::testing::Values(Utf8Case{"bar", u"bar"},
                                           Utf8Case{"\xC2\xBA"
                                                    "C",
                                                    u"ºC"},
                                           Utf8Case{"\xE2\x82\xAC", u"€"},
                                           Utf8Case{"\xF0\x9F\x98\x80", u"\U0001F600"},
                                           // Not UTF-8: Latin-1, one byte a character.
                                           Utf8Case{"\xBA"
                                                    "C",
                                                    u"ºC"},
                                           Utf8Case{"\xC0\x80", u"\u00C0\u0080"},
                                           Utf8Case{"\xED\xA0\x80", u"\u00ED\u00A0\u0080"},
                                           Utf8Case{"\xE2\x82", u"\u00E2\u0082"}),
                         [](const auto& info) { return std::to_string(info.index); });

TEST(Text, EncodesEveryPlaneAndMarksALoneSurrogate) {
  EXPECT_EQ(cli::toUtf8(u"ºC €\U0001F600"),
            "\xC2\xBA"
            "C \xE2\x82\xAC\xF0\x9F\x98\x80");
  EXPECT_EQ(cli::toUtf8(std::u16string(1, char16_t{0xD800})), "\xEF\xBF\xBD");
}

}  // namespace
}  // namespace mudatron
