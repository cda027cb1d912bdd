#!/usr/bin/python3
"""web_texts.py OUT.cpp INDEX.html PAGE.js: writes the page's texts as QT_TRANSLATE_NOOP("Ctx",
"text") lines for lupdate. In the page's HTML an element with data-tr="Ctx" has its own text
nodes (each one text, whitespace collapsed) and the attributes named in data-tr-attr translated;
in its script a text is written tr('Ctx', 'text'), the text one literal or literals joined by +.

As a module: texts(html, js) gives the (context, text) pairs, unmarked(html, js) what looks like
user text but is not marked (for the page's test)."""
import html.parser
import re
import sys

# Attributes a user sees or hears.
USER_ATTRIBUTES = ("aria-label", "title", "alt", "placeholder", "aria-description",
                   "aria-roledescription", "aria-valuetext")
# Elements whose content is no text of the page.
NO_TEXT = ("script", "style")
VOID = ("area", "base", "br", "col", "embed", "hr", "img", "input", "link", "meta", "source",
        "track", "wbr")
# What the page shows in every language: its name, names of languages (each in its own), the
# drawing's letters, the arrows' and the menu's symbols.
ALLOWED = {"Kurvolant", "Deutsch", "English", "M", "F", "P", "\u25b2", "\u25bc", "\u2630"}


def collapse(text):
    return " ".join(text.split())


class _Html(html.parser.HTMLParser):
    """Every text node and user attribute, with the marking that covers it."""

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.stack = []  # (tag, context or None)
        self.found = []  # (context or None, text, where)

    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        ctx = a.get("data-tr")
        marked = (a.get("data-tr-attr") or "").split() if ctx else []
        for name in USER_ATTRIBUTES:
            if a.get(name):
                self.found.append((ctx if name in marked else None, collapse(a[name]),
                                   f"<{tag}> {name}"))
        if tag == "meta" and a.get("name") == "description":
            self.found.append((ctx if "content" in marked else None, collapse(a["content"]),
                               "meta description"))
        if tag not in VOID:
            self.stack.append((tag, ctx))

    def handle_startendtag(self, tag, attrs):
        self.handle_starttag(tag, attrs)
        if tag not in VOID:
            self.stack.pop()

    def handle_endtag(self, tag):
        while self.stack:
            if self.stack.pop()[0] == tag:
                break

    def handle_data(self, data):
        text = collapse(data)
        if not text or any(t in NO_TEXT for t, _ in self.stack):
            return
        tag, ctx = self.stack[-1] if self.stack else ("", None)
        # Only letters make a text: the arrows' and the menu's symbols are none.
        if re.search(r"[^\W\d_]", text):
            self.found.append((ctx, text, f"<{tag}> text"))


def _tokens(js):
    """The script's tokens: ('s', text) string literals, ('n', name) names, ('p', c) the rest;
    comments dropped."""
    i, n = 0, len(js)
    while i < n:
        c = js[i]
        if c.isspace():
            i += 1
        elif js.startswith("//", i):
            end = js.find("\n", i)
            i = n if end < 0 else end
        elif js.startswith("/*", i):
            i = js.index("*/", i) + 2
        elif c in "'\"`":
            j, out = i + 1, []
            while js[j] != c:
                if js[j] == "\\":
                    j += 1
                    esc = js[j]
                    if esc == "u":
                        out.append(chr(int(js[j + 1:j + 5], 16)))
                        j += 4
                    else:
                        out.append({"n": "\n", "t": "\t"}.get(esc, esc))
                else:
                    out.append(js[j])
                j += 1
            yield ("s", "".join(out))
            i = j + 1
        elif c.isalnum() or c in "_$":
            j = i
            while j < n and (js[j].isalnum() or js[j] in "_$."):
                j += 1
            yield ("n", js[i:j])
            i = j
        else:
            yield ("p", c)
            i += 1


