#!/usr/bin/python3
"""web_pack.py BUILD ICON_TOOL SITE SINGLE: makes the site and the page in one file from the page's
build (BUILD/web/index.html, kurvolant.js, kurvolant.wasm) and web/ (page.js, offline.js, sw.js,
animation_worker.js).

SITE gets the page's files with versioned addresses (?v= and a hash of the build: servers may keep
them for a year), icons painted by ICON_TOOL (kurvolant_make_icon), the web app manifest and the
service worker that keeps this build for use without a network (each file's SHA-256 in it). SINGLE
is the page with its scripts and the module inline (the wasm as base64), which browsers run from
file:// too. Both pages carry a Content-Security-Policy that allows their own inline scripts by
their hashes and no other inline script."""
import base64
import hashlib
import json
import os
import re
import subprocess
import sys

ROOT = os.path.realpath(os.path.join(os.path.dirname(__file__), ".."))
ICON_SIZES = (32, 192, 512)  # the favicon, and the manifest's icons
FAVICON = "icon-32.png"
COLOUR = "#d4d4d4"  # the page's background (web/index.html)


def read(path):
    with open(path, "rb") as f:
        return f.read()


def write(path, data):
    with open(path, "wb") as f:
        f.write(data.encode() if isinstance(data, str) else data)


def replace_once(text, old, new, where):
    if text.count(old) != 1:
        sys.exit(f"web_pack.py: {where}: expected {old!r} once, found it {text.count(old)} times")
    return text.replace(old, new)


# Inside <script> an end tag ends the element, and "<!--" followed by "<script" makes the parser
# look past the next "</script>": neither may appear in an inline script.
UNSAFE_IN_SCRIPT = re.compile(r"</script|<!--|<script", re.I)
# Style sheets are matched too, so that no script is looked for inside one.
INLINE = re.compile(r"<(script|style)>(.*?)</\1>", re.S)


def inline_script(code, where):
    if UNSAFE_IN_SCRIPT.search(code):
        sys.exit(f"web_pack.py: {where} cannot be put inline (</script, <script or <!--)")
    return "<script>\n" + code.rstrip("\n") + "\n</script>"


def sri(data):
    """A hash as Content-Security-Policy and Subresource Integrity write it."""
    return "sha256-" + base64.b64encode(hashlib.sha256(data).digest()).decode()


def with_policy(page, where, scripts, others):
    """The page with a Content-Security-Policy first in its head: its inline scripts by their
    hashes, scripts of its own site where `scripts` is "'self'", the module compiled
    ('wasm-unsafe-eval'), no other script, no plugins, no <base>, no forms; `others` for what it
    loads. Styles stay unrestricted: a user's text spacing (WCAG 1.4.12) comes as a style sheet a
    bookmarklet puts into the page. No manifest-src: WebKit does not know it and logs an error
    for it on every load."""
    hashes = []
    for kind, body in INLINE.findall(page):
        if kind != "script":
            continue
        if UNSAFE_IN_SCRIPT.search(body):
            sys.exit(f"web_pack.py: {where}: an inline script holds </script, <script or <!--")
        hashes.append(f"'{sri(body.encode())}'")
    policy = "; ".join([
        "script-src " + " ".join(([scripts] if scripts else []) + hashes + ["'wasm-unsafe-eval'"]),
        "object-src 'none'",
        "base-uri 'none'",
        "form-action 'none'",
        *others,
        "font-src 'none'",
        "media-src 'none'",
        "frame-src 'none'",
    ])
    meta = f'<meta http-equiv="Content-Security-Policy" content="{policy}">\n'
    return replace_once(page, '<meta charset="utf-8">\n', '<meta charset="utf-8">\n' + meta, where)


