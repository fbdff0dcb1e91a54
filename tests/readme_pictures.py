#!/usr/bin/env python3
"""Checks that every picture the README shows exists and is one that a tour takes.

    readme_pictures.py README.md docs/tour.scn docs/tour-instrumentos.scn

The tour's `shot NAME` lines save NAME.png, and NAME-dialog.png when the action before the
shot opened a dialog; `scripts/shots` takes the tour and refreshes docs/shots/. The same tour
played in a browser by `scripts/web-shots` saves web-NAME.png and, at a phone's width,
web-movil-NAME.png. A picture that no tour line takes would go stale unseen.
"""

import os
import re
import sys


def main():
    readme, tours = sys.argv[1], sys.argv[2:]
    root = os.path.dirname(os.path.abspath(readme))
    shots = set()
    for tour in tours:
        for line in open(tour, encoding="utf-8"):
            match = re.match(r"^shot\s+(\S+)", line)
            if match:
                for prefix in ("", "web-", "web-movil-", "win-"):
                    shots.update({prefix + match.group(1) + ".png",
                                  prefix + match.group(1) + "-dialog.png"})
    problems = 0
    pictures = re.findall(r"!\[[^\]]*\]\(([^)]+\.png)\)", open(readme, encoding="utf-8").read())
    for picture in pictures:
        if not os.path.isfile(os.path.join(root, picture)):
            print(f"{picture}: shown by the README but missing")
            problems += 1
        elif picture.startswith("docs/shots/") and os.path.basename(picture) not in shots:
            print(f"{picture}: no `shot` line of {' or '.join(tours)} takes it")
            problems += 1
    if not pictures:
        print("the README shows no picture")
        problems += 1
    print(f"{len(pictures)} pictures, {problems} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
