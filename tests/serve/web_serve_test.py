#!/usr/bin/python3
"""web_serve_test.py [--server FILE] [GROUP...]: scripts/web_serve.py (or FILE) as a real process
on real sockets. Groups: stale (a file replaced between the server's read and its look at the
file), connections (idle and half-sent requests), large (a large file to several clients),
caching (which ?v= may be kept for a year), folder (listings, links and FIFOs)."""
import gzip
import hashlib
import http.client
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
SERVER = os.path.join(ROOT, "scripts", "web_serve.py")
PYTHON = "/usr/bin/python3"
YEAR = "max-age=31536000"
WAIT = 30  # seconds: a generous bound for what takes milliseconds

failures = []


def check(ok, what):
    print(("ok   " if ok else "FAIL ") + what, flush=True)
    if not ok:
        failures.append(what)
    return ok


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data.encode() if isinstance(data, str) else data)


class Server:
    """The server on DIRECTORY, through hooked_serve.py when HOOKS (environment) are given."""

    def __init__(self, directory, log, **hooks):
        self.log = log
        self._err = open(log, "w")
        command = [PYTHON, SERVER, directory]
        if hooks:
            command = [PYTHON, os.path.join(HERE, "hooked_serve.py")] + command[1:]
        self.proc = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=self._err, text=True,
                                     env={**os.environ, **hooks})
        url = self.proc.stdout.readline().strip()
        self.port = int(url.rstrip("/").rsplit(":", 1)[1])

    def connect(self, timeout=WAIT):
        return http.client.HTTPConnection("127.0.0.1", self.port, timeout=timeout)

    def get(self, path, gzip_ok=False, headers=None, timeout=WAIT):
        """(status, headers, body or None when the answer was cut off)."""
        conn = self.connect(timeout)
        try:
            conn.request("GET", path, headers={**({"Accept-Encoding": "gzip"} if gzip_ok else {}),
                                               **(headers or {})})
            answer = conn.getresponse()
            try:
                body = answer.read()
            except (http.client.IncompleteRead, ConnectionResetError):
                body = None
            if body is not None and answer.getheader("Content-Encoding") == "gzip":
                body = gzip.decompress(body)
            return answer.status, answer, body
        finally:
            conn.close()

    def status(self, field):
        with open(f"/proc/{self.proc.pid}/status") as f:
            for line in f:
                if line.startswith(field + ":"):
                    return int(line.split()[1])
        return -1

    def close(self):
        self.proc.terminate()
        self.proc.wait()
        self._err.close()


def stale(work):
    """The file replaced between the server's read and its stat (or fstat): each answer is the
    bytes its ETag names, so that a browser keeping it and asking again ends up with the new
    file; a streamed answer may instead be cut off."""
    small_old, small_new = "// old\n" + "a" * 3000, "// new\n" + "b" * 3000
    large_old = bytes(range(256)) * 4096  # 1 MiB, streamed in parts
    large_new = bytes(reversed(range(256))) * 4096
    cases = [("small.js", True, small_old, small_new), ("small.js", False, small_old, small_new),
             ("large.bin", False, large_old, large_new)]
    for name, zipped, old, new in cases:
        old, new = (x.encode() if isinstance(x, str) else x for x in (old, new))
        for mode in ("atomic", "inplace"):
            site = os.path.join(work, f"stale-{mode}-{zipped}-{name}")
            write(os.path.join(site, name), old)
            write(os.path.join(work, "new"), new)
            server = Server(site, site + ".log", HOOK_REPLACE=os.path.join(site, name),
                            HOOK_MODE=mode, HOOK_WITH=os.path.join(work, "new"))
            try:
                _, first, body = server.get("/" + name, zipped)
                tag = first.getheader("ETag")
                _, again, later = server.get("/" + name, zipped, {"If-None-Match": tag})
                kept = body if again.status == 304 else later
                what = f"{name} {'gzip' if zipped else 'plain'}, {mode} replace"
                check(body in (old, new, None) and kept == new,
                      f"{what}: first answer {describe(body, old, new)} under its tag, "
                      f"asked again with it: {again.status}, the browser keeps "
                      f"{describe(kept, old, new)}")
                _, _, fresh = server.get("/" + name, zipped)
                check(fresh == new, f"{what}: a new request gets {describe(fresh, old, new)}")
            finally:
                server.close()


