#!/usr/bin/env python3
"""Frame times of every cover model, as `vantrel-cli render --repeat` measures them.

Usage: tools/frame_times.py BUILD_DIR [--runs N] [--frames N] [-- extra render options]

Runs each model N times (default 5) at its default settings, and again with 200 shadow
layers, and prints the median of the runs' median frame times. Timings on a shared
machine drift between runs; the median of several runs steadies them.
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile


def median_ms(cli, model, frames, options):
    with tempfile.TemporaryDirectory() as folder:
        out = os.path.join(folder, "frame.png")
        result = subprocess.run([cli, "render", "--model", str(model), *options, "--repeat", str(frames), out],
                                capture_output=True, text=True, check=True)
    line = [l for l in result.stderr.splitlines() if "median_ms=" in l][-1]
    return float(line.split("median_ms=")[1].split()[0])


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build_dir")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--frames", type=int, default=40)
    argv = sys.argv[1:]
    extra = argv[argv.index("--") + 1:] if "--" in argv else []
    args = parser.parse_args(argv[:argv.index("--")] if "--" in argv else argv)
    args.extra = extra
    cli = os.path.join(args.build_dir, "bin", "vantrel-cli")
    print("model  default_ms  200_layers_ms")
    for model in range(9):
        columns = []
        for options in (args.extra, [*args.extra, "--set", "ShadowSmooth=200"]):
            runs = [median_ms(cli, model, args.frames, options) for _ in range(args.runs)]
            columns.append(statistics.median(runs))
        print(f"{model:5d}  {columns[0]:10.2f}  {columns[1]:13.2f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
