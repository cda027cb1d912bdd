#!/usr/bin/python3
"""hooked_serve.py SERVER DIR: runs the server script SERVER on DIR with sync points for tests,
set by the environment, that need nothing of the server but that it reads files and gzips.

HOOK_REPLACE=FILE HOOK_MODE=atomic|inplace HOOK_WITH=NEW: once the server has read bytes of FILE,
its next stat of any file first replaces FILE by NEW's bytes (renamed onto it, or written into it):
the moment between a server's read and its look at the file's size and time.

HOOK_HOLD=BYTES HOOK_HELD=MARK HOOK_RELEASE=GO: a gzip compression of at least BYTES creates MARK,
then waits until GO exists: a large compression that lasts as long as the test wants."""
import builtins
import gzip
import os
import runpy
import sys
import threading
import time

real_open, real_stat, real_fstat, real_lstat = builtins.open, os.stat, os.fstat, os.lstat
real_read, real_pread = os.read, os.pread
lock = threading.Lock()


def install_replace(target, mode, new):
    target = os.path.realpath(target)
    inode = real_stat(target).st_ino
    state = {"read": False, "done": False}
    with real_open(new, "rb") as f:
        data = f.read()

    def replace():
        with lock:
            if not state["read"] or state["done"]:
                return
            state["done"] = True
            if mode == "atomic":
                with real_open(target + ".hook", "wb") as f:
                    f.write(data)
                os.replace(target + ".hook", target)
            else:
                with real_open(target, "r+b") as f:
                    f.write(data)
                    f.truncate()

    def read_of(fd, got):
        if got and not state["read"] and real_fstat(fd).st_ino == inode:
            state["read"] = True
        return got

    def looking(real):
        def look(*args, **kwargs):
            replace()
            return real(*args, **kwargs)
        return look

    class Reading:
        """A file object of FILE: its reads count."""

        def __init__(self, f):
            self._f = f

        def __getattr__(self, name):
            attr = getattr(self._f, name)
            if name.startswith("read"):
                def read(*args, **kwargs):
                    got = attr(*args, **kwargs)
                    if got:
                        state["read"] = True
                    return got
                return read
            return attr

        def __enter__(self):
            self._f.__enter__()
            return self

        def __exit__(self, *exc):
            return self._f.__exit__(*exc)

        def __iter__(self):
            return iter(self._f)

    def hooked_open(file, *args, **kwargs):
        f = real_open(file, *args, **kwargs)
        if isinstance(file, (str, bytes, os.PathLike)) and \
                os.path.realpath(os.fsdecode(file)) == target:
            return Reading(f)
        return f

    os.stat, os.fstat, os.lstat = looking(real_stat), looking(real_fstat), looking(real_lstat)
    os.read = lambda fd, n: read_of(fd, real_read(fd, n))
    os.pread = lambda fd, n, offset: read_of(fd, real_pread(fd, n, offset))
    builtins.open = hooked_open


def install_hold(size, held, release):
    real_compress = gzip.compress

    def compress(data, *args, **kwargs):
        if len(data) >= size:
            with real_open(held, "w"):
                pass
            while not os.path.exists(release):
                time.sleep(0.01)
        return real_compress(data, *args, **kwargs)

    gzip.compress = compress


def main():
    env = os.environ
    if env.get("HOOK_REPLACE"):
        install_replace(env["HOOK_REPLACE"], env["HOOK_MODE"], env["HOOK_WITH"])
    if env.get("HOOK_HOLD"):
        install_hold(int(env["HOOK_HOLD"]), env["HOOK_HELD"], env["HOOK_RELEASE"])
    script = sys.argv[1]
    sys.argv = sys.argv[1:]
    sys.path.insert(0, os.path.dirname(os.path.abspath(script)))
    runpy.run_path(script, run_name="__main__")


if __name__ == "__main__":
    main()
