#!/usr/bin/python3
"""The fields' limits on the page: each field's maxlength is its MaxLength from the model's
layouts, and a field whose layout has none (MaxLength 0 or less) has no maxlength at all, which
a browser would otherwise read as a field that takes nothing.

The second case needs layouts that no page of the program has: the test wraps the model's
loader before the page runs (DevTools' Page.addScriptToEvaluateOnNewDocument) so that, once the
module has loaded and before the page is built, the layouts written into the page say 0 and -1
for two fields.

    field_limits_test.py [--site DIR]
"""

import sys

from page_checks import check, run

# The model's loader, as the page gets it, with the page's layouts giving TºC no limit (0) and
# TºF a negative one.
UNLIMITED = """
(() => {
  let loader;
  Object.defineProperty(window, 'createMudatron', {
    configurable: true,
    get: () => loader && ((options) => loader(options).then((Module) => {
      const holder = document.getElementById('Form1-data');
      const data = JSON.parse(holder.textContent);
      for (const page of data.pages) {
        for (const field of page.fields) {
          if (field.name === 'T\\u00baC') field.maxLength = 0;
          if (field.name === 'T\\u00baF') field.maxLength = -1;
        }
      }
      holder.textContent = JSON.stringify(data);
      return Module;
    })),
    set: (value) => { loader = value; },
  });
})();
"""

LIMITS = "return [...document.querySelectorAll('input')].map((input) => " \
    "[input.id, input.getAttribute('maxlength')]);"


def body(page, arguments):
    page.open()
    limits = dict(page.script(LIMITS))
    check(len(limits) > 60 and all(value and int(value) > 0 for value in limits.values()),
          "every field of the program has a maxlength above 0 (%d fields)" % len(limits))
    check(limits.get("TºC") == "10" and limits.get("Euro") == "10" and
          limits.get("Peseta") == "14",
          "TºC, Euro and Peseta take 10, 10 and 14 characters (%s, %s, %s)"
          % (limits.get("TºC"), limits.get("Euro"), limits.get("Peseta")))

    page.cdp("Page.addScriptToEvaluateOnNewDocument", {"source": UNLIMITED})
    page.open()
    limits = dict(page.script(LIMITS))
    check(limits.get("TºC") is None and limits.get("TºF") is None,
          "no maxlength where the layout has no limit (TºC: %s, TºF: %s)"
          % (limits.get("TºC"), limits.get("TºF")))
    check(limits.get("TºK") == "9", "the other fields keep theirs (TºK: %s)" % limits.get("TºK"))
    page.type_into("Temperatura", "TºC", "25")
    check(page.hook("text", "TºC") == "25" and page.hook("text", "TºK").startswith("298"),
          "a field without a limit takes keys and converts (TºC %s, TºK %s)"
          % (page.hook("text", "TºC"), page.hook("text", "TºK")))


if __name__ == "__main__":
    sys.exit(run(body))
