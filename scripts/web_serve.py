#!/usr/bin/python3
"""web_serve.py DIR [PORT]: serves DIR on 127.0.0.1 (PORT 0 or none: a free one), prints the
address it serves on as its first line and logs every request on standard error. For trying the
page on this machine; any static web server serves the site.

Only regular files inside DIR are served (links that lead out of it are refused, folders are never
listed). Each answer describes the file it opened: its ETag and the key of its compressed copy come
from that open file, and a file that changes while it is sent is cut off rather than finished, so
no browser keeps a body under another version's tag. Text and the module go gzip-compressed to
clients that accept it, compressed once per version of a file; larger files are streamed. Only the
current build's versioned addresses (those its index.html and sw.js both name) may be kept for a
year; everything else is checked again on every use. One thread serves every connection; a client
has REQUEST_TIMEOUT to send its request and SEND_TIMEOUT for each stalled part of the answer."""
import asyncio
import collections
import concurrent.futures
import email.parser
import email.utils
import gzip
import hashlib
import http.client
import mimetypes
import os
import posixpath
import re
import stat
import sys
import time
import urllib.parse

COMPRESSED = {"text/html", "text/javascript", "text/css", "application/wasm",
              "application/manifest+json", "application/json", "image/svg+xml"}
# The browser compiles the module while it loads only when it is served as WebAssembly.
TYPES = {".wasm": "application/wasm", ".js": "text/javascript",
         ".webmanifest": "application/manifest+json", ".gz": "application/gzip"}
REQUEST_TIMEOUT = 10  # seconds from the connection to the request's end
SEND_TIMEOUT = 30  # seconds a client may leave the answer unread
HEAD_LIMIT = 65536  # bytes of request line and headers
CHUNK = 65536
GZIP_LIMIT = 8 << 20  # larger files are streamed as they are
GZIP_CACHE = 64 << 20  # bytes of compressed copies kept
LARGE = 1 << 20  # files compressed apart, so that a small file never waits behind them
ATTEMPTS = 3  # reads of a file that keeps changing before it is streamed (and cut off)
OPEN_FLAGS = os.O_RDONLY | os.O_NONBLOCK | os.O_NOCTTY | os.O_CLOEXEC  # a FIFO does not block
BUILD_NAME = re.compile(r'["\']([^"\'?\s]+)\?v=([0-9A-Za-z_-]+)["\']')


class Gone(Exception):
    """The client is gone, or too slow: the connection is dropped."""


def accepts_gzip(header):
    for item in header.split(","):
        name, _, params = item.strip().partition(";")
        if name.strip().lower() in ("gzip", "*"):
            return params.replace(" ", "") not in ("q=0", "q=0.0", "q=0.00", "q=0.000")
    return False


def guess_type(path):
    ext = posixpath.splitext(path)[1]
    if ext in TYPES or ext.lower() in TYPES:
        return TYPES.get(ext, TYPES.get(ext.lower()))
    return mimetypes.guess_type(path)[0] or "application/octet-stream"


def version(st):
    """What tells one version of a file from another, read from the open file."""
    return (st.st_dev, st.st_ino, st.st_size, st.st_mtime_ns, st.st_ctime_ns)


def open_inside(root, words, name=None, dir_fd=None):
    """A descriptor of ROOT/WORDS (or NAME in the open folder DIR_FD), or None where it does not
    exist or is not inside ROOT once every link is followed. Checked on the open file itself, so a
    link swapped in after the check changes nothing."""
    try:
        if dir_fd is None:
            fd = os.open(os.path.join(root, *words), OPEN_FLAGS)
        else:
            fd = os.open(name, OPEN_FLAGS, dir_fd=dir_fd)
    except (OSError, ValueError):
        return None
    try:
        real = os.readlink(f"/proc/self/fd/{fd}")
    except OSError:
        real = ""
    if real == root or real.startswith(root.rstrip("/") + "/"):
        return fd
    os.close(fd)
    return None


def read_all(fd, size):
    """The file's SIZE bytes and whether the file is unchanged since (a version that holds)."""
    before = version(os.fstat(fd))
    parts, offset = [], 0
    while offset < size:
        part = os.pread(fd, min(CHUNK * 16, size - offset), offset)
        if not part:
            return None
        parts.append(part)
        offset += len(part)
    data = b"".join(parts)
    return data if version(os.fstat(fd)) == before and before[2] == size else None


def etag(key, zipped):
    return '"' + hashlib.sha256(repr(key).encode()).hexdigest()[:20] + ('-gz"' if zipped else '"')


def compress(fd, key):
    """In a worker thread, on a descriptor of its own: the gzip body of version KEY, or None when
    the file is no longer that version."""
    try:
        if version(os.fstat(fd)) != key:
            return None
        data = read_all(fd, key[2])
        return None if data is None else gzip.compress(data, 9, mtime=0)
    finally:
        os.close(fd)


