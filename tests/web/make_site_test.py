#!/usr/bin/python3
"""make_site.py on a small site of its own, without a browser:

- a module's imports ('./b.js') name the hashed file of the same build and keep their "./",
  and a change to the imported module changes the importer's name too;
- files.json lists every module, and the service worker keeps each with its hash;
- the furniture's texts fill index.html (HTML-escaped) and the manifest (JSON-escaped), from a
  program that prints them; a placeholder left without that program, or naming a text the
  furniture lacks, stops the build;
- with pages.json, a page for each window: index.html filled with that window's furniture
  (the program run with the window's word), its description, a link to each other page and
  the window's furniture whole as JSON in a script element (no "<" in it, so that a text
  holding "</script>" cannot end the element), every page kept by the service worker, and the
  manifest naming a window's text by its word;
  a page that pages.json names wrongly stops the build;
- a module given with --module, from a later folder (the test site's test surface), is loaded
  by index.html before start.js under its hashed name, and a site made without it has no
  trace of it; a --module that no folder holds stops the build.

    make_site_test.py
"""

import json
import os
import re
import subprocess
import sys
import tempfile

MAKE_SITE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "src", "web",
                         "make_site.py")
FURNITURE = {"window": {"caption": "A <b>&</b> \"caption\""}, "about": {"product": "Ñandú \"1\""}}
# The furniture of the windows named by a word, which the program prints when given it.
WINDOWS = {"uno": {"window": {"caption": "Uno & 1"}, "about": {"product": "P"}},
           "dos": {"window": {"caption": "Dos <2>"}, "about": {"product": "P"},
                   "pages": [{"caption": "</script><!-- ñ"}]}}
FURNITURE_PROGRAM = ("import json, sys\n"
                     "windows = %r\n"
                     "print(json.dumps(windows[sys.argv[1]] if len(sys.argv) > 1 else %r))\n")

problems = []


def check(condition, message):
    print(("ok " if condition else "FAIL ") + message, flush=True)
    if not condition:
        problems.append(message)


