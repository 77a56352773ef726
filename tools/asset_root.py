"""The assets folder a generator writes into: the committed assets/ by default, or the tree named
by --out DIR (make_assets.py --check writes each generator into its own temporary tree)."""
import argparse
import pathlib

COMMITTED = pathlib.Path(__file__).resolve().parent.parent / "assets"


def from_args(description):
    parser = argparse.ArgumentParser(description=description)
    parser.add_argument("--out", type=pathlib.Path, default=COMMITTED,
                        help="assets tree to write into (default: the committed assets/)")
    return parser.parse_args().out
