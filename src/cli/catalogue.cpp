#include "catalogue.h"

#include <array>

#include "pages/pages.h"
#include "text.h"

namespace mudatron::cli {

namespace {

constexpr std::array kPages{
    Page{u"temperatura", pages::temperatureTable, pages::temperatureLayout},
    Page{u"presion", pages::pressureTable, pages::pressureLayout},
    Page{u"caudal", pages::flowTable, pages::flowLayout},
    Page{u"velocidad", pages::velocityTable, pages::velocityLayout},
    Page{u"peso", pages::weightTable, pages::weightLayout},
    Page{u"peseta", pages::pesetaEuroTable, pages::pesetaEuroLayout},
};

struct Abbreviation {
  std::u16string_view word;  // folded: small letters, no accents
  std::u16string_view field;
};

// Written as a technician writes the unit; "º" and "°" both stand for the degree.
// clang-format off
constexpr std::array kAbbreviations{
  // temperatura
  Abbreviation{u"c", u"TºC"},       Abbreviation{u"celsius", u"TºC"},
  Abbreviation{u"f", u"TºF"},       Abbreviation{u"fahrenheit", u"TºF"},
  Abbreviation{u"ºk", u"TºK"},      Abbreviation{u"kelvin", u"TºK"},
  Abbreviation{u"r", u"TºR"},       Abbreviation{u"reaumur", u"TºR"},
  // presion
  Abbreviation{u"pascal", u"Pa"},   Abbreviation{u"kilopascal", u"KPa"},
  Abbreviation{u"megapascal", u"MPa"},
  Abbreviation{u"atmosfera", u"Atm"},
  Abbreviation{u"g/cm2", u"grcm2"}, Abbreviation{u"gf/cm2", u"grcm2"},
  Abbreviation{u"kgf/cm2", u"Kgcm2"},
  Abbreviation{u"torr", u"mmHg"},
  Abbreviation{u"hpa", u"mBar"},
  // caudal
  Abbreviation{u"cm3/s", u"C_cm3s"},   Abbreviation{u"ml/s", u"C_cm3s"},
  Abbreviation{u"cm3/min", u"C_cm3m"}, Abbreviation{u"ml/min", u"C_cm3m"},
  Abbreviation{u"cm3/h", u"C_cm3h"},   Abbreviation{u"ml/h", u"C_cm3h"},
  Abbreviation{u"l/s", u"C_lits"},     Abbreviation{u"dm3/s", u"C_lits"},
  Abbreviation{u"l/min", u"C_litm"},   Abbreviation{u"dm3/min", u"C_litm"},
  Abbreviation{u"l/h", u"C_lith"},     Abbreviation{u"dm3/h", u"C_lith"},
  Abbreviation{u"m3/s", u"C_m3s"},     Abbreviation{u"m3/min", u"C_m3m"},
  Abbreviation{u"m3/h", u"C_m3h"},
  Abbreviation{u"ft3/s", u"C_ft3s"},   Abbreviation{u"cfs", u"C_ft3s"},
  Abbreviation{u"ft3/min", u"C_ft3m"}, Abbreviation{u"cfm", u"C_ft3m"},
  Abbreviation{u"ft3/h", u"C_ft3h"},
  Abbreviation{u"in3/s", u"C_in3s"},   Abbreviation{u"in3/min", u"C_in3m"},
  Abbreviation{u"in3/h", u"C_in3h"},
  Abbreviation{u"galimp/s", u"C_GIs"}, Abbreviation{u"galimp/min", u"C_GIm"},
  Abbreviation{u"galimp/h", u"C_GIh"},
  Abbreviation{u"galus/s", u"C_GUs"},  Abbreviation{u"galus/min", u"C_GUm"},
  Abbreviation{u"gpm", u"C_GUm"},      Abbreviation{u"galus/h", u"C_GUh"},
  Abbreviation{u"gph", u"C_GUh"},
  // velocidad
  Abbreviation{u"mm/s", u"V_mmsg"},    Abbreviation{u"mm/min", u"V_mmmin"},
  Abbreviation{u"mm/h", u"V_mmh"},
  Abbreviation{u"cm/s", u"V_cmsg"},    Abbreviation{u"cm/min", u"V_cmmin"},
  Abbreviation{u"cm/h", u"V_cmh"},
  Abbreviation{u"m/s", u"V_msg"},      Abbreviation{u"m/min", u"V_mmin"},
  Abbreviation{u"m/h", u"V_mh"},
  Abbreviation{u"in/s", u"V_insg"},    Abbreviation{u"in/min", u"V_inmin"},
  Abbreviation{u"in/h", u"V_inh"},
  Abbreviation{u"ft/s", u"V_ftsg"},    Abbreviation{u"ft/min", u"V_ftmin"},
  Abbreviation{u"ft/h", u"V_fth"},
  // peso
  Abbreviation{u"g", u"W_gr"},         Abbreviation{u"gr", u"W_gr"},
  Abbreviation{u"kg", u"W_K"},
  Abbreviation{u"lb", u"W_L"},
  Abbreviation{u"oz", u"W_O"},
  // peseta
  Abbreviation{u"pta", u"Peseta"},     Abbreviation{u"ptas", u"Peseta"},
  Abbreviation{u"esp", u"Peseta"},
  Abbreviation{u"eur", u"Euro"},       Abbreviation{u"€", u"Euro"},
};
// clang-format on

const FieldLayout* fieldLayout(const PageLayout& layout, std::u16string_view field) {
  for (const FieldLayout& place : layout.fields) {
    if (place.name == field) return &place;
  }
  return nullptr;
}

bool onPage(const Page& page, std::u16string_view field) {
  for (const RingField& row : page.table().ring) {
    if (row.name == field) return true;
  }
  return false;
}

std::u16string_view trimmed(std::u16string_view text) {
  while (!text.empty() && text.back() == u' ') text.remove_suffix(1);
  while (!text.empty() && text.front() == u' ') text.remove_prefix(1);
  return text;
}

}  // namespace

std::span<const Page> ringPages() { return kPages; }

const Page* findPage(std::u16string_view word) {
  const std::u16string folded = fold(word);
  for (const Page& page : kPages) {
    if (folded == page.word || folded == fold(page.layout().caption)) return &page;
  }
  return nullptr;
}

const RingField* findUnit(const Page& page, std::u16string_view word) {
  const std::u16string folded = fold(word);
  for (const RingField& row : page.table().ring) {
    if (folded == fold(row.name) || folded == fold(caption(page, row.name))) return &row;
  }
  for (const Abbreviation& abbreviation : kAbbreviations) {
    if (folded != abbreviation.word || !onPage(page, abbreviation.field)) continue;
    for (const RingField& row : page.table().ring) {
      if (row.name == abbreviation.field) return &row;
    }
  }
  return nullptr;
}

// A field's caption is the label that stands on its row nearest to its left; on a grid page
// the column heading over it (a label drawn over the panels) follows.
std::u16string caption(const Page& page, std::u16string_view field) {
  const PageLayout& layout = page.layout();
  const FieldLayout* place = fieldLayout(layout, field);
  if (place == nullptr) return std::u16string(field);
  const Rect& box = place->place;
  const LabelLayout* rowLabel = nullptr;
  const LabelLayout* heading = nullptr;
  for (const LabelLayout& label : layout.labels) {
    if (label.style == LabelStyle::kBanner) continue;
    const Rect& at = label.place;
    if (at.y == box.y && at.x < box.x && (rowLabel == nullptr || at.x > rowLabel->place.x)) {
      rowLabel = &label;
    }
    const bool above = at.y < box.y;
    const bool overColumn = at.x < box.x + box.width && box.x < at.x + at.width;
    if (label.style == LabelStyle::kTransparent && above && overColumn) heading = &label;
  }
  if (rowLabel == nullptr) return std::u16string(field);
  std::u16string text(trimmed(rowLabel->caption));
  if (heading != nullptr) {
    text += u' ';
    text += trimmed(heading->caption);
  }
  return text;
}

std::vector<std::u16string_view> abbreviations(const Page& page, std::u16string_view field) {
  std::vector<std::u16string_view> words;
  if (!onPage(page, field)) return words;
  for (const Abbreviation& abbreviation : kAbbreviations) {
    if (abbreviation.field == field) words.push_back(abbreviation.word);
  }
  return words;
}

}  // namespace mudatron::cli
