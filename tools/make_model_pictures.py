#!/usr/bin/env python3
"""Renders the pictures of docs/models: every cover model at its default settings with
two test faces (a front and a spine), through vantrel-cli.

    tools/make_model_pictures.py BUILD_DIR [OUT_DIR]
"""
import os
import subprocess
import sys
import tempfile

from make_textures import write_bmp

MODELS = ["two-sided-box", "three-sided-box", "book-cover", "electronic-magazine", "cd-cover",
          "report", "thin-book", "wide-box", "books-in-a-box"]


def front(x, y):
    # A warm gradient with a band at the top and a light square as a title block.
    band = y < 40
    block = 90 <= x < 260 and 120 <= y < 300
    if band:
        return (240, 200, 40)
    if block:
        return (245, 240, 230)
    t = y / 400
    return (int(210 - 20 * t), int(60 + 40 * t), int(50 + 10 * t))


def spine(x, y):
    return (240, 200, 40) if y < 40 else (40, 70, 170)


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    build = sys.argv[1]
    out = sys.argv[2] if len(sys.argv) > 2 else os.path.join(os.path.dirname(__file__), "..", "docs", "models")
    cli = os.path.join(build, "bin", "vantrel-cli")
    with tempfile.TemporaryDirectory() as folder:
        front_file = os.path.join(folder, "front.bmp")
        spine_file = os.path.join(folder, "spine.bmp")
        write_bmp(front_file, 350, 400, front)
        write_bmp(spine_file, 100, 400, spine)
        for model, name in enumerate(MODELS):
            faces = {1: front_file, 2: spine_file}
            if model == 1:
                faces[3] = spine_file
            if model == 8:
                faces = {n: front_file for n in (1, 2, 3, 5, 7, 9, 11)}
                faces.update({n: spine_file for n in (4, 6, 8, 10)})
            arguments = [cli, "render", "--model", str(model), "--smooth", "10"]
            for n, path in sorted(faces.items()):
                arguments += ["--face", f"{n}={path}"]
            arguments.append(os.path.join(out, f"{model}-{name}.png"))
            subprocess.run(arguments, check=True, env={k: v for k, v in os.environ.items() if k != "DISPLAY"})


if __name__ == "__main__":
    main()
