#pragma once

// The ring pages as the command line names them: each page by its word, each unit by its field
// name, its caption on the page or one of its abbreviations, all as the page tables give them.

#include <string>
#include <string_view>
#include <vector>

#include "fields/ring.h"
#include "pages/layout.h"
#include "pages/pages.h"

namespace mudatron::cli {

using pages::Page;

// The six ring pages, in the window's tab order.
const std::vector<const Page*>& ringPages();

// The page a word names, capitals and accents aside ("Presión", "presion", "PRESION"), or the
// page's tab caption ("Caudal y Volumen"); nullptr for none.
const Page* findPage(std::u16string_view word);

// The field of `page` a unit word names: its field name, caption or abbreviation, capitals
// and accents aside; nullptr for none.
const RingField* findUnit(const Page& page, std::u16string_view word);

// The caption a field shows beside it on the page: its row's label, followed by its column's
// heading on the pages laid out as a grid ("dm3 = litros por minuto").
std::u16string caption(const Page& page, std::u16string_view field);

// The abbreviations that name a field besides its name and caption.
std::vector<std::u16string_view> abbreviations(const Page& page, std::u16string_view field);

}  // namespace mudatron::cli
