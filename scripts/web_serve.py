#!/usr/bin/python3
"""web_serve.py DIR [PORT]: serves DIR on 127.0.0.1 (PORT 0 or none: a free one), prints the
address it serves on as its first line and logs every request on standard error."""
import functools
import http.server
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    # The browser compiles the module while it loads only when it is served as WebAssembly.
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript"}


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
