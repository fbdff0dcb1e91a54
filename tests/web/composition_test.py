#!/usr/bin/python3
"""A composing keyboard ends where the same keys pressed one at a time end.

Android's keyboards compose: the word being typed grows under the keyboard's underline and is
committed at the end. Chromium's DevTools protocol plays that as such a keyboard sends it: the
composition growing one character at a time (Input.imeSetComposition), then the word committed
(Input.insertText). Each case is played so on a fresh page, and its keys are pressed one at a
time on another fresh page; afterwards both pages must show the same texts in every field, the
same caret, the same focus, the same dialogs (each opened as often), the same beeps and Num
Lock presses of the repair, and must still answer alike when one more digit is typed.

A keyboard also edits its word as it shows it: a character the repair refused is deleted, a
digit in the middle replaced, the caret moved inside the word, a word committed that differs
from the last update (a suggestion, a space after it). The field must end as the word the
keyboard shows, so each such case is compared with the committed word typed key by key. The
instrument window's pages (instrumentos.html) have input handling of their own and are played
alike.

The page must also judge a composition against the selection that the user last made, when
the browser reports no selection move on the field (Safari before 18 fires no selectionchange
on a field): the page is loaded with its selection listeners of the fields disabled, the
selection is moved as a phone's handles move it, and a composition typed over it must end as
the same key typed on a page that saw the move.

    composition_test.py [--site DIR] [--phone]

With --phone the pages are a phone's screen with touch (as scripts/web-scenario --phone).
"""

import sys

from page_checks import check, console_errors, run  # first: it finds scripts/
from mudatron_web import KEYS  # noqa: E402

# name, page, field, keys pressed first, the composition as it grows, the word committed, the
# same typed key by key, and the field's text that both must end with.
CASES = [
    ("a valid number", "Presión", "mBar", [], ["2", "2.", "2.5"], "2.5", list("2.5"), "2.5"),
    ("a character the repair takes out", "Peseta/Euro", "Peseta", ["Ctrl+A"],
     ["1", "12", "12a", "12a3"], "12a3", list("12a3"), "123"),
    ("a doubled decimal point", "Caudal y Volumen", "C_m3h", [], ["3", "3.", "3..", "3..5"],
     "3..5", list("3..5"), "3.5"),
    ("an exponent", "Presión", "Bar", [], ["1", "1e", "1e-", "1e-3"], "1e-3", list("1e-3"),
     "1e-3"),
    ("a minus sign", "Temperatura", "TºC", [], ["-", "-4", "-40"], "-40", list("-40"), "-40"),
    ("a doubled minus sign", "Peseta/Euro", "Euro", ["Ctrl+A"], ["-", "--", "--5"], "--5",
     list("--5"), "5"),
    ("a letter in mBar", "Presión", "mBar", [], ["1", "1x", "1x2"], "1x2", list("1x2"), "12"),
    ("Backspace inside a composition", "Presión", "mBar", [], ["1", "12", "1", "13"], "13",
     ["1", "2", "Backspace", "3"], "13"),
    ("the whole composition taken back", "Presión", "mBar", [], ["1", "12", "1", ""], "",
     ["1", "2", "Backspace", "Backspace"], "0"),
    ("more than the field holds", "Peseta/Euro", "Euro", ["Ctrl+A"],
     ["0.0000000012"[:n] for n in range(1, 13)], "0.0000000012", list("0.0000000012"),
     "0.00000000"),
    ("a limit crossed inside a composition", "Peseta/Euro", "Peseta", ["Ctrl+A"],
     ["9" * n for n in range(1, 12)], "9" * 11, list("9" * 11), "0"),
    ("a limit crossed by the conversion, then more digits", "Peseta/Euro", "Euro", ["Ctrl+A"],
     ["601012115"[:n] for n in range(1, 10)], "601012115", list("601012115"), "0"),
]

