// Prints the window's furniture as JSON (PageModel::furniture), for the site's build: the texts
// that the page shows before its module has loaded, or without it (the page's title, the
// caption, the hint strip, the installed app's name), are taken from it, so that they are the
// model's own.

#include <cstdio>

#include "page_model.h"

int main() {
  const std::string furniture = mudatron::web::PageModel::furniture();
  return std::fputs(furniture.c_str(), stdout) >= 0 && std::fputc('\n', stdout) != EOF ? 0 : 1;
}