def describe(body, old, new):
    return {None: "cut off", old: "the old file", new: "the new file"}.get(body, "other bytes")


def connections(work):
    """Many idle and half-sent requests: the server answers others at once with a bounded
    number of threads, and drops them after its timeout."""
    site = os.path.join(work, "connections")
    write(os.path.join(site, "index.html"), "<!DOCTYPE html><title>t</title>")
    server = Server(site, site + ".log")
    held = []
    try:
        for i in range(300):
            s = socket.create_connection(("127.0.0.1", server.port))
            if i % 6 == 0:
                s.sendall(b"GET /index.html HTTP/1.1\r\nHost: 127.0.0.1\r\n")  # never finished
            held.append(s)
        status, _, body = server.get("/index.html")
        check(status == 200 and body.startswith(b"<!DOCTYPE"),
              f"with {len(held)} idle or half-sent connections open: another request gets "
              f"{status}")
        threads = server.status("Threads")
        check(0 < threads <= 8, f"the server runs {threads} threads for {len(held) + 1} "
                                f"connections (at most 8)")
        deadline = time.monotonic() + WAIT + 10
        dropped = 0
        for s in held:
            s.settimeout(max(0.1, deadline - time.monotonic()))
            try:
                dropped += s.recv(1) == b""
            except ConnectionResetError:
                dropped += 1
            except (TimeoutError, socket.timeout):
                pass
        check(dropped == len(held),
              f"{dropped} of {len(held)} idle or half-sent connections dropped by the server "
              f"within {WAIT + 10} s")
        status, _, _ = server.get("/index.html")
        check(status == 200, f"and then a request gets {status}")
    finally:
        for s in held:
            s.close()
        server.close()


def large(work):
    """A 64 MiB file to five clients that do not read yet, and a 4 MiB text whose compression is
    held: a small answer comes at once, the server's peak memory stays below one copy of the
    large file, and every body is right."""
    site = os.path.join(work, "large")
    big = os.urandom(64 << 20)
    mid = b"".join(b"line %d of a long text\n" % i for i in range(180000))  # about 4 MiB
    write(os.path.join(site, "big.wasm"), big)
    write(os.path.join(site, "mid.js"), mid)
    write(os.path.join(site, "small.js"), "// small\n")
    held, release = os.path.join(work, "held"), os.path.join(work, "release")
    server = Server(site, site + ".log", HOOK_HOLD=str(1 << 20), HOOK_HELD=held,
                    HOOK_RELEASE=release)
    waiting = []
    try:
        for name in ["big.wasm"] * 5 + ["mid.js"]:
            conn = server.connect()
            conn.request("GET", "/" + name, headers={"Accept-Encoding": "gzip"})
            waiting.append((name, conn))
        deadline = time.monotonic() + WAIT
        while not os.path.exists(held) and time.monotonic() < deadline:
            time.sleep(0.01)
        check(os.path.exists(held), "a large compression has begun and is held")
        try:
            status, _, body = server.get("/small.js", True)
        except (TimeoutError, socket.timeout):
            status, body = "no answer", None
        check(status == 200 and body == b"// small\n",
              f"while the large answers wait: a small answer {status} within {WAIT} s")
        write(release, "")
        for name, conn in waiting:
            answer = conn.getresponse()
            body = answer.read()
            if answer.getheader("Content-Encoding") == "gzip":
                body = gzip.decompress(body)
            want = big if name == "big.wasm" else mid
            check(hashlib.sha256(body).digest() == hashlib.sha256(want).digest(),
                  f"{name}: all {len(want)} bytes")
            conn.close()
        peak = server.status("VmHWM") << 10
        check(peak < len(big), f"the server's peak memory {peak >> 20} MiB for 5 clients of a "
                               f"{len(big) >> 20} MiB file (less than one copy)")
    finally:
        for _, conn in waiting:
            conn.close()
        server.close()