def write(folder, name, text):
    path = os.path.join(folder, name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as data:
        data.write(text)


def make(folder, sources, furniture=True, extra=(), modules=()):
    """Runs make_site.py on SOURCES (and the folders EXTRA, with the --module names
    MODULES) into FOLDER/site: its exit status and files.json."""
    out = os.path.join(folder, "site")
    command = [sys.executable, MAKE_SITE, "--out", out, "--version", "1.2.3.4",
               "--worker", os.path.join(sources, "sw.js.in")]
    if furniture:
        program = os.path.join(folder, "furniture.py")
        write(folder, "furniture.py", FURNITURE_PROGRAM % (WINDOWS, FURNITURE))
        command += ["--furniture", program, "--node", sys.executable]
    for name in modules:
        command += ["--module", name]
    result = subprocess.run(command + [sources, *extra], stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE)
    if result.returncode != 0:
        return result.returncode, None
    with open(os.path.join(out, "files.json"), encoding="utf-8") as data:
        return 0, json.load(data)


def read(folder, name):
    with open(os.path.join(folder, "site", name), encoding="utf-8") as data:
        return data.read()


def sources(folder, b_text="export const b = 1;\n", index_extra=""):
    src = os.path.join(folder, "src")
    write(src, "index.html", "<title>@FURNITURE:window.caption@</title>\n"
          "<link rel=\"modulepreload\" href=\"a.js\">%s\n"
          "<script src=\"start.js\" defer></script>\n" % index_extra)
    write(src, "start.js", "var started = true;\n")
    write(src, "manifest.webmanifest", "{\"name\": \"@FURNITURE:about.product@\"}\n")
    write(src, "a.js", "import { b } from './b.js';\nimport { c } from './sub/c.js';\n"
          "export const a = b + c;\n")
    write(src, "b.js", b_text)
    write(src, "sub/c.js", "export const c = 2;\n")
    write(src, "sw.js.in", "const FILES = @FILES@;\n")
    return src


def main():
    with tempfile.TemporaryDirectory() as folder:
        status, listing = make(folder, sources(folder))
        check(status == 0, "the site is made")
        if status:
            return 1
        files = listing["files"]
        check(all(re.fullmatch(r"%s\.[0-9a-f]{10}\.js" % stem, files[stem + ".js"])
                  for stem in ("a", "b", "sub/c")), "every module is listed under a hashed name")
        a = read(folder, files["a.js"])
        check("from './%s';" % files["b.js"] in a and "from './%s';" % files["sub/c.js"] in a,
              "a.js imports the hashed b.js and sub/c.js, with their ./ (%r)" % a)
        worker = read(folder, "sw.js")
        check(all(files[name] in worker for name in ("a.js", "b.js", "sub/c.js")),
              "the service worker keeps every module")
        index = read(folder, "index.html")
        check("<title>A &lt;b&gt;&amp;&lt;/b&gt; &quot;caption&quot;</title>" in index,
              "index.html has the caption, escaped (%r)" % index)
        check("href=\"%s\"" % files["a.js"] in index, "index.html preloads the hashed a.js")
        manifest = json.loads(read(folder, files["manifest.webmanifest"]))
        check(manifest["name"] == FURNITURE["about"]["product"],
              "the manifest's name is the product's (%r)" % manifest["name"])

    with tempfile.TemporaryDirectory() as folder:
        _, first = make(folder, sources(folder))
        _, second = make(folder, sources(folder, b_text="export const b = 2;\n"))
        check(first["files"]["a.js"] != second["files"]["a.js"] and
              first["files"]["sub/c.js"] == second["files"]["sub/c.js"],
              "a change to b.js renames b.js and a.js, which imports it, and no other")
        check(not os.path.exists(os.path.join(folder, "site", first["files"]["a.js"])),
              "the earlier a.js is gone")

    with tempfile.TemporaryDirectory() as folder:
        status, _ = make(folder, sources(folder), furniture=False)
        check(status != 0, "a placeholder without the furniture stops the build")
    with tempfile.TemporaryDirectory() as folder:
        status, _ = make(folder, sources(folder, index_extra="@FURNITURE:window.nothing@"))
        check(status != 0, "a placeholder for a text the furniture lacks stops the build")

    with tempfile.TemporaryDirectory() as folder:
        hook = os.path.join(folder, "hook")
        write(hook, "hook.js", "import { a } from './a.js';\nwindow.hooked = a;\n")
        status, listing = make(folder, sources(folder), extra=[hook], modules=["hook.js"])
        check(status == 0, "the site with a module of its own is made")
        if status == 0:
            files = listing["files"]
            index = read(folder, "index.html")
            tag = "<script type=\"module\" src=\"%s\"></script>" % files["hook.js"]
            check(tag in index and index.index(tag) < index.index("<script src=\"%s\""
                                                                  % files["start.js"]),
                  "index.html loads the hashed hook.js before start.js (%r)" % index)
            check("from './%s';" % files["a.js"] in read(folder, files["hook.js"]),
                  "hook.js imports the hashed a.js")
        status, listing = make(folder, sources(folder), extra=[hook])
        check(status == 0 and "hook.js" in listing["files"] and
              "hook" not in read(folder, "index.html"),
              "without --module, index.html loads no such module")
        status, _ = make(folder, sources(folder), modules=["hook.js"])
        check(status != 0, "a --module that no folder holds stops the build")

    with tempfile.TemporaryDirectory() as folder:
        src = sources(folder, index_extra="<meta content=\"@PAGE:description@\">"
                      "<main data-window=\"@PAGE:window@\"></main><nav>@PAGE:links@</nav>"
                      "<script type=\"application/json\" id=\"data\">@PAGE:data@</script>")
        write(src, "manifest.webmanifest", "{\"name\": \"@FURNITURE:about.product@\", "
              "\"shortcuts\": [\"@FURNITURE.dos:window.caption@\"]}\n")
        write(src, "pages.json", json.dumps({
            "index.html": {"window": "uno", "description": "El \"uno\""},
            "dos.html": {"window": "dos", "description": "El dos"}}))
        status, listing = make(folder, src)
        check(status == 0, "a site of two windows' pages is made")
        if status == 0:
            files = listing["files"]
            index, dos = read(folder, "index.html"), read(folder, "dos.html")
            check(files.get("dos.html") == "dos.html" and "pages.json" not in files,
                  "dos.html is served under its own name, pages.json not at all (%r)" % files)
            check("<title>Uno &amp; 1</title>" in index and "<title>Dos &lt;2&gt;</title>" in dos,
                  "each page has its window's caption (%r, %r)" % (index, dos))
            check("data-window=\"uno\"" in index and "data-window=\"dos\"" in dos,
                  "each page names its window")
            check("content=\"El &quot;uno&quot;\"" in index and "content=\"El dos\"" in dos,
                  "each page has its description, escaped")
            check("<nav><a href=\"dos.html\" tabindex=\"-1\">Dos &lt;2&gt;</a></nav>" in index
                  and "<nav><a href=\"./\" tabindex=\"-1\">Uno &amp; 1</a></nav>" in dos,
                  "each page links to the other by its window's caption")
            check("href=\"%s\"" % files["a.js"] in dos, "dos.html preloads the hashed a.js too")
            for page, window in ((index, "uno"), (dos, "dos")):
                held = re.search(r'<script type="application/json" id="data">(.*?)</script>',
                                 page, re.S)
                check(held is not None and "<" not in held.group(1)
                      and json.loads(held.group(1)) == WINDOWS[window],
                      "the page of %s holds its window's furniture whole, with no \"<\" (%r)"
                      % (window, held and held.group(1)))
            worker = read(folder, "sw.js")
            check("\"dos.html\":" in worker and "\"index.html\":" in worker,
                  "the service worker keeps both pages")
            manifest = json.loads(read(folder, files["manifest.webmanifest"]))
            check(manifest["shortcuts"] == ["Dos <2>"] and manifest["name"] == "Ñandú \"1\"",
                  "the manifest names the window dos's caption by its word (%r)" % manifest)
        write(src, "pages.json", json.dumps({"dos.html": {"window": "dos", "description": ""}}))
        status, _ = make(folder, src)
        check(status != 0, "pages.json without index.html stops the build")

    print("%d problems" % len(problems))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
