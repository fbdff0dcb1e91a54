#!/usr/bin/python3
"""Puts the page's static site together, every file that the page loads under a name that
carries its content's hash, so that one load of the page uses one build's files, whatever the
browser's cache holds, and a service worker can keep them forever.

    make_site.py --out SITE --version VERSION --worker sw.js.in
                 [--furniture PROGRAM --node NODE] [--module NAME]... FOLDER...

The FOLDERs hold the site's files under their plain names (view.js, mudatron.wasm,
icons/16.png); a file in a later folder replaces one of the same name in an earlier one. Each
file that the page loads (scripts, style sheet, module, images, fonts, manifest) is written as
NAME.HASH.EXT, its references to the others rewritten first: a text file names another as a
quoted address ("logo.png", 'view.js', an import's './menus.js', which keeps its "./") or in a
style sheet's url(fonts/tahoma.woff2), so its hash follows theirs. The page's modules name each
other so: an import resolves to the hashed file of the same build.
The pages (index.html and the others of pages.json) and the service worker (sw.js, from the
template --worker) keep their names; other files (the fonts' licences) are copied as they are.

The texts the page shows before its module has loaded, or without it, are the model's: PROGRAM
(run with NODE) prints the window's furniture as JSON, and each @FURNITURE:key.key@ in
index.html and the manifest is replaced by that text of it (HTML-escaped in index.html,
JSON-escaped in the manifest). A placeholder left without --furniture is an error.

The site has a page for each window when the FOLDERs hold pages.json, {page: {"window": WORD,
"description": TEXT}} ("index.html" one of them; pages.json itself is not served): each page
is index.html filled with the furniture of its window (PROGRAM run with WORD), its
@PAGE:window@ and @PAGE:description@ with its own, @PAGE:links@ with a link to each other
page, named by that window's caption, and @PAGE:data@ with its window's furniture whole, as JSON
that a <script type="application/json"> holds as it is (every "<" escaped): the page builds its
window from it. @FURNITURE.WORD:key.key@ is a text of the window WORD's
furniture, in any filled file (the manifest's shortcuts). Without pages.json, index.html is the
one page, filled with PROGRAM's furniture as it prints it without a word.

Each --module NAME (a JavaScript module of the FOLDERs) is loaded by index.html before
start.js: the test site adds its test surface (testhook.js) so, and the site for users has
no trace of it.

Writes SITE/files.json: the version, the service worker's cache name and the served name of
each plain name, which the tests and scripts read to find the files. The service worker keeps
exactly the versioned files of that list and the pages, each with its hash. Files of an earlier run into SITE that this one no longer has are
deleted.
"""

import argparse
import hashlib
import json
import os
import html
import re
import subprocess
import sys

# What the page loads: written under hashed names, kept by the service worker.
VERSIONED = (".js", ".css", ".wasm", ".png", ".woff2", ".webmanifest")
TEXT = (".js", ".css", ".webmanifest", ".html")
FIXED = ("index.html", "sw.js")
HASH_LENGTH = 10


def hashed_name(name, data):
    digest = hashlib.sha256(data).hexdigest()[:HASH_LENGTH]
    stem, extension = os.path.splitext(name)
    return "%s.%s%s" % (stem, digest, extension)


def reference(name):
    """A text's reference to the file NAME: in quotes, or in a style sheet's url(), perhaps
    after "./" (a name in a comment's brackets is no reference)."""
    return re.compile(r"(?:(?<=[\"'])|(?<=url\())(\./)?%s(?=[\"')?#])" % re.escape(name))


PLACEHOLDER = re.compile(r"@(FURNITURE|PAGE)(?:\.([a-z]+))?:([A-Za-z0-9_.]+)@")
FILLED = ("index.html", "manifest.webmanifest")
# The page's texts written into it as they are: HTML, and JSON for a script element.
RAW_PAGE_TEXTS = ("links", "data")
PAGES = "pages.json"


class Furniture:
    """The windows' furniture, as PROGRAM (run with NODE) prints it, read once for each
    window; None for a build without it."""

    def __init__(self, program, node):
        self.program = program
        self.node = node
        self.read = {}

    def __call__(self, window=None):
        if self.program is None:
            return None
        if window not in self.read:
            command = [self.node, self.program] + ([window] if window else [])
            printed = subprocess.run(command, check=True, stdout=subprocess.PIPE).stdout
            self.read[window] = json.loads(printed.decode("utf-8"))
        return self.read[window]