class Site:
    def __init__(self, directory):
        self.directory = directory
        self.zipped = collections.OrderedDict()  # version -> gzip body, least recently used first
        self.zipped_bytes = 0
        self.pending = {}  # version -> future of its gzip body
        self.small = concurrent.futures.ThreadPoolExecutor(2, "gzip")
        self.large = concurrent.futures.ThreadPoolExecutor(1, "gzip-large")
        self.build = (None, frozenset())  # (versions of index.html and sw.js, their names)

    def root(self):
        # Each time: a folder replaced by a rebuild (or a link to another) is served as it is now.
        return os.path.realpath(self.directory)

    async def gzip_body(self, fd, key):
        if key in self.zipped:
            self.zipped.move_to_end(key)
            return self.zipped[key]
        future = self.pending.get(key)
        if future is None:
            pool = self.large if key[2] > LARGE else self.small
            future = asyncio.get_running_loop().run_in_executor(pool, compress, os.dup(fd), key)
            self.pending[key] = future
            future.add_done_callback(lambda f: self._keep(key, f))
        return await asyncio.shield(future)

    def _keep(self, key, future):
        del self.pending[key]
        body = None if future.cancelled() or future.exception() else future.result()
        if body is None or len(body) > GZIP_CACHE:
            return
        self.zipped[key] = body
        self.zipped_bytes += len(body)
        while self.zipped_bytes > GZIP_CACHE:
            self.zipped_bytes -= len(self.zipped.popitem(last=False)[1])

    def build_names(self, root):
        """The versioned names of the build the folder holds now: those sw.js lists, when
        index.html names its files among them (sw.js is written last; between the two, no build
        is current)."""
        fds = [open_inside(root, [name]) for name in ("index.html", "sw.js")]
        try:
            if None in fds:
                return frozenset()
            stats = [os.fstat(fd) for fd in fds]
            key = tuple(version(st) for st in stats)
            if key == self.build[0]:
                return self.build[1]
            texts = []
            for fd, st in zip(fds, stats):
                data = read_all(fd, st.st_size) if stat.S_ISREG(st.st_mode) and \
                    st.st_size <= GZIP_LIMIT else None
                if data is None:
                    return frozenset()
                texts.append(data.decode("utf-8", "replace"))
        finally:
            for fd in fds:
                if fd is not None:
                    os.close(fd)
        page, listed = ({f"{n.removeprefix('./')}?v={v}" for n, v in BUILD_NAME.findall(t)}
                        for t in texts)
        names = frozenset(listed) if page and page <= listed else frozenset()
        self.build = (key, names)
        return names