def _js_literals(js):
    """Every string literal as (context, text): the context of the tr call it is the text of,
    "console" inside a console call (the developer's, in English), else None. A tr call's literals
    joined by + are one text."""
    toks = list(_tokens(js))
    out = []
    calls = []  # per open parenthesis: what the call is
    i = 0
    while i < len(toks):
        kind, value = toks[i]
        if kind == "n" and i + 1 < len(toks) and toks[i + 1] == ("p", "("):
            if value == "tr" and i + 3 < len(toks) and toks[i + 2][0] == "s" and \
                    toks[i + 3] == ("p", ","):
                ctx, j, parts = toks[i + 2][1], i + 4, []
                while toks[j][0] == "s":
                    parts.append(toks[j][1])
                    j += 1
                    if toks[j] != ("p", "+") or toks[j + 1][0] != "s":
                        break
                    j += 1
                if parts:  # else a text looked up at run time, marked where it is written
                    out.append((ctx, "".join(parts)))
                calls.append("tr")
                i = j
                continue
            calls.append("console" if value.startswith("console.") else None)
            i += 2
            continue
        if kind == "p" and value == "(":
            calls.append(None)
        elif kind == "p" and value == ")" and calls:
            calls.pop()
        elif kind == "s":
            # An element's id given in the script is a name, no text.
            named = i >= 2 and toks[i - 1] == ("p", "=") and toks[i - 2][0] == "n" and \
                toks[i - 2][1].endswith(".id")
            out.append(("console" if "console" in calls else "id" if named else None, value))
        i += 1
    return out


def texts(page_html, page_js):
    """The marked texts as (context, text), in order, each once."""
    p = _Html()
    p.feed(page_html)
    found = [(c, t) for c, t, _ in p.found if c] + \
        [(c, t) for c, t in _js_literals(page_js) if c and c not in ("console", "id")]
    return list(dict.fromkeys(found))


def _ids(page_html):
    return set(re.findall(r'\bid="([^"]+)"', page_html))


# Names the script uses that are no text: key names of keyboard events.
_KEY_NAMES = {"Escape", "ArrowUp", "ArrowDown", "ContextMenu", "F10", "Enter"}
# The catalogue's contexts, as the script names them when it marks an element it makes.
_CONTEXTS = {"Page", "Strip", "Menu", "Announce", "Scene"}
# The script's directive.
_DIRECTIVES = {"use strict"}


def unmarked(page_html, page_js):
    """What looks like text for the user but is not marked: in the HTML every text node and user
    attribute outside data-tr (the allowed ones aside); in the script every literal outside tr()
    and console calls with letters and a space, a letter outside ASCII, or a capitalised word that
    is neither an element's id nor a key's name."""
    p = _Html()
    p.feed(page_html)
    bad = [f"{where}: {text}" for ctx, text, where in p.found
           if not ctx and text not in ALLOWED and re.search(r"[^\W\d_]", text)]
    names = _ids(page_html) | _KEY_NAMES | _CONTEXTS | ALLOWED
    for ctx, text in _js_literals(page_js):
        if ctx or text in _DIRECTIVES:
            continue
        if (re.search(r"[^\W\d_]\s+[^\W\d_]", text) or re.search(r"[^\x00-\x7f]", text) or
                (re.fullmatch(r"[A-ZÄÖÜ]\w*", text) and text not in names)):
            bad.append(f"page.js: {text}")
    return bad


def main(argv):
    if len(argv) != 4:
        sys.exit("usage: web_texts.py OUT.cpp INDEX.html PAGE.js")
    with open(argv[2], encoding="utf-8") as f:
        page_html = f.read()
    with open(argv[3], encoding="utf-8") as f:
        page_js = f.read()
    quote = lambda s: '"' + s.replace("\\", "\\\\").replace('"', '\\"') + '"'
    lines = [f"QT_TRANSLATE_NOOP({quote(c)}, {quote(t)});" for c, t in texts(page_html, page_js)]
    with open(argv[1], "w", encoding="utf-8") as f:
        f.write("// The page's texts (i18n/web_texts.py), for lupdate only.\n")
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main(sys.argv)
