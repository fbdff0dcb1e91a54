#!/usr/bin/python3
"""The page's regional format comes from the browser's language (Intl.NumberFormat): its decimal
and grouping separators, and the currency symbol of the language's country where the page knows
it. Each case loads the page with a language and types into Euro on the Peseta/Euro page:

- 2.5 euros show 415.965 or 415,965 pesetas, with the language's decimal separator;
- a currency symbol after the amount passes the strict reading only when it is the country's
  (it stays in the field), and is taken back by the repair otherwise.

A format given in the page's address (decimal=, grouping=) wins over the language's; one whose
separators cannot be told apart (no decimal separator, or the same for both) gives way to "." and ","
and says why on the console as a warning, while a usable one leaves the console quiet.

    regional_test.py [--site DIR]
"""

import sys

from page_checks import check, run

# language, pesetas for 2.5 euros, what typing "5" and the symbol leaves in Euro, that symbol
CASES = [
    ("es-ES", "415,965", "5€", "€"),
    ("en-US", "415.965", "5$", "$"),
    ("en-GB", "415.965", "5£", "£"),
    ("de-DE", "415,965", "5€", "€"),
    ("es-ES", "415,965", "5", "$"),      # not Spain's currency: taken back
    ("en-US", "415.965", "5", "€"),
]


# the address's separators, pesetas for 2.5 euros, whether the console warns of the format
ADDRESS_CASES = [
    ({"decimal": ",", "grouping": "."}, "415,965", False),
    ({"decimal": ".", "grouping": " "}, "415.965", False),
    ({"decimal": ",", "grouping": ","}, "415.965", True),
    ({"decimal": ".", "grouping": "."}, "415.965", True),
    ({"decimal": "", "grouping": "."}, "415.965", True),
    # No grouping separator is a fit format (the C locale has none); under a comma the point
    # is then neither separator, so the repair takes it back as typed: 25 euros.
    ({"decimal": ",", "grouping": ""}, "4159,65", False),
    ({"decimal": "", "grouping": ""}, "415.965", True),
]


def type_into_euro(page, text):
    page.click_element("return document.getElementById('Euro');", right_inset=4)
    page.close_dialogs()
    page.key("Ctrl+A")
    for character in text:
        page.type_character(character)
        page.close_dialogs()


def body(page, arguments):
    for language, pesetas, kept, symbol in CASES:
        page.open(lang=language)
        page.click_element("return document.getElementById(arguments[0]);",
                           "tab%d" % page.hook("pageIndex", "Peseta/Euro"))
        type_into_euro(page, "2.5")
        got = page.hook("text", "Peseta")
        type_into_euro(page, "5" + symbol)
        left = page.hook("text", "Euro")
        check(got == pesetas and left == kept,
              "%s: 2.5 euros show %s pesetas (expected %s); 5%s leaves %s (expected %s)"
              % (language, got, pesetas, symbol, left, kept))
    for separators, pesetas, warns in ADDRESS_CASES:
        page.driver.get_log("browser")  # what earlier loads said
        page.open(lang="de-DE", **separators)
        page.click_element("return document.getElementById(arguments[0]);",
                           "tab%d" % page.hook("pageIndex", "Peseta/Euro"))
        type_into_euro(page, "2.5")
        got = page.hook("text", "Peseta")
        said = [entry["message"] for entry in page.driver.get_log("browser")
                if entry["level"] == "WARNING" and "regional format" in entry["message"]]
        check(got == pesetas and bool(said) == warns,
              "%s: 2.5 euros show %s pesetas (expected %s); %s"
              % (separators, got, pesetas, "warned: %s" % said[0] if said else
                 ("no warning" + (" (one expected)" if warns else ""))))


if __name__ == "__main__":
    sys.exit(run(body))