def main():
    build, icon_tool, site, single = sys.argv[1:5]
    page = read(os.path.join(build, "web", "index.html")).decode()
    loader = read(os.path.join(build, "web", "kurvolant.js")).decode()
    wasm = read(os.path.join(build, "web", "kurvolant.wasm"))
    script = read(os.path.join(ROOT, "web", "page.js")).decode()
    offline = read(os.path.join(ROOT, "web", "offline.js"))
    worker = read(os.path.join(ROOT, "web", "sw.js")).decode()
    # The WebM muxer ahead of the encoders that use it (web/npm/, installed by scripts/web.sh).
    muxer = read(os.path.join(ROOT, "web", "npm", "node_modules", "webm-muxer", "build",
                              "webm-muxer.js")).decode()
    animation_worker = muxer.rstrip("\n") + "\n" + read(
        os.path.join(ROOT, "web", "animation_worker.js")).decode()

    os.makedirs(site, exist_ok=True)
    icons = {}
    for size in ICON_SIZES:
        name = f"icon-{size}.png"
        subprocess.run([icon_tool, os.path.join(site, name), str(size)], check=True)
        icons[name] = read(os.path.join(site, name))

    digest = hashlib.sha256()
    for piece in (page.encode(), loader.encode(), wasm, script.encode(), offline, worker.encode(),
                  animation_worker.encode(), *icons.values()):
        digest.update(hashlib.sha256(piece).digest())
    version = digest.hexdigest()[:12]

    def versioned(name):
        return f"{name}?v={version}"

    manifest = {
        "name": "Kurvolant",
        "short_name": "Kurvolant",
        "description": "Eine Ellipse rollt auf einer Geraden; ein Punkt auf ihrer Achse zeichnet "
                       "seine Kurve.",
        "lang": "de",
        "dir": "ltr",
        "start_url": ".",
        "scope": ".",
        "display": "standalone",
        "background_color": COLOUR,
        "theme_color": COLOUR,
        "icons": [{"src": versioned(f"icon-{s}.png"), "sizes": f"{s}x{s}", "type": "image/png",
                   "purpose": "any"} for s in ICON_SIZES if s >= 192],
    }
    files = {
        "index.html": None,  # below, with the versioned addresses
        # The animation's encoder, started by page.js at its versioned address.
        "page.js": replace_once(script, "new Worker('animation_worker.js')",
                                f"new Worker('{versioned('animation_worker.js')}')", "page.js"),
        "animation_worker.js": animation_worker,
        "kurvolant.js": replace_once(loader, 'wasmBinaryFile="kurvolant.wasm"',
                                     f'wasmBinaryFile="{versioned("kurvolant.wasm")}"',
                                     "kurvolant.js"),
        "kurvolant.wasm": wasm,
        "offline.js": offline,
        "manifest.webmanifest": json.dumps(manifest, ensure_ascii=False, indent=1) + "\n",
    }
    served = page
    for name in ("page.js", "kurvolant.js", "offline.js", "manifest.webmanifest", FAVICON):
        attribute = "src" if name.endswith(".js") else "href"
        served = replace_once(served, f'{attribute}="{name}"',
                              f'{attribute}="{versioned(name)}"', "index.html")
    files["index.html"] = with_policy(served, "index.html", "'self'", [
        "img-src 'self' data:", "connect-src 'self'", "worker-src 'self'"])
    for name, data in files.items():
        write(os.path.join(site, name), data)
    def as_bytes(data):
        return data.encode() if isinstance(data, str) else data

    # Each address with the hash of what it must answer ('./' is index.html).
    kept = [("./", files["index.html"])] + [
        (n if n == "index.html" else versioned(n), d) for n, d in files.items()]
    kept += [(versioned(n), d) for n, d in icons.items()]
    write(os.path.join(site, "sw.js"),
          replace_once(replace_once(worker, "@version@", version, "sw.js"), "/*@files@*/",
                       ",\n  ".join(json.dumps([n, sri(as_bytes(d))]) for n, d in kept),
                       "sw.js"))

    # One file: no manifest and no service worker (neither works from a file), the favicon as
    # data, the module's bytes handed to the loader instead of fetched.
    one = replace_once(page, '<link rel="manifest" href="manifest.webmanifest">\n', "",
                       "index.html")
    one = replace_once(one, f'href="{FAVICON}"',
                       'href="data:image/png;base64,' +
                       base64.b64encode(icons[FAVICON]).decode() + '"', "index.html")
    one = replace_once(one, '<script src="offline.js" defer></script>\n', "", "index.html")
    carried = ("(function () {\n"
               "  // The module's code carried in the page: nothing to fetch, which browsers\n"
               "  // refuse for a page opened as a file.\n"
               f"  const text = atob('{base64.b64encode(wasm).decode()}');\n"
               "  const bytes = new Uint8Array(text.length);\n"
               "  for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);\n"
               "  const create = createKurvolant;\n"
               "  createKurvolant = (module) => create(Object.assign({ wasmBinary: bytes }, "
               "module));\n"
               "})();")
    one = replace_once(one, '<script src="kurvolant.js" defer></script>',
                       inline_script(loader, "kurvolant.js") + "\n" +
                       inline_script(carried, "the module"), "index.html")
    # No worker may start from a file: the encoder runs in the page, before page.js that uses it.
    one = replace_once(one, '<script src="page.js" defer></script>',
                       inline_script(animation_worker, "animation_worker.js") + "\n" +
                       inline_script(script, "page.js"), "index.html")
    write(single, with_policy(one, "kurvolant.html", None, [
        "img-src data:", "connect-src 'none'", "worker-src 'none'"]))
    print(f"{single} (version {version})\n{site}")


if __name__ == "__main__":
    main()
