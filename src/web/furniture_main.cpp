// Prints a window's furniture and the layouts of its pages as JSON (PageModel::windowData), for
// the site's build: the page of the window holds it whole, and builds the window from it; the
// texts that a page shows before its module has loaded, or without it (the page's title, the
// caption, the hint strip, the installed app's name), are taken from it, so that they are the
// model's own.
//
//     mudatron_furniture [WINDOW]
//
// WINDOW is the word that names the window ("conversor", the default, or "instrumentos").

#include <cstdio>

#include "page_model.h"
#include "view/window.h"

int main(int argc, char** argv) {
  const mudatron::view::Window* window =
      argc > 1 ? mudatron::view::windowNamed(argv[1]) : &mudatron::view::converterWindow();
  if (window == nullptr || argc > 2) {
    std::fputs("usage: mudatron_furniture [conversor|instrumentos]\n", stderr);
    return 2;
  }
  const std::string data = mudatron::web::PageModel::windowData(*window);
  return std::fputs(data.c_str(), stdout) >= 0 && std::fputc('\n', stdout) != EOF ? 0 : 1;
}
