// Invariants of every page table: what a typo in a table would break.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "pages/main_model.h"
#include "pages/pages.h"
#include "support/recording_platform.h"

namespace mudatron {
namespace {

std::string narrow(std::u16string_view text) {
  std::string out;
  for (char16_t c : text) out += c < 0x80 ? static_cast<char>(c) : '?';
  return out;
}

TEST(PageTables, FieldNamesAreUniqueAcrossTheWindow) {
  testing::RecordingPlatform platform;
  pages::MainModel model(platform);
  std::set<std::u16string_view> names;
  for (const TextBox& box : model.form().boxes()) {
    EXPECT_TRUE(names.insert(box.name()).second) << narrow(box.name());
  }
}

TEST(PageTables, EveryRingFieldHasRulesAndAWidthTheBoxesAllow) {
  testing::RecordingPlatform platform;
  pages::MainModel model(platform);
  for (const auto& ring : model.rings()) {
    for (TextBox* box : ring->boxes()) {
      SCOPED_TRACE(narrow(box->name()));
      const RingField* row = ring->row(*box);
      ASSERT_NE(row, nullptr);
      EXPECT_NE(row->toBase, nullptr);
      EXPECT_NE(row->fromBase, nullptr);
      EXPECT_GE(row->maxLength, 9);
      EXPECT_LE(row->maxLength, 15);
    }
  }
}

TEST(PageTables, RulesOfEveryFieldAreInversesAtOne) {
  // Every page's to-base and from-base rules undo each other closely; a swapped constant or
  // a wrong operator shows up here. (Pressure's separately rounded pairs differ by under 2e-4.)
  testing::RecordingPlatform platform;
  pages::MainModel model(platform);
  for (const auto& ring : model.rings()) {
    for (TextBox* box : ring->boxes()) {
      SCOPED_TRACE(narrow(box->name()));
      const RingField* row = ring->row(*box);
      ASSERT_NE(row, nullptr);
      EXPECT_NEAR(row->fromBase(row->toBase(1.0)), 1.0, 1e-3);
    }
  }
}

TEST(PageTables, EveryLaidOutFieldIsAModelFieldAndEveryModelFieldIsLaidOut) {
  testing::RecordingPlatform platform;
  pages::MainModel model(platform);
  std::set<std::u16string_view> laidOut;
  for (const PageLayout* page : pages::MainModel::layouts()) {
    for (const FieldLayout& field : page->fields) {
      EXPECT_NE(model.form().find(field.name), nullptr) << narrow(field.name);
      laidOut.insert(field.name);
    }
  }
  for (const TextBox& box : model.form().boxes()) {
    EXPECT_TRUE(laidOut.contains(box.name())) << narrow(box.name());
  }
}

// Every face names pages by their words and fields by their captions: each must name one only.
TEST(PageTables, PageWordsAndFieldCaptionsNameOneThingEach) {
  std::set<std::u16string_view> words;
  for (const PageLayout* page : pages::MainModel::layouts()) {
    SCOPED_TRACE(narrow(page->caption));
    EXPECT_FALSE(page->word.empty());
    EXPECT_TRUE(words.insert(page->word).second);
    std::set<std::u16string> captions;
    for (const FieldLayout& field : page->fields) {
      SCOPED_TRACE(narrow(field.name));
      ASSERT_NE(labelNamed(*page, field.label), nullptr);
      const std::u16string shown = caption(*page, field);
      EXPECT_FALSE(shown.empty());
      EXPECT_TRUE(captions.insert(shown).second);
    }
  }
  EXPECT_EQ(words.size(), 7u);
}

TEST(PageTables, ABoxOfAnotherPageHasNoRowOnThisOne) {
  testing::RecordingPlatform platform;
  pages::MainModel model(platform);
  const auto rings = model.rings();
  ASSERT_GE(rings.size(), 2u);
  EXPECT_EQ(rings[0]->row(*rings[1]->boxes()[0]), nullptr);
  EXPECT_EQ(rings[0]->row(*model.form().find(u"Z_SX")), nullptr);  // the scaling page
  EXPECT_EQ(rings[0]->row(*rings[0]->boxes()[0]), &pages::kPages[0].table().ring[0]);
}

// A pass runs in ring order and stops where a follower fails, so the order is behaviour.
TEST(PageTables, EveryRingRunsInItsOrder) {
  const std::vector<std::vector<std::u16string_view>> rings = {
      {u"TºC", u"TºF", u"TºK", u"TºR"},
      {u"Pa",      u"KPa",     u"MPa",     u"Atm",     u"grcm2", u"Kgcm2", u"mmH2O20",
       u"cmH2O20", u"mH2O20",  u"mmH2O4",  u"cmH2O4",  u"mH2O4", u"mmHg",  u"Psi",
       u"InH2O60", u"FtH2O60", u"InH2O20", u"FtH2O20", u"InHg",  u"mBar",  u"Bar"},
      {u"C_cm3s", u"C_cm3m", u"C_cm3h", u"C_lits", u"C_litm", u"C_lith", u"C_m3s",
       u"C_m3m",  u"C_m3h",  u"C_ft3s", u"C_ft3m", u"C_ft3h", u"C_in3s", u"C_in3m",
       u"C_in3h", u"C_GIs",  u"C_GIm",  u"C_GIh",  u"C_GUs",  u"C_GUm",  u"C_GUh"},
      {u"V_mmsg", u"V_mmmin", u"V_mmh", u"V_cmsg", u"V_cmmin", u"V_cmh", u"V_msg", u"V_mmin",
       u"V_mh", u"V_insg", u"V_inmin", u"V_inh", u"V_ftsg", u"V_ftmin", u"V_fth"},
      {u"W_gr", u"W_K", u"W_L", u"W_O"},
      {u"Peseta", u"Euro"},
  };
  testing::RecordingPlatform platform;
  pages::MainModel model(platform);
  ASSERT_EQ(model.rings().size(), rings.size());
  for (std::size_t page = 0; page < rings.size(); ++page) {
    std::vector<std::u16string_view> names;
    for (const TextBox* box : model.rings()[page]->boxes()) names.push_back(box->name());
    EXPECT_EQ(names, rings[page]) << narrow(rings[page][0]);
  }
}

TEST(PageTables, SevenPagesInTabOrder) {
  const auto layouts = pages::MainModel::layouts();
  ASSERT_EQ(layouts.size(), 7u);
  const std::u16string_view captions[] = {
      u"Temperatura",         u"Presión",    u"Caudal y Volumen", u"Velocidad y longitud", u"Peso",
      u"Unidades ingeniería", u"Peseta/Euro"};
  for (std::size_t i = 0; i < layouts.size(); ++i) EXPECT_TRUE(layouts[i]->caption == captions[i]);
}

}  // namespace
}  // namespace mudatron
