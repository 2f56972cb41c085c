#!/usr/bin/env python3
"""Plays the web page in headless Chromium (Debian's chromium + chromium-driver, WebDriver over
HTTP): the bot plays level 1 through the page's own mouse events, the level must complete and its
save reach IndexedDB, and a reload must resume at level 2. Saves a screenshot.

    page_test.py --page-dir build/web/app --screenshot shot.png
    page_test.py --page-dir build/web/app --measure    # load time and the busy level's frame time
"""
import argparse
import base64
import functools
import http.server
import json
import os
import re
import shutil
import socket
import subprocess
import sys
import tempfile
import threading
import time
import urllib.error
import urllib.request


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def serve(directory):
    handler = functools.partial(QuietHandler, directory=directory)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", free_port()), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


class Browser:
    """One headless Chromium session through chromedriver's WebDriver endpoint."""

    def __init__(self, profile):
        self.port = free_port()
        self.driver = subprocess.Popen(["chromedriver", f"--port={self.port}"],
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.base = f"http://127.0.0.1:{self.port}"
        for _ in range(100):
            try:
                self.call("GET", "/status")
                break
            except (urllib.error.URLError, ConnectionError):
                time.sleep(0.1)
        args = ["--headless=new", "--no-sandbox", "--disable-dev-shm-usage", "--window-size=540,1100",
                # Software WebGL 2: there is no GPU here.
                "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist",
                "--autoplay-policy=no-user-gesture-required", f"--user-data-dir={profile}"]
        caps = {"capabilities": {"alwaysMatch": {"browserName": "chrome", "goog:chromeOptions": {
            "binary": shutil.which("chromium") or "/usr/bin/chromium", "args": args}}}}
        self.session = self.call("POST", "/session", caps)["sessionId"]

    def call(self, method, path, body=None):
        data = json.dumps(body).encode() if body is not None else None
        request = urllib.request.Request(self.base + path, data=data, method=method,
                                         headers={"Content-Type": "application/json"})
        with urllib.request.urlopen(request, timeout=120) as response:
            return json.loads(response.read() or b"{}").get("value")

    def do(self, method, path, body=None):
        return self.call(method, f"/session/{self.session}{path}", body)

    def run(self, script, *args):
        return self.do("POST", "/execute/sync", {"script": script, "args": list(args)})

    def close(self):
        try:
            self.do("DELETE", "")
        finally:
            self.driver.terminate()
            self.driver.wait(timeout=10)


LINES = "return (window.Module && Module.flingLines) || [];"


def wait_for_line(browser, pattern, timeout, since=0):
    """The first game output line from index `since` matching `pattern`, with its page time (ms)."""
    deadline = time.time() + timeout
    while time.time() < deadline:
        lines = browser.run(LINES)
        for entry in lines[since:]:
            if re.search(pattern, entry["text"]):
                return entry
        status = browser.run("return document.getElementById('status').textContent;")
        if status.startswith("The game stopped"):
            sys.exit(f"page_test: {status}\n" + "\n".join(e["text"] for e in lines[-20:]))
        time.sleep(0.1)
    tail = "\n".join(e["text"] for e in browser.run(LINES)[-20:])
    sys.exit(f"page_test: no line matching {pattern!r} within {timeout} s; last lines:\n{tail}")


def wait_for_storage(browser, timeout):
    deadline = time.time() + timeout
    while time.time() < deadline:
        storage = browser.run("return Module.flingStorage();")
        if storage["error"]:
            sys.exit(f"page_test: {storage['error']}")
        if not storage["pending"] and storage["syncs"] > 0:
            return storage
        time.sleep(0.05)
    sys.exit("page_test: the save never reached IndexedDB")


def play_and_resume(browser, url, screenshot):
    browser.do("POST", "/url", {"url": url + "?autoplay&seed=1"})
    start = wait_for_line(browser, r"^level 0 start Levels/Level01\b", 120)
    print(f"page_load_ms={start['t']:.0f}")
    end = wait_for_line(browser, r"^level 0 end Levels/Level01 (\w+)", 120)
    outcome = end["text"].split()[4]
    if outcome != "Completed":
        sys.exit(f"page_test: level 1 ended {outcome}: {end['text']}")
    bot_events = browser.run("return Module.flingBotEvents || 0;")
    if bot_events == 0:
        sys.exit("page_test: the bot's presses did not go through the page")
    print(f"level_1={end['text']}")
    print(f"bot_page_events={bot_events}")
    wait_for_storage(browser, 30)
    png = base64.b64decode(browser.do("GET", "/screenshot"))
    with open(screenshot, "wb") as f:
        f.write(png)
    print(f"screenshot={screenshot}")

    browser.do("POST", "/refresh", {})
    resumed = wait_for_line(browser, r"^level \d+ start ", 120)
    if not resumed["text"].startswith("level 1 start Levels/Level02"):
        sys.exit(f"page_test: after a reload the game began with \"{resumed['text']}\", not level 2")
    print(f"after_reload={resumed['text']}")


# Times each main-loop call the browser makes (the game's frame on the page's thread) and the gap
# between calls.
MEASURE = """
var m = Module.flingMeasure = {work: [], gaps: [], last: 0, start: 0};
Module.preMainLoop = function () { m.start = performance.now(); };
Module.postMainLoop = function () {
  var now = performance.now();
  m.work.push(now - m.start);
  if (m.last) m.gaps.push(m.start - m.last);
  m.last = m.start;
};
"""


def measure(browser, url, frames, scene="Levels/Bench_Busy"):
    browser.do("POST", "/url", {"url": url + "?autoplay&seed=1&extra-assets=/bench&scene=" + scene})
    start = wait_for_line(browser, r"^level 0 start ", 120)
    print(f"page_load_ms={start['t']:.0f}")
    browser.run(MEASURE)
    time.sleep(2)  # warm up
    browser.run("var m = Module.flingMeasure; m.work = []; m.gaps = [];")
    deadline = time.time() + 120
    while browser.run("return Module.flingMeasure.work.length;") < frames and time.time() < deadline:
        time.sleep(0.2)
    m = browser.run("return Module.flingMeasure;")
    work, gaps = m["work"], m["gaps"]
    print(f"busy_frames={len(work)}")
    print(f"busy_frame_work_ms={sum(work) / max(1, len(work)):.2f}")
    print(f"busy_frame_interval_ms={sum(gaps) / max(1, len(gaps)):.2f}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--page-dir", required=True, help="folder of fling.html, .js, .wasm, .data")
    parser.add_argument("--screenshot", default="web_page.png")
    parser.add_argument("--measure", action="store_true", help="time the busy level instead")
    parser.add_argument("--frames", type=int, default=480)
    parser.add_argument("--scene", default="Levels/Bench_Busy", help="level to time with --measure")
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.page_dir, "fling.html")):
        sys.exit(f"page_test: no fling.html in {args.page_dir} (cmake --build --preset web)")
    if not shutil.which("chromedriver"):
        sys.exit("page_test: chromedriver not found (bash tools/setup_web.sh)")
    for name in ("fling.wasm", "fling.data"):
        print(f"{name}_bytes={os.path.getsize(os.path.join(args.page_dir, name))}")
    server = serve(args.page_dir)
    url = f"http://127.0.0.1:{server.server_address[1]}/fling.html"
    with tempfile.TemporaryDirectory(prefix="fling-web-") as profile:
        browser = Browser(profile)
        try:
            if args.measure:
                measure(browser, url, args.frames, args.scene)
            else:
                play_and_resume(browser, url, args.screenshot)
        finally:
            browser.close()
            server.shutdown()
    print("page_test: passed")


if __name__ == "__main__":
    main()
