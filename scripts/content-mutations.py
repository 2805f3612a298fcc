#!/usr/bin/env python3
"""Mutates the game's content files one change at a time and runs the game on each copy.

  scripts/content-mutations.py GAME [--jobs N] [--seconds S] [--per-file K]

Every mutation runs GAME (best the sanitized build) headless on a copy of content/ with one
file changed, and is counted as: a crash (a signal, a sanitizer report, an exit status other
than 0 and 2), a message naming the file (exit 2 with an error line that names it), a message
naming another file, logged (exit 0 with an error or warning line), or accepted silently.
The mutations are drawn from a fixed seed, so two runs try the same ones.
"""
import argparse
import concurrent.futures
import copy
import json
import os
import random
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CONTENT = os.path.join(ROOT, "content")


def nodes(doc, path=()):
    """Every (path, value) below doc."""
    yield path, doc
    if isinstance(doc, dict):
        for key, value in doc.items():
            yield from nodes(value, path + (key,))
    elif isinstance(doc, list):
        for index, value in enumerate(doc):
            yield from nodes(value, path + (index,))


def replaced(doc, path, value):
    doc = copy.deepcopy(doc)
    if not path:
        return value
    parent = doc
    for step in path[:-1]:
        parent = parent[step]
    parent[path[-1]] = value
    return doc


def removed(doc, path):
    doc = copy.deepcopy(doc)
    parent = doc
    for step in path[:-1]:
        parent = parent[step]
    del parent[path[-1]]
    return doc


def mutations(relative, rng, per_file):
    """(name, text or None for a deleted file) for one file."""
    with open(os.path.join(CONTENT, relative)) as f:
        text = f.read()
    doc = json.loads(text)
    yield "deleted", None
    yield "truncated", text[: len(text) // 2]
    yield "empty object", "{}"
    yield "empty list", "[]"
    yield "deep nesting", "[" * 100000 + "]" * 100000
    all_nodes = [(p, v) for p, v in nodes(doc) if p]
    rng.shuffle(all_nodes)
    kinds = ["wrong type", "null", "overflow", "negative", "huge", "removed", "duplicated", "deep value"]
    for i, (path, value) in enumerate(all_nodes[:per_file]):
        kind = kinds[i % len(kinds)]
        where = "/".join(str(p) for p in path)
        if kind == "wrong type":
            other = 7 if isinstance(value, str) else ("text" if not isinstance(value, (dict, list)) else 7)
            yield f"{where}: wrong type", json.dumps(replaced(doc, path, other))
        elif kind == "null":
            yield f"{where}: null", json.dumps(replaced(doc, path, None))
        elif kind == "overflow":
            yield f"{where}: 1e400", json.dumps(replaced(doc, path, "@@")).replace('"@@"', "1e400")
        elif kind == "negative":
            yield f"{where}: -1", json.dumps(replaced(doc, path, -1))
        elif kind == "huge":
            yield f"{where}: 1e30", json.dumps(replaced(doc, path, 1e30))
        elif kind == "removed":
            yield f"{where}: removed", json.dumps(removed(doc, path))
        elif kind == "duplicated":
            parent_path = path[:-1]
            parent = doc
            for step in parent_path:
                parent = parent[step]
            if isinstance(parent, list):
                yield f"{where}: duplicated", json.dumps(replaced(doc, parent_path, parent + [parent[path[-1]]]))
            else:
                yield f"{where}: text", json.dumps(replaced(doc, path, "x" * 100000))
        else:
            yield f"{where}: deep", json.dumps(replaced(doc, path, "@@")).replace('"@@"', "[" * 5000 + "]" * 5000)


def run_one(game, seconds, relative, name, text):
    folder = tempfile.mkdtemp(prefix="mutation-")
    try:
        content = os.path.join(folder, "content")
        shutil.copytree(CONTENT, content)
        target = os.path.join(content, relative)
        if text is None:
            os.remove(target)
        else:
            with open(target, "w") as f:
                f.write(text)
        env = dict(os.environ, ASAN_OPTIONS="detect_leaks=0:abort_on_error=1",
                   UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1")
        try:
            done = subprocess.run([game, "--headless", "--accept-privacy", "--seconds", str(seconds), "--data-dir",
                                   os.path.join(folder, "data"), "--content-dir", content],
                                  env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=300)
        except subprocess.TimeoutExpired:
            return relative, name, "crash", "timed out"
        log = done.stderr.decode(errors="replace")
        errors = [l for l in log.splitlines() if "[error]" in l]
        warnings = [l for l in log.splitlines() if "[warning]" in l or "[error]" in l]
        if done.returncode not in (0, 2) or "Sanitizer" in log or "runtime error" in log:
            return relative, name, "crash", log[-400:]
        if done.returncode == 2:
            named = any(relative in l or os.path.basename(relative) in l for l in errors)
            return relative, name, "named" if named else "other file", errors[:1]
        if warnings:
            return relative, name, "logged", warnings[:1]
        return relative, name, "silent", ""
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("game")
    parser.add_argument("--jobs", type=int, default=4)
    parser.add_argument("--seconds", type=float, default=5)
    parser.add_argument("--per-file", type=int, default=21)
    args = parser.parse_args()
    rng = random.Random(17)
    files = sorted(os.path.relpath(os.path.join(d, f), CONTENT)
                   for d, _, fs in os.walk(CONTENT) for f in fs if f.endswith(".json"))
    work = [(r, n, t) for r in files for n, t in mutations(r, rng, args.per_file)]
    counts = {}
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        for relative, name, outcome, detail in pool.map(lambda w: run_one(args.game, args.seconds, *w), work):
            counts[outcome] = counts.get(outcome, 0) + 1
            if outcome in ("crash", "silent", "other file", "logged"):
                print(f"{outcome}: {relative}: {name[:80]}: {str(detail)[:300]}", flush=True)
    print(f"{len(work)} mutations of {len(files)} files: " +
          ", ".join(f"{counts.get(k, 0)} {k}" for k in ("crash", "named", "other file", "logged", "silent")))
    return 1 if counts.get("crash") else 0


if __name__ == "__main__":
    sys.exit(main())