class Connection:
    def __init__(self, site, reader, writer):
        self.site, self.reader, self.writer = site, reader, writer
        peer = writer.get_extra_info("peername")
        self.client = peer[0] if peer else "-"
        self.requestline = ""
        self.command = ""

    async def run(self):
        try:
            try:
                head = await asyncio.wait_for(self.read_head(), REQUEST_TIMEOUT)
            except (TimeoutError, asyncio.IncompleteReadError, ConnectionError):
                return
            if head is not None:
                await self.answer(*head)
        except (Gone, OSError):
            self.writer.transport.abort()
        finally:
            self.writer.close()

    async def read_head(self):
        lines, total = [], 0
        while True:
            try:
                line = await self.reader.readline()
            except ValueError:  # longer than HEAD_LIMIT
                await self.error(431 if lines else 414)
                return None
            if not line:
                return None  # closed before the request's end
            total += len(line)
            if total > HEAD_LIMIT or len(lines) > 100:
                await self.error(431)
                return None
            if line in (b"\r\n", b"\n"):
                if lines:
                    break
                continue
            lines.append(line)
        self.requestline = lines[0].decode("iso-8859-1").rstrip("\r\n")
        words = self.requestline.split()
        if len(words) != 3 or not words[2].startswith("HTTP/"):
            await self.error(400)
            return None
        self.command = words[0]
        if self.command not in ("GET", "HEAD"):
            await self.error(501, [("Allow", "GET, HEAD")])
            return None
        headers = email.parser.Parser(_class=http.client.HTTPMessage).parsestr(
            b"".join(lines[1:]).decode("iso-8859-1"))
        return words[1], headers

    # The answer

    def log(self, text):
        when = time.localtime()
        stamp = "%02d/%s/%04d %02d:%02d:%02d" % (
            when.tm_mday, ("Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct",
                           "Nov", "Dec")[when.tm_mon - 1], when.tm_year, when.tm_hour,
            when.tm_min, when.tm_sec)
        text = "".join(c if c.isprintable() else f"\\x{ord(c):02x}" for c in text)
        sys.stderr.write(f"{self.client} - - [{stamp}] {text}\n")
        sys.stderr.flush()

    async def send_head(self, code, headers):
        self.log(f'"{self.requestline}" {code} -')
        reason = http.client.responses.get(code, "")
        lines = [f"HTTP/1.0 {code} {reason}",
                 f"Date: {email.utils.formatdate(usegmt=True)}", "Connection: close"]
        lines += [f"{k}: {v}" for k, v in headers]
        await self.send(("\r\n".join(lines) + "\r\n\r\n").encode("latin-1", "replace"))

    async def send(self, data):
        self.writer.write(data)
        try:
            await asyncio.wait_for(self.writer.drain(), SEND_TIMEOUT)
        except TimeoutError:
            raise Gone() from None

    async def error(self, code, headers=()):
        body = (f"<!DOCTYPE html>\n<title>{code} {http.client.responses.get(code, '')}</title>\n"
                f"<h1>{code} {http.client.responses.get(code, '')}</h1>\n").encode()
        await self.send_head(code, [("Content-Type", "text/html;charset=utf-8"),
                                    ("Content-Length", str(len(body))), *headers])
        if self.command != "HEAD":
            await self.send(body)

    async def answer(self, target, headers):
        raw, _, query = target.partition("#")[0].partition("?")
        try:
            path = urllib.parse.unquote(raw, errors="surrogatepass")
        except UnicodeDecodeError:
            path = urllib.parse.unquote(raw)
        # As http.server does: no component that means something else to the file system.
        words = [w for w in posixpath.normpath(path).split("/")
                 if w and w not in (os.curdir, os.pardir) and "/" not in w and "\0" not in w]
        root = self.site.root()
        fd = open_inside(root, words)
        if fd is None:
            return await self.error(404)
        try:
            st = os.fstat(fd)
            if stat.S_ISDIR(st.st_mode):
                if not raw.endswith("/"):
                    location = raw + "/" + ("?" + query if query else "")
                    return await self.error(301, [("Location", location)])
                inner = open_inside(root, None, "index.html", fd)
                os.close(fd)
                fd = inner
                if fd is None:
                    return await self.error(404)  # never a listing
                st = os.fstat(fd)
                words = words + ["index.html"]
            if not stat.S_ISREG(st.st_mode):
                return await self.error(404)
            await self.file(fd, st, "/".join(words), query, headers)
        finally:
            if fd is not None:
                os.close(fd)

    async def file(self, fd, st, name, query, headers):
        ctype = guess_type(name)
        zipped = (ctype in COMPRESSED and st.st_size <= GZIP_LIMIT and
                  accepts_gzip(headers.get("Accept-Encoding", "")))
        versions = urllib.parse.parse_qs(query).get("v", [])
        current = (len(versions) == 1 and
                   f"{name}?v={versions[0]}" in self.site.build_names(self.site.root()))
        cache = "public, max-age=31536000, immutable" if current else "no-cache"
        wanted = [t.strip().removeprefix("W/")
                  for t in headers.get("If-None-Match", "").split(",") if t.strip()]
        body = None
        for _ in range(ATTEMPTS):
            key = version(st)
            tag = etag(key, zipped)
            if tag in wanted or "*" in wanted:
                return await self.send_head(304, [("ETag", tag), ("Cache-Control", cache),
                                                  ("Vary", "Accept-Encoding")])
            if zipped:
                body = await self.site.gzip_body(fd, key)
            elif st.st_size <= CHUNK:
                body = read_all(fd, st.st_size)
            else:
                break  # streamed below
            if body is not None:
                break
            st = os.fstat(fd)  # changed while it was read: once more, as it is now
        else:
            # It keeps changing: streamed as it is, and cut off if it changes meanwhile.
            zipped = False
            key = version(st)
            tag = etag(key, zipped)
        out = [("Content-Type", ctype),
               ("Content-Length", str(st.st_size if body is None else len(body))),
               ("Last-Modified", email.utils.formatdate(st.st_mtime, usegmt=True))]
        if zipped:
            out.append(("Content-Encoding", "gzip"))
        out += [("ETag", tag), ("Cache-Control", cache), ("Vary", "Accept-Encoding")]
        await self.send_head(200, out)
        if self.command == "HEAD":
            return
        if body is not None:
            return await self.send(body)
        offset = 0
        while offset < st.st_size:
            part = os.pread(fd, min(CHUNK, st.st_size - offset), offset)
            offset += len(part)
            # The last part goes out only if the file is still the version the headers name:
            # a client that gets less than Content-Length keeps nothing.
            if not part or (offset >= st.st_size and version(os.fstat(fd)) != key):
                self.log(f"cut off, the file changed while it was sent: {self.requestline}")
                raise Gone()
            await self.send(part)


async def serve(directory, port):
    site = Site(directory)
    server = await asyncio.start_server(
        lambda reader, writer: Connection(site, reader, writer).run(), "127.0.0.1", port,
        limit=HEAD_LIMIT, backlog=128)
    print(f"http://127.0.0.1:{server.sockets[0].getsockname()[1]}/", flush=True)
    async with server:
        await server.serve_forever()


def main():
    directory = sys.argv[1]
    port = int(sys.argv[2]) if len(sys.argv) > 2 else 0
    try:
        asyncio.run(serve(directory, port))
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