# Words the keyboard edits as it shows them: a character deleted that the repair refused, a
# digit replaced, the caret moved inside the word, a commit other than the last update. Each
# ends as the committed word typed key by key ends, every field alike; a character refused and
# then deleted presses Num Lock as it did when it first appeared, and never again (the last
# number: a letter in an empty field presses it twice, the repair's and its Backspace's). An update is
# the word, or the word and the caret inside it. Name, page, field, keys pressed first, the
# updates, the word committed, the field's text then, Num Lock presses beyond the typed word's.
WORDS = [
    ("a letter deleted after the repair took it back", "Peseta/Euro", "Euro", ["Ctrl+A"],
     ["9", "9a", "9", "95"], "95", "95", 0),
    ("a letter deleted inside the word", "Presión", "mBar", [],
     ["1", "12", "12x", "12x3", ("123", 2), ("123", 3)], "123", "123", 0),
    ("a letter deleted at the start of the word", "Velocidad y longitud", "V_msg", ["Ctrl+A"],
     ["a", "a5", ("5", 0), ("5", 1)], "5", "5", 2),
    ("a doubled decimal point deleted", "Caudal y Volumen", "C_m3h", [],
     ["3", "3.", "3..", "3.", "3.5"], "3.5", "3.5", 0),
    ("a doubled minus sign deleted", "Temperatura", "TºC", [], ["-", "--", "-", "-4", "-40"],
     "-40", "-40", 1),
    ("a digit in the middle replaced", "Presión", "Bar", [],
     ["1", "12", "123", ("143", 2), ("143", 3)], "143", "143", 0),
    ("a digit replaced on the scaling page", "Unidades ingeniería", "Z_SX", [],
     ["1", "11", "111", ("151", 2), ("151", 3)], "151", "151", 0),
    ("the caret moved inside the composition", "Peseta/Euro", "Peseta", ["Ctrl+A"],
     ["1", "12", ("12", 1), ("132", 2), ("132", 3), "1324"], "1324", "1324", 0),
    ("a suggestion committed over a slip", "Peseta/Euro", "Euro", ["Ctrl+A"],
     ["1", "12", "12a"], "125", "125", 0),
    ("an autocorrection of the whole word", "Peso", "W_K", ["Ctrl+A"], ["3", "3x"], "34", "34",
     0),
    ("a space committed after the word", "Presión", "mBar", [], ["2", "25"], "25 ", "25 ", 0),
    ("a character beyond MaxLength, then one deleted before it", "Peseta/Euro", "Euro",
     ["Ctrl+A"], ["0.12345678"[:n] for n in range(1, 11)] + ["0.123456789", ("0.12356789", 5),
                                                              ("0.12356789", 10)],
     "0.12356789", "0.12356789", 0),
]

# The same on the instrument window's linked pages (their own input repair and limits): name,
# page, field, keys pressed first, the updates, the word committed, the field's text then, Num
# Lock presses beyond the typed word's.
INSTRUMENT_WORDS = [
    ("a temperature composed", "Termopares", "TP_C", [], ["1", "10", "100"], "100", "100", 0),
    ("a letter deleted inside a reading", "Termopares", "mV_K", [],
     ["4", "4.", "4.x", "4.", "4.0", "4.09", "4.096"], "4.096", "4.096", 0),
    ("a resistance's last digit replaced", "Termorresistencias", "Pt100", [],
     ["1", "13", "139", ("138", 3)], "138", "138", 0),
    ("a current composed on the loop", "Lazo 4-20 mA", "mA", [], ["1", "12"], "12", "12", 0),
]
INSTRUMENTS = "instrumentos.html"

# Selections moved as a phone's handles move them, then one character: field, text typed first,
# the selection made (start, end), the character, and the field's text then.
SELECTIONS = [
    ("mBar", "123", (0, 2), "4", "43"),
    ("mBar", "123", (1, 1), "5", "1523"),
    ("Bar", "1.5", (1, 3), "x", "1"),
]

# Before the page's own script: fields take no selectionchange or select listener, as in a
# browser that reports no selection move on a field.
NO_SELECTION_EVENTS = """
  window.droppedSelectionListeners = 0;
  const add = EventTarget.prototype.addEventListener;
  HTMLInputElement.prototype.addEventListener = function (type, ...rest) {
    if (type === 'selectionchange' || type === 'select') {
      window.droppedSelectionListeners++;
      return undefined;
    }
    return add.call(this, type, ...rest);
  };
"""


def show(page, caption, field):
    page.click_element("return document.getElementById(arguments[0]);",
                       "tab%d" % page.hook("pageIndex", caption))
    page.close_dialogs()
    page.click_element("return document.getElementById(arguments[0]);", field, right_inset=4)
    page.close_dialogs()


def press(page, key):
    if key in KEYS:
        page.key(key)
    else:
        page.type_character(key)


def compose(page, growing, word):
    for update in growing:
        text, caret = update if isinstance(update, tuple) else (update, len(update))
        page.cdp("Input.imeSetComposition",
                 {"text": text, "selectionStart": caret, "selectionEnd": caret})
    # A composition emptied ends there: there is no word to commit.
    if word:
        page.cdp("Input.insertText", {"text": word})


def state(page):
    """What the user sees (every field's text, the focus, the caret) and hears (the beeps), the
    repair's Num Lock presses, and the dialogs opened since the last look, once every dialog has
    been closed with its button."""
    if not page.wait_idle():
        return "the page stays busy"
    open_ = page.hook("openDialog")
    closed = page.close_dialogs()
    return {
        "dialog open": open_,
        "dialogs": page.hook("dialogs"),
        "closed": closed,
        "fields": {name: page.hook("text", name) for name in page.hook("fieldNames")},
        "focus": page.hook("focus"),
        "selection": page.hook("selection"),
        "beeps": page.hook("beeps"),
        "Num Lock presses": page.hook("numLocks"),
    }


