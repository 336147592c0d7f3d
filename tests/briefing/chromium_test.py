#!/usr/bin/env python3
"""The briefing page of the demo directory in headless Chromium. Usage: chromium_test.py ZAVTOOL

Two browser starts: zavtool's own --pdf run, and one DevTools session (over a pipe) that loads
the page, records every request it makes, reads the laid-out DOM and takes the screenshot. A
control page with an outside image, loaded in the same session, shows that the recorder sees a
request when there is one. Skipped (status 77) without Chromium."""
import json
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest

ZAVTOOL = sys.argv.pop(1) if len(sys.argv) > 1 else "zavtool"
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
import headless_page  # noqa: E402

CHROMIUM = headless_page.find_chromium()
FLIGHT = ["XCV", "XFH", "--type", "B737", "--payload", "30000", "--wind", "270/40/20000-40000"]
SECTIONS = ["flight", "route", "atc", "navlog", "fuel", "profile", "map"]

# What the test reads from the laid-out page.
READ_BACK = r"""(() => {
  const box = e => { const r = e.getBoundingClientRect();
                     return {x: r.left + r.width / 2, y: r.top + r.height / 2, w: r.width, h: r.height,
                             left: r.left, top: r.top}; };
  const map = document.getElementById('route-map');
  const attrs = e => Object.fromEntries([...e.attributes].map(a => [a.name, a.value]));
  return JSON.stringify({
    policy: [...document.querySelectorAll('meta[http-equiv="Content-Security-Policy"]')]
              .map(m => m.content),
    sections: [...document.querySelectorAll('section')].map(s => ({
      id: s.id, heading: (s.querySelector('h2') || {}).textContent, height: s.offsetHeight})),
    fetching: [...document.querySelectorAll('[src],[href],link,script,iframe,img,object,embed')]
                .map(e => e.outerHTML.slice(0, 80)),
    styles: [...document.querySelectorAll('style')].map(s => s.textContent).join('\n'),
    map: Object.assign(attrs(map), {box: box(map)}),
    points: [...map.querySelectorAll('circle.route-point')].map(c => Object.assign(attrs(c), {box: box(c)})),
    parallels: [...map.querySelectorAll('polyline.parallel')].map(attrs),
    labels: [...map.querySelectorAll('text.point-label,text.airport-label,text.aid-label')]
              .map(t => ({text: t.textContent, box: box(t)})),
    symbols: [...map.querySelectorAll('circle.route-point,rect.airport,circle.aid')]
               .map(e => ({name: e.getAttribute('data-name') || e.getAttribute('data-code'),
                           box: box(e)})),
    circles: [...map.querySelectorAll('circle.reception-circle')].map(c => box(c)),
    profile: document.querySelectorAll('#flight-profile .fuel-leg').length,
    navlog_rows: document.querySelectorAll('tr.navlog-row').length,
    route_rows: document.querySelectorAll('tr.route-row').length,
  });
})()"""


def zavtool(*args):
    return subprocess.run([ZAVTOOL, *args], check=True, capture_output=True, text=True).stdout


def dms(text):
    """40°29'13.16"N -> 40.48699, as zavtool convert prints it."""
    d, m, s, h = re.fullmatch(r"(\d+)°(\d+)'([\d.]+)\"([NSEW])", text).groups()
    v = int(d) + int(m) / 60 + float(s) / 3600
    return -v if h in "SW" else v


