#!/usr/bin/env python3
"""Runs every generator of committed assets: the scene and prefab scripts, the avatar pictures
and the board sounds (the board_sounds program, built with the project).

  make_assets.py [--board-sounds BIN]          writes every generated file into assets/
  make_assets.py --check [--board-sounds BIN]  writes each generator into its own temporary tree
                                               and compares the result with assets/ byte for byte

Each file has one owner: --check also fails when two generators write the same path. BIN
defaults to build/tools/board_sounds/board_sounds. Exit status 0 when all went well, 1 on a
difference or a failed generator, 2 on bad usage.
"""
import argparse
import concurrent.futures
import filecmp
import pathlib
import subprocess
import sys
import tempfile

TOOLS = pathlib.Path(__file__).resolve().parent
ROOT = TOOLS.parent
ASSETS = ROOT / "assets"
DEFAULT_BOARD_SOUNDS = ROOT / "build" / "tools" / "board_sounds" / "board_sounds"

# Each generator and the command that writes its files into an assets tree.
PYTHON_GENERATORS = [
    "make_tutorial_scene.py",
    "make_menu_scene.py",
    "make_match_scenes.py",
    "make_socket_prefab.py",
    "make_avatars.py",
]


def generators(board_sounds):
    out = {name: (lambda tree, name=name: [sys.executable, str(TOOLS / name), "--out", str(tree)])
           for name in PYTHON_GENERATORS}
    out["board_sounds"] = lambda tree: [str(board_sounds), str(tree / "sounds")]
    return out


def run(name, command):
    done = subprocess.run(command, capture_output=True, text=True)
    if done.returncode != 0:
        return f"{name} failed ({done.returncode}): {done.stderr.strip() or done.stdout.strip()}"
    return None


def files_under(tree):
    return sorted(p.relative_to(tree) for p in tree.rglob("*") if p.is_file())


def write_all(board_sounds):
    (ASSETS / "sounds").mkdir(parents=True, exist_ok=True)
    failures = [f for name, make in generators(board_sounds).items() if (f := run(name, make(ASSETS)))]
    for failure in failures:
        print(failure, file=sys.stderr)
    return 1 if failures else 0


def check(board_sounds):
    with tempfile.TemporaryDirectory(prefix="wordgame-assets-") as scratch:
        trees = {name: pathlib.Path(scratch) / name for name in generators(board_sounds)}
        for tree in trees.values():
            (tree / "sounds").mkdir(parents=True)
        with concurrent.futures.ThreadPoolExecutor() as pool:
            runs = {name: pool.submit(run, name, make(trees[name]))
                    for name, make in generators(board_sounds).items()}
        problems = [f for f in (r.result() for r in runs.values()) if f]

        owner = {}
        for name, tree in trees.items():
            written = files_under(tree)
            if not written and not problems:
                problems.append(f"{name} wrote nothing")
            for path in written:
                if path in owner:
                    problems.append(f"assets/{path}: written by both {owner[path]} and {name}")
                    continue
                owner[path] = name
                committed = ASSETS / path
                if not committed.is_file():
                    problems.append(f"assets/{path}: {name} writes it but it is not committed")
                elif not filecmp.cmp(tree / path, committed, shallow=False):
                    problems.append(f"assets/{path}: differs from what {name} writes")
    for problem in problems:
        print(problem, file=sys.stderr)
    if problems:
        print("regenerate with tools/make_assets.py and commit the result", file=sys.stderr)
        return 1
    print(f"{len(owner)} generated files match the committed assets")
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--check", action="store_true", help="compare instead of writing")
    parser.add_argument("--board-sounds", type=pathlib.Path, default=DEFAULT_BOARD_SOUNDS,
                        help="the built board_sounds program")
    args = parser.parse_args()
    if not args.board_sounds.is_file():
        print(f"no board_sounds program at {args.board_sounds}: build the board_sounds target "
              "or pass --board-sounds", file=sys.stderr)
        return 2
    return check(args.board_sounds) if args.check else write_all(args.board_sounds)


if __name__ == "__main__":
    sys.exit(main())