def escaped(name, text):
    if name.endswith(".html"):
        return html.escape(text)
    return json.dumps(text, ensure_ascii=False)[1:-1]


def fill(name, text, furniture, window=None, page=None):
    """TEXT (the file NAME) with its placeholders replaced by the texts of the furniture (of
    WINDOW, or of the window a placeholder names) and of the PAGE ({"window", "description",
    "links"}, the links as HTML)."""
    def value(match):
        kind, named, path = match.groups()
        if kind == "PAGE":
            if page is None or named or path not in page:
                raise SystemExit("make_site: %s: no page's text %s" % (name, match.group(0)))
            return page[path] if path in RAW_PAGE_TEXTS else escaped(name, page[path])
        found = furniture(named or window)
        if found is None:
            raise SystemExit("make_site: %s needs the furniture (--furniture) for %s"
                             % (name, match.group(0)))
        for key in path.split("."):
            if not isinstance(found, dict) or key not in found:
                raise SystemExit("make_site: %s: the furniture has no %s" % (name, path))
            found = found[key]
        if not isinstance(found, str):
            raise SystemExit("make_site: %s: %s is no text" % (name, path))
        return escaped(name, found)
    return PLACEHOLDER.sub(value, text)


def read_pages(files):
    """The site's pages, {name: {"window", "description"}}, from pages.json; without it,
    index.html alone, of no named window."""
    if PAGES not in files:
        return {"index.html": None}
    with open(files.pop(PAGES), encoding="utf-8") as data:
        pages = json.load(data)
    if "index.html" not in pages or not all(
            name.endswith(".html") and "/" not in name and isinstance(page.get("window"), str)
            and isinstance(page.get("description"), str) for name, page in pages.items()):
        raise SystemExit("make_site: %s: pages by their names, index.html one of them, each "
                         "with its window and description" % PAGES)
    return pages


def script_json(data):
    """DATA as JSON for the inside of a <script> element: no "<" in it, so that no "</script>"
    or "<!--" ends or bends the element (a "<" stands only in strings, as \u003c)."""
    return json.dumps(data, ensure_ascii=False, separators=(",", ":")).replace("<", "\\u003c")


def page_data(name, window, furniture):
    data = furniture(window)
    if data is None:
        raise SystemExit("make_site: %s needs the furniture (--furniture) for its window's data"
                         % name)
    return script_json(data)


def links(name, pages, furniture):
    """The HTML of the links from the page NAME to the others, by their windows' captions.
    They stand out of the Tab order (tabindex -1): Tab goes round the window's controls alone,
    as in the window, and a browser that moves the focus itself on Shift+Tab (WebKitGTK's)
    wraps round to the window's last field, never to a link; a click, a tap or a screen
    reader's link list opens them."""
    out = []
    for other, page in pages.items():
        if other == name:
            continue
        caption = fill(other, "@FURNITURE:window.caption@", furniture, page["window"])
        out.append('<a href="%s" tabindex="-1">%s</a>' % (
            html.escape("./" if other == "index.html" else other), caption))
    return "".join(out)


START = '<script src="start.js"'


def add_modules(text, modules):
    """index.html's TEXT loading each of MODULES, in order, before start.js."""
    if not modules:
        return text
    at = text.find(START)
    if at < 0:
        raise SystemExit("make_site: index.html has no %s> to load the modules before" % START)
    tags = "".join('<script type="module" src="%s"></script>\n' % html.escape(name)
                   for name in modules)
    return text[:at] + tags + text[at:]


def read_folders(folders):
    files = {}
    for folder in folders:
        for where, _, names in os.walk(folder):
            for name in names:
                if name.endswith(".in"):
                    continue
                path = os.path.join(where, name)
                files[os.path.relpath(path, folder).replace(os.sep, "/")] = path
    return files


def versioned(name):
    return name.endswith(VERSIONED) and name not in FIXED and not name.endswith(".html")