class BriefingInChromium(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.mkdtemp(prefix="zav-briefing-test-")
        cls.dir = os.path.join(cls.tmp, "demo")
        zavtool("demo", cls.dir)
        cls.html = os.path.join(cls.tmp, "brief ing.html")  # a blank in the name, escaped in the URL
        cls.pdf = os.path.join(cls.tmp, "brief.pdf")
        zavtool("briefing", *FLIGHT, "--dir", cls.dir, "--html", cls.html, "--pdf", cls.pdf)
        cls.png = os.path.join(cls.tmp, "brief.png")
        control = os.path.join(cls.tmp, "control.html")
        with open(control, "w") as f:
            f.write('<!DOCTYPE html><img src="http://zavtool-test.invalid/outside.png">')
        with headless_page.Browser(CHROMIUM) as b:
            b.load(headless_page.file_url(cls.html))
            cls.requests = list(b.requests)
            cls.console = [e for e in b.events if e["method"] in ("Log.entryAdded",
                                                                   "Runtime.consoleAPICalled")]
            cls.page = json.loads(b.evaluate(READ_BACK))
            b.screenshot(cls.png)
            b.load(headless_page.file_url(control))
            cls.control_requests = list(b.requests)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.tmp, ignore_errors=True)

    def test_the_page_loads_nothing_but_itself(self):
        self.assertIn("http://zavtool-test.invalid/outside.png", self.control_requests)
        self.assertEqual(self.requests, [headless_page.file_url(self.html)])
        self.assertEqual(self.console, [])  # no refused load, no error
        self.assertEqual(len(self.page["policy"]), 1)
        self.assertTrue(self.page["policy"][0].startswith("default-src 'none';"))
        self.assertEqual(self.page["fetching"], [])
        self.assertNotRegex(self.page["styles"], r"url\((?!#)|@import")

    def test_every_section_is_there_and_laid_out(self):
        ids = [s["id"] for s in self.page["sections"]]
        self.assertEqual(ids, SECTIONS)
        for s in self.page["sections"]:
            self.assertTrue(s["heading"], s["id"])
            self.assertGreater(s["height"], 20, s["id"])
        route = json.loads(zavtool("route", "XCV", "XFH", "--dir", self.dir, "--json"))
        log = json.loads(zavtool("navlog", *FLIGHT, "--dir", self.dir, "--json"))
        self.assertEqual(self.page["route_rows"], len(route["rows"]))
        self.assertEqual(self.page["navlog_rows"], len(log["rows"]))
        self.assertEqual(self.page["profile"], len(log["rows"]))

    def test_the_maps_points_lie_where_the_projection_puts_them(self):
        rows = json.loads(zavtool("route", "XCV", "XFH", "--dir", self.dir, "--json"))["rows"]
        points = self.page["points"]
        self.assertEqual(len(points), len(rows))
        m = self.page["map"]
        east_mid, north_mid = float(m["data-east-mid"]), float(m["data-north-mid"])
        scale = float(m["data-scale"])
        width, height = float(m["width"]), float(m["height"])
        zoom = m["box"]["w"] / width  # the page draws the map at its column's width
        for row, p in zip(rows, points):
            self.assertEqual(p["data-name"], row["point"])
            lat, lon = zavtool("convert", "--grid", str(row["north"]), str(row["east"]),
                               "--dir", self.dir).split()
            # convert cuts the seconds to two decimals: 1/360000 degree. It gives the
            # simulator's longitude, which grows westward; the page gives the geographic one.
            self.assertAlmostEqual(float(p["data-lat"]), dms(lat), delta=4e-6)
            self.assertAlmostEqual(float(p["data-lon"]), -dms(lon), delta=4e-6)
            # North up at one scale, where the browser drew it.
            x = width / 2 + (row["east"] - east_mid) * scale
            y = height / 2 - (row["north"] - north_mid) * scale
            self.assertAlmostEqual(float(p["cx"]), x, delta=0.01)
            self.assertAlmostEqual(float(p["cy"]), y, delta=0.01)
            self.assertAlmostEqual(p["box"]["x"], m["box"]["left"] + x * zoom, delta=1.0)
            self.assertAlmostEqual(p["box"]["y"], m["box"]["top"] + y * zoom, delta=1.0)
        # A parallel's first vertex, taken from the page back to the grid and through zavtool
        # convert, lies at the parallel's latitude.
        par = self.page["parallels"][0]
        x, y = (float(v) for v in par["points"].split()[0].split(","))
        north = north_mid - (y - height / 2) / scale
        east = east_mid + (x - width / 2) / scale
        geo = zavtool("convert", "--grid", "%.4f" % north, "%.4f" % east, "--dir", self.dir)
        self.assertAlmostEqual(dms(geo.split()[0]), float(par["data-lat"]), delta=1e-3)

    def test_map_labels_are_clear_of_each_other_and_of_every_symbol(self):
        m = self.page["map"]["box"]

        def rect(b):
            return (b["left"], b["top"], b["left"] + b["w"], b["top"] + b["h"])

        def overlap(a, b):
            return a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]

        view = rect(m)
        labels = [(l["text"], rect(l["box"])) for l in self.page["labels"]]
        self.assertGreater(len(labels), 5)
        names = {l for l, _ in labels}
        route = json.loads(zavtool("route", "XCV", "XFH", "--dir", self.dir, "--json"))["rows"]
        for row in route:  # every point of the route is named
            self.assertIn(row["point"], names)
        inside = lambda r: (r[0] >= view[0] - 0.5 and r[1] >= view[1] - 0.5 and
                            r[2] <= view[2] + 0.5 and r[3] <= view[3] + 0.5)
        for text, r in labels:
            self.assertTrue(inside(r), (text, r, view))
        for i, (a, ra) in enumerate(labels):
            for b, rb in labels[i + 1:]:
                self.assertFalse(overlap(ra, rb), (a, b))
            for s in self.page["symbols"]:
                self.assertFalse(overlap(ra, rect(s["box"])), (a, s["name"]))
        for s in self.page["symbols"]:
            self.assertTrue(inside(rect(s["box"])), s["name"])
        for c in self.page["circles"]:  # every reception circle whole inside the map
            self.assertTrue(inside(rect(c)), c)

    def test_the_pdf_has_page_numbers_and_the_logs_total_once(self):
        if not shutil.which("pdftotext"):
            self.skipTest("pdftotext (poppler-utils) is not installed: the PDF's text not read")
        text = subprocess.run(["pdftotext", "-layout", self.pdf, "-"], check=True,
                              capture_output=True, text=True).stdout
        pages = text.split("\f")
        pages = [p for p in pages if p.strip()]
        self.assertGreaterEqual(len(pages), 2)
        for n, page in enumerate(pages, 1):
            self.assertIn("Page %d of %d" % (n, len(pages)), page)
        log = json.loads(zavtool("navlog", *FLIGHT, "--dir", self.dir, "--json"))
        total = re.compile(r"Total\s+%d\s+%s\s+%s" % (log["distance"], re.escape(log["total_time"]),
                                                       "{:,}".format(log["fuel_remaining"])))
        self.assertEqual(len(total.findall(text)), 1, text)
        # The profile is on the fuel plan's page, with its top of climb and descent named.
        fuel_page = [p for p in pages if "Fuel plan" in p]
        self.assertEqual(len(fuel_page), 1)
        self.assertIn("Vertical profile", fuel_page[0])
        self.assertIn("TOC", fuel_page[0])
        self.assertIn("TOD", fuel_page[0])

    def test_a_screenshot_and_a_pdf_are_made(self):
        with open(self.png, "rb") as f:
            head = f.read(24)
        self.assertEqual(head[:8], b"\x89PNG\r\n\x1a\n")
        w, h = struct.unpack(">II", head[16:24])
        self.assertEqual(w, 900)
        self.assertGreater(h, 1500)
        with open(self.pdf, "rb") as f:
            self.assertEqual(f.read(5), b"%PDF-")
        if not shutil.which("pdfinfo"):
            self.skipTest("pdfinfo (poppler-utils) is not installed: pages not counted")
        info = subprocess.run(["pdfinfo", self.pdf], check=True, capture_output=True,
                              text=True).stdout
        pages = int(re.search(r"^Pages:\s+(\d+)", info, re.M).group(1))
        self.assertTrue(2 <= pages <= 4, info)
        self.assertRegex(info, r"Page size:\s+59\d\.\d+ x 84\d\.\d+ pts \(A4\)")


if __name__ == "__main__":
    if not CHROMIUM:
        print("SKIPPED: Chromium is not installed (apt-get install chromium, or set ZAVTOOL_CHROMIUM)")
        sys.exit(77)
    unittest.main()
