#pragma once

// The seven pages of the main window, each a table: its fields with their rules and limit
// tests, its reset procedures and limit dialog, and its layout.

#include "fields/layout.h"
#include "fields/ring.h"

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

}  // namespace mudatron::pages
