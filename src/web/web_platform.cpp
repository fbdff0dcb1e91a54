#include "web_platform.h"

#include <emscripten.h>

#include <string>

#include "fields/utf8.h"
#include "pages/layout.h"

namespace mudatron::web {

namespace {

// The page's own means: Module.mudatronBeep() and Module.mudatronShowDialog(name), which the
// page presents in order once the model's call has returned (web_platform.h). A page without
// them (a test page) gets nothing. Nothing thrown in the page comes back into the model.
EM_JS(void, pageBeep, (), {
  try {
    if (Module["mudatronBeep"]) Module["mudatronBeep"]();
  } catch (error) {
    console.error(error);
  }
});

EM_JS(void, pageShowDialog, (const char* name), {
  try {
    if (Module["mudatronShowDialog"]) Module["mudatronShowDialog"](UTF8ToString(name));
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
