#include "catalogue.h"

#include "text.h"

namespace mudatron::cli {

namespace {

const FieldLayout* fieldLayout(const Page& page, std::u16string_view field) {
  for (const FieldLayout& place : page.layout().fields) {
    if (place.name == field) return &place;
  }
  return nullptr;
}

}  // namespace

const std::vector<const Page*>& ringPages() {
  static const std::vector<const Page*> pages = [] {
    std::vector<const Page*> ring;
    for (const Page& page : pages::kPages) {
      if (page.table != nullptr) ring.push_back(&page);
    }
    return ring;
  }();
  return pages;
}

const Page* findPage(std::u16string_view word) {
  const std::u16string folded = fold(word);
  for (const Page* page : ringPages()) {
    if (folded == page->layout().word || folded == fold(page->layout().caption)) return page;
  }
  return nullptr;
}

const RingField* findUnit(const Page& page, std::u16string_view word) {
  const std::u16string folded = fold(word);
  for (const RingField& row : page.table().ring) {
    if (folded == fold(row.name) || folded == fold(caption(page, row.name))) return &row;
  }
  for (const RingField& row : page.table().ring) {
    for (const std::u16string_view abbreviation : abbreviations(page, row.name)) {
      if (folded == fold(abbreviation)) return &row;
    }
  }
  return nullptr;
}

std::u16string caption(const Page& page, std::u16string_view field) {
  const FieldLayout* place = fieldLayout(page, field);
  return place == nullptr ? std::u16string(field) : mudatron::caption(page.layout(), *place);
}

std::vector<std::u16string_view> abbreviations(const Page& page, std::u16string_view field) {
  std::vector<std::u16string_view> words;
  if (const FieldLayout* place = fieldLayout(page, field)) {
    for (const std::u16string_view word : place->abbreviations) {
      if (!word.empty()) words.push_back(word);
    }
  }
  return words;
}

}  // namespace mudatron::cli
