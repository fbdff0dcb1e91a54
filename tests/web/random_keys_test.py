#!/usr/bin/python3
"""Random keys on every page of the page in a browser: whatever is typed or pasted goes through
the model, and no input may break the module (no C++ fault, abort or exception in the page).

For SECONDS (60 by default), page after page: a random field gets the focus and takes a random
sequence of keys (digits, signs, points and commas, exponents, letters, blanks, Backspace,
Delete, the caret keys, Ctrl+A, Tab and Shift+Tab), pastes of random texts, and words composed
as a phone's keyboard composes them (growing and shrinking, then committed); every dialog that
opens is closed with its button. Afterwards every page must still convert: a known value typed
into one field shows its known conversion in another, and the page has logged no error at all
on the console (a fault that the model catches is logged as one).

    random_keys_test.py [--site DIR] [--seconds N | --rounds N] [--seed N]

The keys come from a seed: --seed, else MUDATRON_SEED (a number, or `random` for a fresh one),
else a fixed one, so that every run of ./test plays the same keys; the run prints it. A run
lasts SECONDS, or ROUNDS visits to the pages; a failure prints the command that plays the same
keys again, with the number of visits the failing run made.
"""

import os
import random
import sys
import time

from page_checks import check, console_errors, problems, run
from mudatron_outcome import replay, seed  # noqa: I100 (page_checks puts scripts/ on the path)

PAGES = ["Temperatura", "Presión", "Caudal y Volumen", "Velocidad y longitud", "Peso",
         "Unidades ingeniería", "Peseta/Euro"]
CHARACTERS = "0123456789" * 3 + "..--+eE,, aZx&Hº€"
KEYS = ["Backspace", "Delete", "Left", "Right", "Home", "End", "Ctrl+A", "Tab", "Shift+Tab",
        "Enter", "Escape", "Space"]

# After the storm, each page converts a known value: page, field typed, text, field read, text.
# The scaling page first gets its ranges back (4 to 20 against 0 to 100).
CONVERSIONS = [
    ("Unidades ingeniería", "Z_SMin", "4", None, None),
    ("Unidades ingeniería", "Z_SMax", "20", None, None),
    ("Unidades ingeniería", "Z_UMin", "0", None, None),
    ("Unidades ingeniería", "Z_UMax", "100", None, None),
    ("Unidades ingeniería", "Z_SX", "12", "Z_UX", "50"),
    ("Temperatura", "TºC", "100", "TºF", "212"),
    ("Presión", "Bar", "1", "mBar", "1000"),
    ("Caudal y Volumen", "C_litm", "60", "C_lits", "1"),
    ("Velocidad y longitud", "V_msg", "1", "V_mmin", "60"),
    ("Peso", "W_K", "1", "W_gr", "1000"),
    ("Peseta/Euro", "Euro", "5", "Peseta", "831.93"),
]


def show_page(page, caption):
    page.click_element("return document.getElementById(arguments[0]);",
                       "tab%d" % page.hook("pageIndex", caption))
    page.close_dialogs()


def focus_field(page, name):
    page.click_element("return document.getElementById(arguments[0]);", name, right_inset=4)
    page.close_dialogs()


def compose(page, rng):
    """A word composed as a phone's keyboard composes it: it grows and shrinks one character
    at a time, then is committed (or, emptied, just ends)."""
    word = ""
    for _ in range(rng.randint(1, 8)):
        if word and rng.random() < 0.25:
            word = word[:-1]
        else:
            word += rng.choice(CHARACTERS)
        page.cdp("Input.imeSetComposition",
                 {"text": word, "selectionStart": len(word), "selectionEnd": len(word)})
    if word:
        page.cdp("Input.insertText", {"text": word})


def options(parser):
    parser.add_argument("--seconds", type=float, default=60)
    parser.add_argument("--rounds", type=int, default=None,
                        help="this many visits to the pages, instead of SECONDS")
    parser.add_argument("--seed", type=int, default=None)


def replay_command(arguments, seed_, rounds):
    return replay(["/usr/bin/python3", os.path.abspath(__file__), "--site",
                   os.path.abspath(arguments.site), "--seed", str(seed_), "--rounds",
                   str(rounds)])


def body(page, arguments):
    seed_ = seed(arguments.seed)
    print("seed %d" % seed_, flush=True)
    visits = [0]
    try:
        storm(page, arguments, seed_, visits)
    except BaseException:
        print("failed in visit %d; to play the same keys again:\n  %s"
              % (visits[0], replay_command(arguments, seed_, visits[0])), flush=True)
        raise
    if problems:
        print("to play the same keys again:\n  %s"
              % replay_command(arguments, seed_, visits[0]), flush=True)


def storm(page, arguments, seed_, visits):
    """The random keys, then the checks; VISITS[0] counts the visits to the pages."""
    rng = random.Random(seed_)
    keys = pastes = compositions = dialogs = 0
    page.open()
    end = time.monotonic() + arguments.seconds

    def going():
        if arguments.rounds is not None:
            return round_ < arguments.rounds
        return time.monotonic() < end

    round_ = 0
    while going():
        caption = PAGES[round_ % len(PAGES)]
        round_ += 1
        visits[0] = round_
        show_page(page, caption)
        cycle = page.hook("tabCycle")[1:]
        focus_field(page, rng.choice(cycle))
        for _ in range(rng.randint(10, 40)):
            choice = rng.random()
            if choice < 0.6:
                page.type_character(rng.choice(CHARACTERS))
            elif choice < 0.9:
                page.key(rng.choice(KEYS))
            elif choice < 0.95:
                compose(page, rng)
                compositions += 1
            else:
                text = "".join(rng.choice(CHARACTERS) for _ in range(rng.randint(0, 20)))
                if page.put_on_clipboard(text) is True:
                    page.key("Ctrl+V")
                    pastes += 1
            keys += 1
            dialogs += len(page.close_dialogs())
    print("%d keys, %d pastes, %d compositions, %d dialogs on %d visits to the pages"
          % (keys, pastes, compositions, dialogs, round_), flush=True)

    for caption, field, text, other, expected in CONVERSIONS:
        show_page(page, caption)
        focus_field(page, field)
        page.key("Ctrl+A")
        for character in text:
            page.type_character(character)
        page.close_dialogs()
        if other is None:
            continue
        got = page.hook("text", other)
        check(got == expected, "%s still converts: %s typed into %s shows %s in %s (expected %s)"
              % (caption, text, field, got, other, expected))
    errors = console_errors(page.driver)
    check(not errors, "the page logged no errors (%s)" % errors[:5])
    print("seed %d, %d visits" % (seed_, round_))


if __name__ == "__main__":
    sys.exit(run(body, options))
