// How the command line names pages and units.

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <vector>

#include "cli/catalogue.h"
#include "cli/text.h"
#include "pages/layout.h"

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
    EXPECT_EQ(page->layout().word, GetParam().page);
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
  for (const Page* each : cli::ringPages()) {
    const Page& page = *each;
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

// Every unit word the command line has ever taken, page by page in ring order: each field's
// name, its caption and its abbreviations. Scripts name units by these words, so the list may
// grow but no word may change.
struct UnitNames {
  std::u16string_view page;
  std::u16string_view field;
  std::u16string_view caption;
  std::vector<std::u16string_view> abbreviations;
};

// clang-format off
const std::vector<UnitNames> kUnitNames{
  {u"temperatura", u"TºC", u"ºC", {u"c", u"celsius"}},
  {u"temperatura", u"TºF", u"ºF", {u"f", u"fahrenheit"}},
  {u"temperatura", u"TºK", u"K", {u"ºk", u"kelvin"}},
  {u"temperatura", u"TºR", u"ºR", {u"r", u"reaumur"}},
  {u"presion", u"Pa", u"Pa", {u"pascal"}},
  {u"presion", u"KPa", u"KPa", {u"kilopascal"}},
  {u"presion", u"MPa", u"MPa", {u"megapascal"}},
  {u"presion", u"Atm", u"Atm", {u"atmosfera"}},
  {u"presion", u"grcm2", u"gr/cm2", {u"g/cm2", u"gf/cm2"}},
  {u"presion", u"Kgcm2", u"Kg/cm2", {u"kgf/cm2"}},
  {u"presion", u"mmH2O20", u"mmH2O@20ºC", {}},
  {u"presion", u"cmH2O20", u"cmH2O@20ºC", {}},
  {u"presion", u"mH2O20", u"mH2O@20ºC", {}},
  {u"presion", u"mmH2O4", u"mmH2O@4ºC", {}},
  {u"presion", u"cmH2O4", u"cmH2O@4ºC", {}},
  {u"presion", u"mH2O4", u"mH2O@4ºC", {}},
  {u"presion", u"mmHg", u"mmHg=Torr", {u"torr"}},
  {u"presion", u"Psi", u"Psi", {}},
  {u"presion", u"InH2O60", u"\"H2O@60ºF", {}},
  {u"presion", u"FtH2O60", u"'H2O@60ºF", {}},
  {u"presion", u"InH2O20", u"\"H2O@20ºC", {}},
  {u"presion", u"FtH2O20", u"'H2O@20ºC", {}},
  {u"presion", u"InHg", u"\"Hg", {}},
  {u"presion", u"mBar", u"mBar", {u"hpa"}},
  {u"presion", u"Bar", u"Bar", {}},
  {u"caudal", u"C_cm3s", u"cm3 = mili litros por segundo", {u"cm3/s", u"ml/s"}},
  {u"caudal", u"C_cm3m", u"cm3 = mili litros por minuto", {u"cm3/min", u"ml/min"}},
  {u"caudal", u"C_cm3h", u"cm3 = mili litros por hora", {u"cm3/h", u"ml/h"}},
  {u"caudal", u"C_lits", u"dm3 = litros por segundo", {u"l/s", u"dm3/s"}},
  {u"caudal", u"C_litm", u"dm3 = litros por minuto", {u"l/min", u"dm3/min"}},
  {u"caudal", u"C_lith", u"dm3 = litros por hora", {u"l/h", u"dm3/h"}},
  {u"caudal", u"C_m3s", u"m3 por segundo", {u"m3/s"}},
  {u"caudal", u"C_m3m", u"m3 por minuto", {u"m3/min"}},
  {u"caudal", u"C_m3h", u"m3 por hora", {u"m3/h"}},
  {u"caudal", u"C_ft3s", u"pies cúbicos por segundo", {u"ft3/s", u"cfs"}},
  {u"caudal", u"C_ft3m", u"pies cúbicos por minuto", {u"ft3/min", u"cfm"}},
  {u"caudal", u"C_ft3h", u"pies cúbicos por hora", {u"ft3/h"}},
  {u"caudal", u"C_in3s", u"pulgadas cubicas por segundo", {u"in3/s"}},
  {u"caudal", u"C_in3m", u"pulgadas cubicas por minuto", {u"in3/min"}},
  {u"caudal", u"C_in3h", u"pulgadas cubicas por hora", {u"in3/h"}},
  {u"caudal", u"C_GIs", u"Gal (Imperiales) por segundo", {u"galimp/s"}},
  {u"caudal", u"C_GIm", u"Gal (Imperiales) por minuto", {u"galimp/min"}},
  {u"caudal", u"C_GIh", u"Gal (Imperiales) por hora", {u"galimp/h"}},
  {u"caudal", u"C_GUs", u"Gal (U.S.A.) por segundo", {u"galus/s"}},
  {u"caudal", u"C_GUm", u"Gal (U.S.A.) por minuto", {u"galus/min", u"gpm"}},
  {u"caudal", u"C_GUh", u"Gal (U.S.A.) por hora", {u"galus/h", u"gph"}},
  {u"velocidad", u"V_mmsg", u"Milímetro por segundo", {u"mm/s"}},
  {u"velocidad", u"V_mmmin", u"Milímetro por minuto", {u"mm/min"}},
  {u"velocidad", u"V_mmh", u"Milímetro por hora", {u"mm/h"}},
  {u"velocidad", u"V_cmsg", u"Centímetro por segundo", {u"cm/s"}},
  {u"velocidad", u"V_cmmin", u"Centímetro por minuto", {u"cm/min"}},
  {u"velocidad", u"V_cmh", u"Centímetro por hora", {u"cm/h"}},
  {u"velocidad", u"V_msg", u"Metro por segundo", {u"m/s"}},
  {u"velocidad", u"V_mmin", u"Metro por minuto", {u"m/min"}},
  {u"velocidad", u"V_mh", u"Metro por hora", {u"m/h"}},
  {u"velocidad", u"V_insg", u"Pulgada por segundo", {u"in/s"}},
  {u"velocidad", u"V_inmin", u"Pulgada por minuto", {u"in/min"}},
  {u"velocidad", u"V_inh", u"Pulgada por hora", {u"in/h"}},
  {u"velocidad", u"V_ftsg", u"Pie por segundo", {u"ft/s"}},
  {u"velocidad", u"V_ftmin", u"Pie por minuto", {u"ft/min"}},
  {u"velocidad", u"V_fth", u"Pie por hora", {u"ft/h"}},
  {u"peso", u"W_gr", u"gramo", {u"g", u"gr"}},
  {u"peso", u"W_K", u"Kilogramo", {u"kg"}},
  {u"peso", u"W_L", u"Libra", {u"lb"}},
  {u"peso", u"W_O", u"Onza", {u"oz"}},
  {u"peseta", u"Peseta", u"Peseta", {u"pta", u"ptas", u"esp"}},
  {u"peseta", u"Euro", u"Euro", {u"eur", u"€"}},
};
// clang-format on

TEST(Catalogue, UnitWordsAreTheOnesScriptsUse) {
  std::size_t row = 0;
  for (const Page* page : cli::ringPages()) {
    for (const RingField& field : page->table().ring) {
      ASSERT_LT(row, kUnitNames.size()) << narrow(field.name) << " is new";
      const UnitNames& names = kUnitNames[row++];
      SCOPED_TRACE(narrow(names.field));
      EXPECT_EQ(page->layout().word, names.page);
      EXPECT_EQ(field.name, names.field);
      EXPECT_EQ(cli::caption(*page, field.name), names.caption);
      EXPECT_EQ(cli::abbreviations(*page, field.name), names.abbreviations);
      std::vector<std::u16string_view> words{names.field, names.caption};
      words.insert(words.end(), names.abbreviations.begin(), names.abbreviations.end());
      for (const std::u16string_view word : words) {
        const RingField* found = cli::findUnit(*page, word);
        ASSERT_NE(found, nullptr) << narrow(word);
        EXPECT_EQ(found->name, names.field) << narrow(word);
      }
    }
  }
  EXPECT_EQ(row, kUnitNames.size()) << "a unit is gone";
}

// A caption is the label the field names, not the one that happens to stand beside it: a
// label moved across the page renames nothing.
TEST(Catalogue, ACaptionFollowsTheLabelItNamesNotItsPlace) {
  constexpr std::array kLabels{
      LabelLayout{.name = u"Row", .caption = u"Metro ", .place = {5000, 5000, 10, 10}},
      LabelLayout{.name = u"Beside", .caption = u"Pie", .place = {100, 100, 10, 10}},
      LabelLayout{.name = u"Column", .caption = u"por hora", .place = {0, 9000, 10, 10}},
  };
  constexpr std::array kFields{
      FieldLayout{.name = u"V", .place = {200, 100, 10, 10}, .label = u"Row", .heading = u"Column"},
      FieldLayout{.name = u"W", .place = {200, 100, 10, 10}, .label = u"Missing"},
  };
  static_assert(!captionsResolve(kFields, kLabels));
  static_assert(captionsResolve(std::span(kFields).first(1), kLabels));
  const PageLayout layout{.caption = u"P", .fields = kFields, .labels = kLabels};
  EXPECT_EQ(caption(layout, kFields[0]), u"Metro por hora");
  EXPECT_EQ(caption(layout, kFields[1]), u"W");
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