def assemble(files, worker, version, furniture=Furniture(None, None), modules=()):
    """The site's contents: {served name: bytes}, and {plain name: served name}."""
    for name in modules:
        if name not in files or not name.endswith(".js"):
            raise SystemExit("make_site: no module %s in the folders" % name)
    files = dict(files)
    pages = read_pages(files)
    contents = {}
    for name, path in files.items():
        with open(path, "rb") as data:
            contents[name] = data.read()
        if name == "index.html":
            template = add_modules(contents[name].decode("utf-8"), modules)
            for page_name, page in pages.items():
                window = page and page["window"]
                texts = page and dict(page, links=links(page_name, pages, furniture))
                if texts and "@PAGE:data@" in template:
                    texts["data"] = page_data(page_name, window, furniture)
                contents[page_name] = fill(page_name, template, furniture, window,
                                           texts).encode("utf-8")
        elif name in FILLED:
            contents[name] = fill(name, contents[name].decode("utf-8"), furniture).encode("utf-8")
    if "index.html" not in contents:
        raise SystemExit("make_site: no index.html in the folders")
    patterns = {name: reference(name) for name in contents if versioned(name)}

    def needs(name):
        if not name.endswith(TEXT):
            return set()
        text = contents[name].decode("utf-8")
        return {other for other, pattern in patterns.items()
                if other != name and pattern.search(text)}

    served = {}
    output = {}
    waiting = {name: needs(name) for name in contents}
    while waiting:
        ready = sorted(name for name, wanted in waiting.items() if wanted <= served.keys())
        if not ready:
            raise SystemExit("make_site: files that name each other: %s" % sorted(waiting))
        for name in ready:
            data = contents[name]
            if waiting.pop(name):
                text = data.decode("utf-8")
                for other, pattern in patterns.items():
                    text = pattern.sub(
                        lambda match, other=other: (match.group(1) or "") + served[other], text)
                data = text.encode("utf-8")
            served[name] = hashed_name(name, data) if versioned(name) else name
            output[served[name]] = data

    # The service worker: its cache is named after the version and everything it keeps, so a
    # build that changes any file, or the worker itself, installs a cache of its own.
    with open(worker, "rb") as data:
        template = data.read().decode("utf-8")
    kept = list(pages) + sorted(served[name] for name in served if versioned(name))
    hashes = {name: hashlib.sha256(output[name]).hexdigest()[:HASH_LENGTH] for name in kept}
    precache = {"./": hashes["index.html"], **hashes}
    identity = hashlib.sha256(
        (template + json.dumps(precache, sort_keys=True)).encode("utf-8")).hexdigest()
    cache = "mudatron-%s-%s" % (version, identity[:HASH_LENGTH])
    script = (template.replace("@CACHE@", cache)
              .replace("@FILES@", json.dumps(precache, indent=2)))
    output["sw.js"] = script.encode("utf-8")
    served["sw.js"] = "sw.js"
    listing = {"version": version, "cache": cache, "files": dict(sorted(served.items()))}
    output["files.json"] = (json.dumps(listing, indent=2) + "\n").encode("utf-8")
    return output, served


def leftovers(site, served):
    """Files in SITE from an earlier run: the plain names of versioned files, and hashed names
    of them that this run did not write."""
    current = set(served.values())
    old = []
    for name in served:
        if not versioned(name):
            continue
        stem, extension = os.path.splitext(name)
        folder = os.path.join(site, os.path.dirname(name))
        if not os.path.isdir(folder):
            continue
        pattern = re.compile(r"^%s(\.[0-9a-f]{%d})?%s$" % (
            re.escape(os.path.basename(stem)), HASH_LENGTH, re.escape(extension)))
        for entry in os.listdir(folder):
            relative = os.path.join(os.path.dirname(name), entry).replace(os.sep, "/")
            if pattern.match(entry) and relative not in current:
                old.append(os.path.join(folder, entry))
    return old


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--out", required=True)
    parser.add_argument("--version", required=True)
    parser.add_argument("--worker", required=True)
    parser.add_argument("--furniture", help="the program that prints the window's furniture")
    parser.add_argument("--node", default="node", help="what runs that program")
    parser.add_argument("--module", action="append", default=[], dest="modules",
                        help="a module that index.html loads before start.js")
    parser.add_argument("folders", nargs="+")
    arguments = parser.parse_intermixed_args()

    furniture = Furniture(arguments.furniture, arguments.node)
    output, served = assemble(read_folders(arguments.folders), arguments.worker,
                              arguments.version, furniture, arguments.modules)
    for name, data in output.items():
        path = os.path.join(arguments.out, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        # Unchanged files keep their time stamps (and a server's validators); the list is
        # always written, as the build's mark that the site is up to date.
        if os.path.exists(path) and name != "files.json":
            with open(path, "rb") as existing:
                if existing.read() == data:
                    continue
        with open(path + ".part", "wb") as target:
            target.write(data)
        os.replace(path + ".part", path)
    for path in leftovers(arguments.out, served):
        os.remove(path)
    return 0


if __name__ == "__main__":
    sys.exit(main())
