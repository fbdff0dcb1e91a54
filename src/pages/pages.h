#pragma once

// The seven pages of the main window, each a table: its fields with their rules and limit
// tests, its reset procedures and limit dialog, and its layout.

#include <array>

#include "fields/ring.h"
#include "pages/layout.h"

namespace mudatron {

// Whether a page lays out exactly the fields of its ring, in any order.
constexpr bool laysOutTheRing(std::span<const RingField> ring,
                              std::span<const FieldLayout> fields) {
  return ring.size() == fields.size() &&
         std::all_of(fields.begin(), fields.end(),
                     [ring](const FieldLayout& field) { return onRing(ring, field.name); });
}

}  // namespace mudatron

namespace mudatron::pages {

const RingTable& temperatureTable();
const PageLayout& temperatureLayout();

const RingTable& pressureTable();
const PageLayout& pressureLayout();

const RingTable& flowTable();
const PageLayout& flowLayout();

const RingTable& velocityTable();
const PageLayout& velocityLayout();

const RingTable& weightTable();
const PageLayout& weightLayout();

const PageLayout& scalingLayout();

const RingTable& pesetaEuroTable();
const PageLayout& pesetaEuroLayout();

// A page of the tab control: its ring table (the scaling page has none) and its layout.
struct Page {
  const RingTable& (*table)() = nullptr;
  const PageLayout& (*layout)() = nullptr;
};

// The seven pages in tab index order (0 "Temperatura" ... 6 "Peseta/Euro").
inline constexpr std::array<Page, 7> kPages{{
    {.table = temperatureTable, .layout = temperatureLayout},
    {.table = pressureTable, .layout = pressureLayout},
    {.table = flowTable, .layout = flowLayout},
    {.table = velocityTable, .layout = velocityLayout},
    {.table = weightTable, .layout = weightLayout},
    {.table = nullptr, .layout = scalingLayout},
    {.table = pesetaEuroTable, .layout = pesetaEuroLayout},
}};

}  // namespace mudatron::pages