def differences(composed, typed, num_locks=0):
    """What differs; NUM_LOCKS more Num Lock presses composed than typed are expected."""
    if not isinstance(composed, dict) or not isinstance(typed, dict):
        return ["composed: %s, typed: %s" % (composed, typed)]
    typed = dict(typed, **{"Num Lock presses": typed["Num Lock presses"] + num_locks})
    out = []
    for key in typed:
        if key == "fields":
            for name, text in typed[key].items():
                if composed[key].get(name) != text:
                    out.append("%s: composed %r, typed %r" % (name, composed[key].get(name), text))
        elif composed[key] != typed[key]:
            out.append("%s: composed %r, typed %r" % (key, composed[key], typed[key]))
    if len(out) > 6:
        out[5:] = ["... and %d more" % (len(out) - 5)]
    return out


def play(page, caption, field, first, act, path="index.html"):
    """The field's state after ACT, then after one more digit typed, on the window at PATH."""
    page.open(path)
    show(page, caption, field)
    for key in first:
        page.key(key)
    act()
    after = state(page)
    page.type_character("7")
    return after, state(page)


def composition_case(page, name, caption, field, first, updates, word, keys, expected,
                     num_locks=0, path="index.html"):
    """1 when the composed word and the keys typed one at a time end apart, or not as EXPECTED."""
    composed = play(page, caption, field, first, lambda: compose(page, updates, word), path)
    typed = play(page, caption, field, first, lambda: [press(page, key) for key in keys], path)
    problems = differences(composed[0], typed[0], num_locks)
    problems += ["then 7: " + line for line in differences(composed[1], typed[1], num_locks)]
    for how, result in (("typed key by key", typed[0]), ("composed", composed[0])):
        if isinstance(result, dict) and result["fields"][field] != expected:
            problems.append("%s %s shows %r, not %r" % (field, how, result["fields"][field],
                                                        expected))
    if problems:
        print("FAIL %s (%r in %s):\n  %s" % (name, word, field, "\n  ".join(problems)),
              flush=True)
        return 1
    print("ok %s: %r in %s ends as %r, dialogs %s, beeps %d"
          % (name, word, field, expected, typed[0]["closed"], typed[0]["beeps"]), flush=True)
    return 0


def composition_cases(page):
    failures = 0
    for name, caption, field, first, growing, word, keys, expected in CASES:
        failures += composition_case(page, name, caption, field, first, growing, word, keys,
                                     expected)
    for name, caption, field, first, updates, word, expected, num_locks in WORDS:
        failures += composition_case(page, name, caption, field, first, updates, word,
                                     list(word), expected, num_locks)
    for name, caption, field, first, updates, word, expected, num_locks in INSTRUMENT_WORDS:
        failures += composition_case(page, name, caption, field, first, updates, word,
                                     list(word), expected, num_locks, INSTRUMENTS)
    return failures


def selection_cases(driver, page):
    failures = 0
    for field, text, (start, end), character, expected in SELECTIONS:
        results = []
        for blind in (True, False):
            script = None
            if blind:
                script = driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument",
                                                {"source": NO_SELECTION_EVENTS})["identifier"]
            try:
                page.open()
            finally:
                if script is not None:
                    driver.execute_cdp_cmd("Page.removeScriptToEvaluateOnNewDocument",
                                           {"identifier": script})
            dropped = page.script("return window.droppedSelectionListeners || 0;")
            if blind and dropped == 0:
                failures += 1
                print("FAIL the page's selection listeners were not disabled", flush=True)
            show(page, "Presión", field)
            for key in text:
                page.type_character(key)
            page.script("document.getElementById(arguments[0]).setSelectionRange(arguments[1], "
                        "arguments[2]);", field, start, end)
            if blind:
                compose(page, [character], character)
            else:
                page.type_character(character)
            results.append(state(page))
        problems = differences(*results)
        if isinstance(results[1], dict) and results[1]["fields"][field] != expected:
            problems.append("typed key by key: %r, not %r" % (results[1]["fields"][field],
                                                              expected))
        if problems:
            failures += 1
            print("FAIL %r over %s..%s of %s in %s, no selection events:\n  %s"
                  % (character, start, end, text, field, "\n  ".join(problems)), flush=True)
        else:
            print("ok %r composed over %s..%s of %s in %s, no selection events: %s"
                  % (character, start, end, text, field, expected), flush=True)
    return failures


def body(page, arguments):
    failures = composition_cases(page) + selection_cases(page.driver, page)
    check(failures == 0, "every case ends as the same keys typed one at a time do (%d did not)"
          % failures)
    errors = console_errors(page.driver)
    check(not errors, "the page logged no errors (%s)" % errors[:5])


def options(parser):
    parser.add_argument("--phone", action="store_true")


def chromium_for(arguments):
    return {"width": 360, "height": 740, "mobile": True} if arguments.phone else {}


if __name__ == "__main__":
    sys.exit(run(body, options, chromium_for=chromium_for))
