#!/usr/bin/env python3
"""Checks that each of the window's own strings is written in one file under src/.

    one_home_test.py SRC_DIR

Every face draws the window's furniture (caption, hint strip, menus, About box, failure boxes,
what screen readers hear) from src/view/window.cpp and the page tables; a second copy of one
of these strings in a face is how the faces begin to drift apart. Generated files (the page's
index.html and manifest are filled in at build time) are not under src/.
"""

import os
import sys

STRINGS = [
    "Mudatron de Unidades",
    "PUNTO COMO SEPARADOR",
    "Calculadora de Windows",
    "Calculadora no disponible",
    "Catalogo de productos no disponible",
    "Catálogo de Productos",
    "Mudatron de unidades de ingeniería",
    "Queremos facilitar nuestro trabajo",
    "Logotipo de ZELMORA",
    "Escriba el número con punto",
    "ZELMORA INSTRUMENTACION INDUSTRIAL",
]


def main():
    src = sys.argv[1]
    homes = {text: [] for text in STRINGS}
    for folder, _, files in os.walk(src):
        for name in files:
            path = os.path.join(folder, name)
            try:
                with open(path, encoding="utf-8") as f:
                    content = f.read()
            except (UnicodeDecodeError, OSError):
                continue  # pictures and other binary files
            for text in STRINGS:
                if text in content:
                    homes[text].append(os.path.relpath(path, src))
    failed = False
    for text, files in homes.items():
        if len(files) != 1:
            failed = True
            where = ", ".join(sorted(files)) if files else "no file"
            print(f"\"{text}\" stands in {where}")
    if failed:
        return 1
    print(f"each of {len(STRINGS)} strings stands in one file")
    return 0


if __name__ == "__main__":
    sys.exit(main())
