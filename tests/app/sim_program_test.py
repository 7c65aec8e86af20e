#!/usr/bin/env python3
"""The whole program through keyzone-sim, one machine profile per case: every way start-up
can end, and a normal run ended with Escape.

usage: sim_program_test.py KEYZONE_SIM PICTURE
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile

ESCAPE_AT_FRAME_5 = "5 01\n7 81\n"

# name, picture present, --machine, key script, exit status, the report's rows, stderr piece
CASES = [
    ("missing_picture", False, "", None, 2,
     ["Erreur lors de l'affichage d'une image PCX :",
      "└> Fichier introuvable.",
      "(fichier:'Keyzone.pcx')"], None),
    ("no_vesa_bios", True, "vbe=none", None, 1,
     # A plain VGA BIOS leaves AX as 4F00h: its low byte is no success.
     ["Erreur VESA lors de la lecture des information sur le VESA (Video Electronics :",
      "└> Erreur VESA inconnue (0h)."], None),
    ("vesa_too_old", True, "vbe=1.1", None, 1,
     ["Erreur VESA lors de l'initialisation de l'unité Vesa2 :",
      "└> Version du VESA 1.2 au minimum demandée."], None),
    ("no_320x200x8_mode", True, "modes=101:112", None, 1,
     ["Erreur VESA lors de la recherche d'un mode vidéo :",
      "└> Mode vidéo (320x200x8) introuvable."], None),
    ("refused_mode_information", True, "modes=101:150,refuse=101", None, 1,
     ["Erreur VESA lors de la lecture des informations sur le mode vidéo 101h :",
      "└> Appel de fonction échoué."], None),
    ("heap_too_small", True, "heap=100", None, 1,
     ["Erreur lors de l'allouage du tampon de lecture dans le fichier :",
      "└> Mémoire libre insuffisante.",
      "(manque:156 octets)"], None),
    ("open_refused", True, "open-error=5", None, 5,
     ["Erreur lors de l'affichage d'une image PCX :",
      "└> Accès refusé (protection contre écriture, par exemple).",
      "(fichier:'Keyzone.pcx')"], None),
    ("read_fault", True, "read-fault=1000", None, 161, None, "Runtime error 161"),
    ("escape", True, "", ESCAPE_AT_FRAME_5, 0, None, None),
]


def run(sim, picture, case):
    name, with_picture, machine, keys, status, rows, stderr_piece = case
    failures = []
    with tempfile.TemporaryDirectory() as here:
        if with_picture:
            shutil.copy(picture, os.path.join(here, "Keyzone.pcx"))
        args = [sim, "--final-state", "final.json", "--vram", "vram.bin", "--frames", "200"]
        if machine:
            args += ["--machine", machine]
        if keys:
            open(os.path.join(here, "keys"), "w").write(keys)
            args += ["--keys", "keys"]
        done = subprocess.run(args, cwd=here, capture_output=True, text=True, timeout=120)
        final = json.load(open(os.path.join(here, "final.json")))
        vram = open(os.path.join(here, "vram.bin"), "rb").read()

        def expect(ok, what):
            if not ok:
                failures.append("%s: %s" % (name, what))

        expect(done.returncode == status, "exit status %d, expected %d (%s)" % (done.returncode, status, done.stderr.strip()))
        # Whatever the way out, the keyboard is the BIOS's again and the screen is usable.
        expect(final["vector9_bios"], "vector 9 left at %s" % final["vector9"])
        if rows is not None:
            expect(final["mode"] == 3, "ended in mode %d" % final["mode"])
            got = [r.rstrip() for r in final["text"][:len(rows)]]
            expect(got == rows, "report rows %s" % got)
            expect(final["cursor"] == [0, len(rows) + 1], "cursor left at %s" % final["cursor"])
            printed = done.stdout.rstrip("\n").split("\n")
            expect(printed[:len(rows)] == rows, "stdout %s" % printed[:len(rows)])
            expect(done.stderr == "", "stderr %r" % done.stderr)
            # A failure before the driver went in never drew the labels.
            expect(not any(vram[:64000]), "video memory was drawn on")
        if stderr_piece is not None:
            expect(stderr_piece in done.stderr, "stderr %r" % done.stderr)
            expect(done.stdout == "", "stdout %r" % done.stdout)
        if status == 0:
            expect(final["mode"] == 3 and final["bios_flags"] == 0x20, "end state %s" % final)
            expect(5 <= final["frame"] <= 8, "ended at frame %d" % final["frame"])
    return failures


def main():
    sim, picture = sys.argv[1:3]
    failures = [f for case in CASES for f in run(sim, picture, case)]
    for f in failures:
        print("FAIL:", f)
    print("%d passed, %d failed" % (len(CASES) - len({f.split(":")[0] for f in failures}),
                                    len({f.split(":")[0] for f in failures})))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
