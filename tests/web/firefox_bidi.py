"""Firefox ESR (Debian's firefox-esr) driven through its own WebDriver BiDi over a websocket
(Debian's python3-websockets): a headless Firefox with a profile and home of its own in a
temporary folder, one browsing context, its viewport and device pixel ratio, scripts evaluated
in the page, pointer and key input, the console's errors. Used by tests/web/firefox_e2e.py."""
import asyncio
import base64
import json
import os
import re
import shutil
import subprocess
import tempfile
import time

import websockets
import websockets.exceptions


# Port 0: Firefox takes a free one and says which; no port for another script to take first.
_LISTENING = re.compile(r"WebDriver BiDi listening on (ws://127\.0\.0\.1:\d+)")


class BidiError(RuntimeError):
    pass


class Firefox:
    """A headless Firefox session; close() ends the browser and removes its folder."""

    def __init__(self, log_path):
        self._dir = tempfile.mkdtemp(prefix="kv-firefox-")
        home, profile = os.path.join(self._dir, "home"), os.path.join(self._dir, "profile")
        os.makedirs(home)
        os.makedirs(profile)
        self._log = open(log_path, "w")
        env = dict(os.environ, HOME=home, MOZ_CRASHREPORTER_DISABLE="1")
        self._proc = subprocess.Popen(
            ["firefox-esr", "--headless", "--no-remote", "--profile", profile,
             "--remote-debugging-port", "0", "--remote-allow-hosts", "127.0.0.1,localhost"],
            stdout=self._log, stderr=subprocess.STDOUT, env=env, start_new_session=True)
        self._loop = asyncio.new_event_loop()
        asyncio.set_event_loop(self._loop)  # websockets 10 takes the current one
        self._next_id = 0
        self._ws = None
        self._log_entries = []
        try:
            end = time.monotonic() + 60
            address = None
            while self._ws is None:
                try:
                    if address is None:
                        with open(log_path) as f:
                            found = _LISTENING.search(f.read())
                        if not found:
                            raise OSError("not listening yet")
                        address = found.group(1)
                    self._ws = self._run(websockets.connect(
                        f"{address}/session", max_size=2**28, open_timeout=5))
                except (OSError, asyncio.TimeoutError, websockets.exceptions.InvalidHandshake):
                    if time.monotonic() > end or self._proc.poll() is not None:
                        raise
                    time.sleep(0.05)
            self.command("session.new", {"capabilities": {}})
            self.command("session.subscribe", {"events": ["log.entryAdded"]})
            self.context = self.command("browsingContext.getTree", {})["contexts"][0]["context"]
        except BaseException:
            self.close()
            raise

    def _run(self, awaitable):
        return self._loop.run_until_complete(awaitable)

    def command(self, method, params, timeout=60):
        """Sends one command and returns its result; of the events in between the log's entries
        are kept (console_errors), the others passed over."""
        self._next_id += 1
        ident = self._next_id
        self._run(self._ws.send(json.dumps({"id": ident, "method": method, "params": params})))
        end = time.monotonic() + timeout
        while True:
            left = end - time.monotonic()
            if left <= 0:
                raise BidiError(f"{method}: no answer in {timeout} s")
            message = json.loads(self._run(asyncio.wait_for(self._ws.recv(), left)))
            if message.get("method") == "log.entryAdded":
                self._log_entries.append(message["params"])
            if message.get("id") != ident:
                continue
            if message.get("type") == "error":
                raise BidiError(f"{method}: {message.get('error')}: {message.get('message')}")
            return message["result"]

    def console_errors(self):
        """The pages' console errors and uncaught exceptions since the last call, as
        [(source, text)]."""
        errors = [(e.get("type"), e.get("text")) for e in self._log_entries
                  if e.get("level") == "error"]
        self._log_entries = []
        return errors

    def viewport(self, width, height, ratio):
        self.command("browsingContext.setViewport",
                     {"context": self.context, "viewport": {"width": width, "height": height},
                      "devicePixelRatio": ratio})

    def navigate(self, url):
        self.command("browsingContext.navigate",
                     {"context": self.context, "url": url, "wait": "complete"})

    def evaluate(self, expression, await_promise=False):
        """The value of a script expression in the page, as plain JSON (numbers, strings,
        booleans, arrays of them)."""
        result = self.command("script.evaluate",
                              {"expression": expression, "target": {"context": self.context},
                               "awaitPromise": await_promise, "serializationOptions": {
                                   "maxObjectDepth": 4}})
        if result.get("type") == "exception":
            raise BidiError(f"script: {result['exceptionDetails'].get('text')}")
        return _plain(result["result"])

    def wait_for(self, expression, timeout=60.0, step=0.02):
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            if self.evaluate(expression):
                return True
            time.sleep(step)
        return bool(self.evaluate(expression))

    def frames_pass(self, frames, ms=0):
        """Returns after the page has rendered `frames` display frames and at least `ms` of its
        own clock have passed, with the milliseconds that did."""
        return self.evaluate(f"""new Promise((done) => {{
            const start = performance.now();
            let n = 0;
            const step = () => {{
              if (++n >= {frames} && performance.now() - start >= {ms}) done(performance.now() - start);
              else requestAnimationFrame(step);
            }};
            requestAnimationFrame(step); }})""", await_promise=True)

    def click_at(self, x, y):
        """A mouse click at the viewport point (x, y), CSS pixels."""
        self._actions([{"type": "pointer", "id": "mouse", "parameters": {"pointerType": "mouse"},
                        "actions": [{"type": "pointerMove", "x": round(x), "y": round(y)},
                                    {"type": "pointerDown", "button": 0},
                                    {"type": "pointerUp", "button": 0}]}])

    def click(self, selector):
        """A mouse click at the centre of the element the CSS selector finds."""
        x, y = self.evaluate(f"""(() => {{
            const r = document.querySelector({json.dumps(selector)}).getBoundingClientRect();
            return [r.left + r.width / 2, r.top + r.height / 2]; }})()""")
        self.click_at(x, y)

    def keys(self, text, modifier=None):
        """Types text (one key per character; WebDriver's key codes such as \\ue013 for the up
        arrow pass too), with a modifier key (\\ue009 Control) held down when given."""
        actions = [{"type": "keyDown", "value": modifier}] if modifier else []
        for c in text:
            actions += [{"type": "keyDown", "value": c}, {"type": "keyUp", "value": c}]
        if modifier:
            actions.append({"type": "keyUp", "value": modifier})
        self._actions([{"type": "key", "id": "keyboard", "actions": actions}])

    def _actions(self, sources):
        self.command("input.performActions", {"context": self.context, "actions": sources})
        self.command("input.releaseActions", {"context": self.context})

    def canvas(self):
        """(width, height, RGBA bytes) of the page's canvas."""
        w, h, data = self.evaluate("""(() => {
            const c = document.getElementById('PaintBox1');
            const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
            let s = '';
            for (let i = 0; i < d.length; i += 0x8000)
              s += String.fromCharCode.apply(null, d.subarray(i, i + 0x8000));
            return [c.width, c.height, btoa(s)]; })()""")
        return w, h, base64.b64decode(data)

    def close(self):
        try:
            if self._ws is not None:
                self._run(self._ws.close())
        except Exception:  # the browser may be gone already; it is ended below either way
            pass
        if self._proc.poll() is None:
            os.killpg(self._proc.pid, 15)
            try:
                self._proc.wait(10)
            except subprocess.TimeoutExpired:
                os.killpg(self._proc.pid, 9)
                self._proc.wait()
        self._loop.close()
        self._log.close()
        shutil.rmtree(self._dir, ignore_errors=True)


def _plain(value):
    """A BiDi remote value as plain Python."""
    kind = value["type"]
    if kind in ("undefined", "null"):
        return None
    if kind == "array":
        return [_plain(v) for v in value.get("value", [])]
    if kind == "object":
        return {k: _plain(v) for k, v in value.get("value", [])}
    return value.get("value")
