#!/usr/bin/env python3
"""A page in headless Chromium, driven over the DevTools protocol on a pipe (no port, no
network): load a file, see every request it makes, evaluate in it, screenshot it whole.

Used by the briefing page's test and by make-briefing-example.sh. As a program:
    headless_page.py screenshot PAGE.html OUT.png [WIDTH]
"""
import base64
import json
import os
import queue
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse

FLAGS = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
         "--disable-background-networking", "--disable-component-update", "--disable-sync",
         "--hide-scrollbars", "--mute-audio",
         # Anything that still tries the network meets a closed port, never the outside.
         "--proxy-server=http://127.0.0.1:9", "--proxy-bypass-list=<-loopback>"]


def find_chromium():
    named = os.environ.get("ZAVTOOL_CHROMIUM")
    if named:
        return shutil.which(named) or (named if os.access(named, os.X_OK) else None)
    return shutil.which("chromium") or shutil.which("chromium-browser")


def file_url(path):
    return "file://" + urllib.parse.quote(os.path.abspath(path))


class Browser:
    """One headless Chromium with one page; the page's requests are kept in `requests`."""

    def __init__(self, chromium, timeout=30):
        self.timeout = timeout
        self.profile = tempfile.mkdtemp(prefix="zav-headless-")
        to_r, self.to_w = os.pipe()
        self.from_r, from_w = os.pipe()
        flags = FLAGS + (["--no-sandbox"] if os.geteuid() == 0 else [])

        def fds():  # the protocol's pipe: commands on 3, answers on 4
            # Copies first: a pipe end that already is 3 or 4 would keep its close-on-exec.
            a, b = os.dup(to_r), os.dup(from_w)
            os.dup2(a, 3)
            os.dup2(b, 4)

        self.proc = subprocess.Popen(
            [chromium, *flags, "--remote-debugging-pipe", "--user-data-dir=" + self.profile,
             "about:blank"],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            preexec_fn=fds, close_fds=False)
        os.close(to_r)
        os.close(from_w)
        self.messages = queue.Queue()
        threading.Thread(target=self._read, daemon=True).start()
        self.next_id = 0
        self.events = []
        self.requests = []
        target = self.call("Target.createTarget", {"url": "about:blank"})["targetId"]
        self.session = self.call("Target.attachToTarget",
                                 {"targetId": target, "flatten": True})["sessionId"]
        for domain in ("Page", "Network", "Runtime", "Log"):
            self.call(domain + ".enable", session=True)

    def _read(self):
        buf = b""
        while True:
            chunk = os.read(self.from_r, 65536)
            if not chunk:
                self.messages.put(None)
                return
            buf += chunk
            while b"\0" in buf:
                raw, buf = buf.split(b"\0", 1)
                self.messages.put(json.loads(raw))

    def _take(self, until):
        deadline = time.monotonic() + self.timeout
        while True:
            try:
                m = self.messages.get(timeout=max(0.01, deadline - time.monotonic()))
            except queue.Empty:
                raise TimeoutError("Chromium did not answer in time")
            if m is None:
                raise RuntimeError("Chromium ended")
            self._note(m)
            if until(m):
                return m

    def _note(self, m):
        if "method" in m:
            self.events.append(m)
            if m["method"] == "Network.requestWillBeSent":
                self.requests.append(m["params"]["request"]["url"])

    def call(self, method, params=None, session=False):
        self.next_id += 1
        msg = {"id": self.next_id, "method": method, "params": params or {}}
        if session:
            msg["sessionId"] = self.session
        os.write(self.to_w, json.dumps(msg).encode() + b"\0")
        answer = self._take(lambda m: m.get("id") == msg["id"])
        if "error" in answer:
            raise RuntimeError(method + ": " + answer["error"]["message"])
        return answer["result"]

    def load(self, url, settle=0.3):
        """Navigates and waits for the load event, then a moment for late requests."""
        self.events.clear()
        self.requests.clear()
        self.call("Page.navigate", {"url": url}, session=True)
        self._take(lambda m: m.get("method") == "Page.loadEventFired")
        end = time.monotonic() + settle
        while time.monotonic() < end:
            try:
                m = self.messages.get(timeout=0.05)
            except queue.Empty:
                continue
            if m is None:
                raise RuntimeError("Chromium ended")
            self._note(m)

    def evaluate(self, expression):
        r = self.call("Runtime.evaluate", {"expression": expression, "returnByValue": True},
                      session=True)
        if "exceptionDetails" in r:
            raise RuntimeError("evaluation failed: " + json.dumps(r["exceptionDetails"]))
        return r["result"].get("value")

    def screenshot(self, path, width=900):
        """The whole page at `width` CSS pixels, as PNG."""
        height = int(self.evaluate("document.documentElement.scrollHeight"))
        self.call("Emulation.setDeviceMetricsOverride",
                  {"width": width, "height": height, "deviceScaleFactor": 1, "mobile": False},
                  session=True)
        png = self.call("Page.captureScreenshot", {"format": "png", "captureBeyondViewport": True},
                        session=True)["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(png))

    def close(self):
        try:
            self.call("Browser.close")
        except Exception:
            pass
        try:
            self.proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
        os.close(self.to_w)
        shutil.rmtree(self.profile, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


def main(argv):
    if len(argv) < 4 or argv[1] != "screenshot":
        print(__doc__.strip().splitlines()[-1].strip(), file=sys.stderr)
        return 2
    chromium = find_chromium()
    if not chromium:
        print("headless_page.py: no Chromium found (install chromium or set ZAVTOOL_CHROMIUM)",
              file=sys.stderr)
        return 1
    with Browser(chromium) as b:
        b.load(file_url(argv[2]))
        b.screenshot(argv[3], int(argv[4]) if len(argv) > 4 else 900)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
