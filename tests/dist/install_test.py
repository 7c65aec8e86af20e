#!/usr/bin/env python3
"""What `cmake --install` puts under a prefix, checked as a desktop and a packager would:
exactly the files an installation needs; a desktop entry and an AppStream file that the
freedesktop and AppStream validators take, naming one id with the icons; icons of the sizes
their folders say; manual pages that groff reads without a warning and that describe every
option --help lists; documents whose links all lead to installed files, with a synopsis of
keyzone that lists every option; and the installed keyzone-sim, which knows its version
and finds the installed picture; with a DOS build, its KEYZONE.EXE and picture too.

Usage: install_test.py CMAKE BUILD_DIR VERSION APP_ID WINDOW(ON|OFF) [DOS_BUILD_DIR]
"""
import configparser
import gzip
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
from keyzone_files import Png  # noqa: E402

CMAKE = BUILD = VERSION = APP_ID = None
WINDOW = True
DOS_BUILD = ""
ICON_SIZES = (48, 128, 256)


def expected_files():
    files = {
        "bin/keyzone-sim",
        "share/keyzone/Keyzone.pcx",
        "share/man/man1/keyzone-sim.1.gz",
        "share/doc/keyzone/README.md",
        "share/doc/keyzone/copyright",
        "share/doc/keyzone/changelog.gz",
        "share/doc/keyzone/docs/design.md",
        "share/doc/keyzone/docs/frontends.md",
        "share/doc/keyzone/docs/machine.md",
        "share/doc/keyzone/docs/keyboard-up.png",
        "share/doc/keyzone/docs/keyboard-held.png",
    }
    if WINDOW:
        files |= {
            "bin/keyzone",
            "share/man/man1/keyzone.1.gz",
            "share/applications/%s.desktop" % APP_ID,
            "share/metainfo/%s.metainfo.xml" % APP_ID,
        }
        files |= {"share/icons/hicolor/%dx%d/apps/%s.png" % (s, s, APP_ID) for s in ICON_SIZES}
    if DOS_BUILD:
        files |= {"share/keyzone/dos/KEYZONE.EXE", "share/keyzone/dos/Keyzone.pcx"}
    return files


class InstallTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.mkdtemp(prefix="keyzone-install-")
        cls.prefix = os.path.join(cls.tmp, "prefix")
        subprocess.run([CMAKE, "--install", BUILD, "--prefix", cls.prefix], check=True, stdout=subprocess.DEVNULL)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.tmp)

    def path(self, relative):
        return os.path.join(self.prefix, relative)

    def test_exactly_the_files_of_an_installation(self):
        found = set()
        for folder, _, files in os.walk(self.prefix):
            for name in files:
                found.add(os.path.relpath(os.path.join(folder, name), self.prefix))
        self.assertEqual(found, expected_files())
        for name in found:
            mode = os.stat(self.path(name)).st_mode & 0o777
            self.assertEqual(mode, 0o755 if name.startswith("bin/") else 0o644, name)

    def test_the_installed_sim_knows_its_version_and_finds_the_installed_picture(self):
        sim = self.path("bin/keyzone-sim")
        run = subprocess.run([sim, "--version"], stdout=subprocess.PIPE, check=True)
        self.assertEqual(run.stdout.decode(), "keyzone-sim %s\n" % VERSION)
        with open(self.path("share/keyzone/Keyzone.pcx"), "rb") as a, open(os.path.join(BUILD, "Keyzone.pcx"), "rb") as b:
            self.assertEqual(a.read(), b.read())

    def test_the_dos_files_are_the_dos_builds(self):
        if not DOS_BUILD:
            self.skipTest("no DOS build named")
        for name in ("KEYZONE.EXE", "Keyzone.pcx"):
            with open(self.path("share/keyzone/dos/" + name), "rb") as a, open(os.path.join(DOS_BUILD, name), "rb") as b:
                self.assertEqual(a.read(), b.read(), name)
        with open(self.path("share/keyzone/dos/KEYZONE.EXE"), "rb") as f:
            self.assertEqual(f.read(2), b"MZ")

    def test_the_changelog_is_of_this_version(self):
        with gzip.open(self.path("share/doc/keyzone/changelog.gz"), "rt") as f:
            self.assertEqual(f.readline().split()[:2], ["keyzone", "(%s)" % VERSION])
        with open(self.path("share/doc/keyzone/copyright")) as f:
            copyright_text = f.read()
        for part in ("License: GPL-2+", "console-data", "/usr/share/common-licenses/GPL-2"):
            self.assertIn(part, copyright_text)

    def manual(self, tool):
        with gzip.open(self.path("share/man/man1/%s.1.gz" % tool), "rt") as f:
            return f.read()

    def test_manual_pages_read_without_warnings_and_cover_every_option(self):
        for tool in ("keyzone-sim", "keyzone") if WINDOW else ("keyzone-sim",):
            with self.subTest(tool=tool):
                page = self.manual(tool)
                self.assertIn('"Keyzone %s"' % VERSION, page.splitlines()[0])
                with tempfile.NamedTemporaryFile("w", suffix=".1") as f:
                    f.write(page)
                    f.flush()
                    run = subprocess.run(["groff", "-man", "-ww", "-z", "-Tutf8", f.name],
                                         stdout=subprocess.PIPE, stderr=subprocess.PIPE)
                self.assertEqual((run.returncode, run.stderr.decode()), (0, ""))
                helped = subprocess.run([self.path("bin/" + tool), "--help"], stdout=subprocess.PIPE, check=True)
                options = re.findall(r"^  (-[-\w]+)", helped.stdout.decode(), re.M)
                self.assertGreater(len(options), 5)
                described = {m.replace("\\", "") for m in re.findall(r"^\.B[IR]? (\\-\\-[-\w\\]+)", page, re.M)}
                for option in options:
                    self.assertIn(option, described, "%s is in --help, not in the page" % option)

    def test_the_documents_links_lead_to_installed_files(self):
        docs = self.path("share/doc/keyzone")
        for folder, _, files in os.walk(docs):
            for name in files:
                if not name.endswith(".md"):
                    continue
                with open(os.path.join(folder, name), encoding="utf-8") as f:
                    text = f.read()
                for target in re.findall(r"\]\(([^)#:]+)(?:#[^)]*)?\)", text):
                    with self.subTest(document=name, link=target):
                        self.assertTrue(os.path.exists(os.path.normpath(os.path.join(folder, target))),
                                        "%s links %s, which is not installed" % (name, target))

    def test_the_frontends_synopses_list_every_option(self):
        with open(self.path("share/doc/keyzone/docs/frontends.md"), encoding="utf-8") as f:
            text = f.read()
        for tool in ("keyzone",) if WINDOW else ():
            with self.subTest(tool=tool):
                synopsis = re.search(r"^```\n(%s \[.*?)^```" % re.escape(tool), text, re.M | re.S)
                self.assertTrue(synopsis, "no synopsis of %s" % tool)
                listed = set(re.findall(r"(--[-\w]+)", synopsis.group(1)))
                helped = subprocess.run([self.path("bin/" + tool), "--help"], stdout=subprocess.PIPE, check=True)
                for option in re.findall(r"^  (?:-\w, )?(--[-\w]+)", helped.stdout.decode(), re.M):
                    self.assertIn(option, listed, "%s is in --help, not in the synopsis" % option)

    def test_the_desktop_entry_validates_and_starts_keyzone_holding_its_reports(self):
        if not WINDOW:
            self.skipTest("no window frontend in this build")
        entry = self.path("share/applications/%s.desktop" % APP_ID)
        run = subprocess.run(["desktop-file-validate", entry], stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        self.assertEqual(run.returncode, 0, run.stdout.decode())
        self.assertNotIn("error", run.stdout.decode())
        desktop = configparser.ConfigParser(interpolation=None)
        desktop.optionxform = str
        desktop.read(entry)
        e = desktop["Desktop Entry"]
        self.assertEqual(e["Exec"], "keyzone --hold")
        self.assertEqual(e["Terminal"], "false")
        self.assertEqual(e["Icon"], APP_ID)
        self.assertIn("Utility", e["Categories"].split(";"))

    def test_the_appstream_file_validates_and_names_the_same_id(self):
        if not WINDOW:
            self.skipTest("no window frontend in this build")
        metainfo = self.path("share/metainfo/%s.metainfo.xml" % APP_ID)
        run = subprocess.run(["appstreamcli", "validate", "--no-net", "--no-color", metainfo],
                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        self.assertEqual(run.returncode, 0, run.stdout.decode())
        root = ET.parse(metainfo).getroot()
        self.assertEqual(root.findtext("id"), APP_ID)
        self.assertEqual(root.find("launchable").text, APP_ID + ".desktop")
        self.assertEqual(root.find("releases/release").get("version"), VERSION)
        self.assertIn("GPL-2.0-or-later", root.findtext("project_license"))
        self.assertTrue(root.findtext("screenshots/screenshot/image").startswith("https://"))
        self.assertIsNotNone(root.find("content_rating"))

    def test_icons_are_square_pictures_of_their_folders_size(self):
        if not WINDOW:
            self.skipTest("no window frontend in this build")
        for size in ICON_SIZES:
            with self.subTest(size=size):
                icon = Png(self.path("share/icons/hicolor/%dx%d/apps/%s.png" % (size, size, APP_ID)))
                self.assertEqual((icon.width, icon.height, icon.depth, icon.colour_type), (size, size, 8, 2))
                colours = {row[i:i + 3] for row in icon.rows for i in range(0, len(row), 3)}
                self.assertGreater(len(colours), 3)


if __name__ == "__main__":
    CMAKE, BUILD, VERSION, APP_ID = sys.argv[1:5]
    WINDOW = sys.argv[5] == "ON"
    DOS_BUILD = sys.argv[6] if len(sys.argv) > 6 else ""
    unittest.main(argv=sys.argv[:1], verbosity=2)
