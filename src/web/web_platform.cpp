#include "web_platform.h"

#include <emscripten.h>

#include <string>

#include "fields/utf8.h"

namespace mudatron::web {

namespace {

// The page's own means: Module.mudatronBeep() sounds a short tone, Module.mudatronShowDialog(name)
// brings the page up to date, opens the named dialog modally and returns a promise that settles
// when it has been closed. A page without them (a test page) gets nothing.
EM_JS(void, pageBeep, (), {
  try {
    if (Module["mudatronBeep"]) Module["mudatronBeep"]();
  } catch (error) {
    console.error(error);
  }
});

EM_ASYNC_JS(void, pageShowDialog, (const char* name), {
  try {
    if (Module["mudatronShowDialog"]) await Module["mudatronShowDialog"](UTF8ToString(name));
  } catch (error) {
    console.error(error);
  }
});

}  // namespace

void WebPlatform::beep() {
  ++beeps_;
  pageBeep();
}

void WebPlatform::showDialog(const DialogLayout& dialog) {
  const std::string name = toUtf8(dialog.name);
  pageShowDialog(name.c_str());
}

}  // namespace mudatron::web
