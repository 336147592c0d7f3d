#!/usr/bin/env python3
"""The map and profile SVGs of zavtool read back as XML: their elements count the route's
points and legs and the navigation log's rows. Usage: svg_test.py ZAVTOOL"""
import json
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ET

ZAVTOOL = sys.argv.pop(1) if len(sys.argv) > 1 else "zavtool"
SVG = "{http://www.w3.org/2000/svg}"
FLIGHT = ["--type", "B737", "--payload", "30000", "--wind", "270/40/20000-40000"]


def zavtool(*args):
    return subprocess.run([ZAVTOOL, *args], check=True, capture_output=True, text=True).stdout


def of_class(root, tag, cls):
    return [e for e in root.iter(SVG + tag) if cls in e.get("class", "").split()]


class Pictures(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        cls.dir = cls.tmp.name + "/demo"
        zavtool("demo", cls.dir)

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def check_pair(self, dep, dest):
        route = json.loads(zavtool("route", dep, dest, "--dir", self.dir, "--json"))
        log = json.loads(zavtool("navlog", dep, dest, *FLIGHT, "--dir", self.dir, "--json"))
        rows = route["rows"]
        map_file, profile_file = self.tmp.name + "/map.svg", self.tmp.name + "/profile.svg"
        zavtool("map", dep, dest, "--dir", self.dir, "--svg", map_file)
        zavtool("profile", dep, dest, *FLIGHT, "--dir", self.dir, "--svg", profile_file)

        m = ET.parse(map_file).getroot()
        self.assertEqual(m.tag, SVG + "svg")
        points = of_class(m, "circle", "route-point")
        self.assertEqual([p.get("data-name") for p in points], [r["point"] for r in rows])
        self.assertEqual([(int(p.get("data-north")), int(p.get("data-east"))) for p in points],
                         [(r["north"], r["east"]) for r in rows])
        legs = of_class(m, "line", "leg")
        self.assertEqual(len(legs), len(rows) - 1)
        self.assertEqual([(l.get("data-from"), l.get("data-to")) for l in legs],
                         [(a["point"], b["point"]) for a, b in zip(rows, rows[1:])])
        self.assertEqual([int(l.get("data-length-nm")) for l in legs],
                         [r["length"] for r in rows[:-1]])
        # Every aid of the route is drawn with its reception circle.
        aids = {a.get("data-name") for a in of_class(m, "circle", "aid")}
        circles = {c.get("data-name") for c in of_class(m, "circle", "reception-circle")}
        self.assertEqual(aids, circles)
        self.assertLessEqual({r["point"] for r in rows if r["range"]}, aids)
        self.assertTrue(of_class(m, "polyline", "parallel") and of_class(m, "polyline", "meridian"))
        self.assertEqual(len(of_class(m, "g", "scale-bar")), 1)
        self.assertEqual(len(of_class(m, "g", "north-arrow")), 1)

        p = ET.parse(profile_file).getroot()
        marks = of_class(p, "g", "route-point")
        self.assertEqual([g.get("data-name") for g in marks], [r["point"] for r in rows])
        self.assertEqual(int(marks[-1].get("data-distance")), route["distance"])
        fuel = of_class(p, "line", "fuel-leg")
        self.assertEqual([(f.get("data-from"), f.get("data-to")) for f in fuel],
                         [(r["from"], r["to"]) for r in log["rows"]])
        self.assertEqual([int(f.get("data-fuel-end")) for f in fuel],
                         [r["fuel_remaining"] for r in log["rows"]])
        kinds = [c.get("data-kind") for c in of_class(p, "circle", "level-point")]
        self.assertEqual(kinds, ["departure", "top-of-climb", "top-of-descent", "destination"])

    def test_a_stored_route_with_airways(self):
        self.check_pair("XCV", "XFH")

    def test_a_computed_route(self):
        self.check_pair("XCV", "ZYM")


if __name__ == "__main__":
    unittest.main()