def caching(work):
    """Only the current build's versioned names may be kept for a year: those index.html and
    sw.js both name."""
    site = os.path.join(work, "caching")

    def build(page, worker):
        write(os.path.join(site, "index.html"),
              f'<!DOCTYPE html><script src="page.js?v={page}" defer></script>')
        write(os.path.join(site, "sw.js"),
              f'const kFiles = [["./", "x"], ["page.js?v={worker}", "x"]];')

    write(os.path.join(site, "page.js"), "// page\n")
    write(os.path.join(site, "other.js"), "// not the build's\n")
    build("aaa", "aaa")
    server = Server(site, site + ".log")
    try:
        steps = [("a build", None, [("page.js?v=aaa", True), ("page.js?v=bbb", False),
                                    ("page.js", False), ("other.js?v=aaa", False),
                                    ("index.html?v=aaa", False), ("sw.js", False)]),
                 ("index.html of the next build, sw.js not yet", ("bbb", "aaa"),
                  [("page.js?v=aaa", False), ("page.js?v=bbb", False)]),
                 ("the next build", ("bbb", "bbb"),
                  [("page.js?v=aaa", False), ("page.js?v=bbb", True)])]
        for what, files, names in steps:
            if files:
                build(*files)
            for name, year in names:
                _, answer, _ = server.get("/" + name)
                kept = answer.getheader("Cache-Control")
                check((YEAR in kept and "immutable" in kept) == year and (year or
                      kept == "no-cache"), f"{what}: {name}: Cache-Control {kept}")
    finally:
        server.close()


def folder(work):
    """No listings, nothing outside the folder (links included), no hang on a FIFO; links that
    stay inside and folders with an index.html are served as before."""
    site = os.path.join(work, "folder")
    outside = os.path.join(work, "outside")
    write(os.path.join(outside, "secret.txt"), "secret\n")
    write(os.path.join(site, "page.js"), "// page\n")
    write(os.path.join(site, "sub", "note.txt"), "note\n")
    write(os.path.join(site, "inner", "index.html"), "<!DOCTYPE html><title>inner</title>")
    os.symlink(os.path.join(outside, "secret.txt"), os.path.join(site, "out.txt"))
    os.symlink(outside, os.path.join(site, "outdir"))
    os.symlink("page.js", os.path.join(site, "alias.js"))
    os.symlink("../../outside/secret.txt", os.path.join(site, "sub", "up.txt"))
    os.mkfifo(os.path.join(site, "pipe.txt"))
    server = Server(site, site + ".log")
    try:
        cases = [("/", 404), ("/sub/", 404), ("/out.txt", 404), ("/outdir/secret.txt", 404),
                 ("/outdir/", 404), ("/sub/up.txt", 404), ("/../outside/secret.txt", 404),
                 ("/pipe.txt", 404), ("/alias.js", 200), ("/sub/note.txt", 200),
                 ("/inner/", 200), ("/inner", 301)]
        for path, want in cases:
            try:
                status, _, body = server.get(path)
            except (TimeoutError, socket.timeout):
                status, body = "no answer", b""
            check(status == want and b"secret" not in (body or b"") and
                  (want != 404 or b"note.txt" not in (body or b"")),
                  f"{path}: {status} (want {want})")
    finally:
        server.close()


GROUPS = {"stale": stale, "connections": connections, "large": large, "caching": caching,
          "folder": folder}


def main():
    global SERVER
    args = sys.argv[1:]
    if args[:1] == ["--server"]:
        SERVER = os.path.abspath(args[1])
        args = args[2:]
    for name in args or GROUPS:
        work = tempfile.mkdtemp(prefix=f"web-serve-{name}-")
        try:
            print(f"-- {name}", flush=True)
            GROUPS[name](work)
        finally:
            shutil.rmtree(work)
    print(f"{len(failures)} failed" if failures else "web_serve_test passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
