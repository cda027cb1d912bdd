#!/usr/bin/python3
"""web_serve.py DIR [PORT]: serves DIR on 127.0.0.1 (PORT 0 or none: a free one), prints the
address it serves on as its first line and logs every request on standard error. Text and the
module go gzip-compressed to clients that accept it; versioned addresses (?v=, as the page names
its files) may be kept for a year, everything else is checked again on every use."""
import email.utils
import functools
import gzip
import http.server
import io
import os
import sys
import threading
import urllib.parse

COMPRESSED = {"text/html", "text/javascript", "text/css", "application/wasm",
              "application/manifest+json", "application/json", "image/svg+xml"}


def accepts_gzip(header):
    for item in header.split(","):
        name, _, params = item.strip().partition(";")
        if name.strip().lower() in ("gzip", "*"):
            return params.replace(" ", "") not in ("q=0", "q=0.0", "q=0.00", "q=0.000")
    return False


class Handler(http.server.SimpleHTTPRequestHandler):
    # The browser compiles the module while it loads only when it is served as WebAssembly.
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript",
                      ".webmanifest": "application/manifest+json"}
    _zipped = {}  # (path, mtime, size) -> gzip bytes
    _lock = threading.Lock()

    def send_head(self):
        url = urllib.parse.urlsplit(self.path)
        path = self.translate_path(self.path)
        if os.path.isdir(path) and url.path.endswith("/"):
            path = os.path.join(path, "index.html")
        if not os.path.isfile(path):
            return super().send_head()  # folders, redirects, 404
        with open(path, "rb") as f:
            body = f.read()
        stat = os.stat(path)
        ctype = self.guess_type(path)
        zipped = ctype in COMPRESSED and accepts_gzip(self.headers.get("Accept-Encoding", ""))
        if zipped:
            key = (path, stat.st_mtime_ns, stat.st_size)
            with self._lock:
                if key not in self._zipped:
                    self._zipped[key] = gzip.compress(body, 9, mtime=0)
                body = self._zipped[key]
        tag = f'"{stat.st_mtime_ns:x}-{stat.st_size:x}{"-gz" if zipped else ""}"'
        versioned = "v" in urllib.parse.parse_qs(url.query)
        cache = "public, max-age=31536000, immutable" if versioned else "no-cache"
        if self.headers.get("If-None-Match") == tag:
            self.send_response(304)
            self._common(tag, cache)
            self.end_headers()
            return None
        self.send_response(200)
        self.send_header("Content-Type", ctype)
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Last-Modified", email.utils.formatdate(stat.st_mtime, usegmt=True))
        if zipped:
            self.send_header("Content-Encoding", "gzip")
        self._common(tag, cache)
        self.end_headers()
        return io.BytesIO(body)

    def _common(self, tag, cache):
        self.send_header("ETag", tag)
        self.send_header("Cache-Control", cache)
        self.send_header("Vary", "Accept-Encoding")


def main():
    directory = sys.argv[1]
    port = int(sys.argv[2]) if len(sys.argv) > 2 else 0
    handler = functools.partial(Handler, directory=directory)
    with http.server.ThreadingHTTPServer(("127.0.0.1", port), handler) as server:
        print(f"http://127.0.0.1:{server.server_address[1]}/", flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass


if __name__ == "__main__":
    main()
