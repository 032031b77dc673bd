#!/usr/bin/env python3
"""Checks that the CMake graph states what the sources include.

Reads the target map CMake writes at configure time (build/<preset>/targets.jsonl: each target's
folder, sources and direct links) and every `#include "..."` line of the sources and headers each
target owns. Fails, naming the file, line and include, when
  - a target includes a header of a target it does not link, directly or transitively;
  - a target links a project target directly but includes none of its headers (the link hides
    where the dependency really is; link what is included instead);
  - a target loads a library (tolq_loads: linked only so that its registrars run) that it
    includes from, or that its links already bring.
A header belongs to the target that builds the .cpp beside it, else to the target whose sources
sit in the deepest folder above it.

Also checks the platform seams: a public engine header (any engine/ header outside a backend's
`sdl/` or `web/` folder) includes no platform or media library header (SDL and its mixer, GL,
OpenAL, emscripten, stb, JNI) and names none of their types or calls, so callers never see which
backend is linked.
"""

import argparse
import json
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
LIBRARY_TYPES = ("SHARED_LIBRARY", "STATIC_LIBRARY", "INTERFACE_LIBRARY")
BACKEND_FOLDERS = ("sdl", "web")
ANY_INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]')
LIBRARY_HEADER = re.compile(
    r"^(SDL2?/|SDL[_.]|GL/|GLES\d?/|EGL/|KHR/|AL/|emscripten|stb_|stb/|jni\.h|ft2build|freetype)")
LIBRARY_NAME = re.compile(
    r"\b(_?(?:Mix|TTF|IMG)_\w+|SDL_\w+|GL(?:uint|int|enum|float|sizei|boolean|bitfield|ubyte"
    r"|char|void|sync)\b|gl[A-Z]\w*|EGL\w+|egl[A-Z]\w*|AL(?:uint|int|enum|float|sizei)\b"
    r"|ALC\w+|alc?[A-Z]\w*|stbtt_\w+|stbi_\w+|stb_vorbis\w*|emscripten_\w+|EMSCRIPTEN_\w+|EM_[A-Z]\w*"
    r"|JNIEnv|jobject|jclass|Uint(?:8|16|32|64)|Sint(?:8|16|32|64))")
CODE_NOISE = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', re.S)


def load_targets(map_path, folders):
    targets = {}
    with open(map_path, encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if not line:
                continue
            t = json.loads(line)
            if t["dir"].split("/")[0] in folders:
                targets[t["name"]] = t
    return targets


def closure(targets, names, with_loads=False):
    seen, todo = set(), list(names)
    while todo:
        n = todo.pop()
        if n in seen or n not in targets:
            continue
        seen.add(n)
        todo.extend(targets[n]["links"])
        if with_loads:
            todo.extend(targets[n].get("loads", []))
    return seen


class Owners:
    """Maps a project file to the target it belongs to."""

    def __init__(self, targets):
        self.by_source = {}
        self.roots = []  # (folder, is_library, target)
        for name, t in targets.items():
            is_lib = t["type"] in LIBRARY_TYPES
            dirs = {os.path.dirname(s) for s in t["sources"]}
            if not dirs:
                dirs = {t["dir"]}
            for s in t["sources"]:
                # A library owns its sources before an executable listing the same file.
                if s not in self.by_source or is_lib:
                    self.by_source[s] = name
            for d in dirs:
                self.roots.append((d, is_lib, name))
        # Deepest folder first; a library before an executable in the same folder.
        self.roots.sort(key=lambda r: (-len(r[0]), not r[1], r[2]))

    def owner(self, path):
        if path in self.by_source:
            return self.by_source[path]
        stem = os.path.splitext(path)[0]
        for ext in (".cpp", ".cc", ".mm"):
            if stem + ext in self.by_source:
                return self.by_source[stem + ext]
        d = os.path.dirname(path)
        for root, _, name in self.roots:
            if d == root or d.startswith(root + "/"):
                return name
        return None


def project_files(root, folders):
    for folder in folders:
        for dirpath, dirnames, filenames in os.walk(os.path.join(root, folder)):
            dirnames[:] = sorted(n for n in dirnames if not n.startswith("."))
            for fn in sorted(filenames):
                if fn.endswith((".h", ".hpp", ".cpp", ".cc", ".inl")):
                    yield os.path.relpath(os.path.join(dirpath, fn), root)


def resolve(root, including, inc):
    for base in (os.path.dirname(including), ""):
        p = os.path.normpath(os.path.join(base, inc))
        if not p.startswith("..") and os.path.isfile(os.path.join(root, p)):
            return p
    return None


def included_targets(root, targets, folders):
    """For each target: {owner of an included header: [(file, line, include)]}."""
    owners = Owners(targets)
    files_of = {}
    for path in project_files(root, folders):
        o = owners.owner(path)
        if o is not None:
            files_of.setdefault(o, []).append(path)
    for name, t in targets.items():
        for s in t["sources"]:
            if s not in files_of.get(name, []) and os.path.isfile(os.path.join(root, s)):
                files_of.setdefault(name, []).append(s)

    result = {}
    for name in sorted(targets):
        included = result.setdefault(name, {})
        for path in files_of.get(name, []):
            with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
                for lineno, line in enumerate(f, 1):
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    header = resolve(root, path, m.group(1))
                    if header is None:
                        continue
                    o = owners.owner(header)
                    if o is not None and o != name:
                        included.setdefault(o, []).append((path, lineno, m.group(1)))
    return result


def check(root, targets, folders):
    errors = []
    for name, included in included_targets(root, targets, folders).items():
        allowed = closure(targets, [name])
        for o, uses in sorted(included.items()):
            if o not in allowed:
                for path, lineno, inc in uses:
                    errors.append(f'{path}:{lineno}: #include "{inc}" is a header of {o}, '
                                  f"which {name} does not link")
        where = f"{targets[name]['dir']}/CMakeLists.txt: {name}"
        for link in targets[name]["links"]:
            if link in targets and link not in included:
                errors.append(f"{where} links {link} but includes none of its headers")
        loads = targets[name].get("loads", [])
        for load in loads:
            others = targets[name]["links"] + [l for l in loads if l != load]
            if load in included:
                errors.append(f"{where} includes headers of {load}: link it, do not only load it")
            elif load in closure(targets, others, with_loads=True):
                errors.append(f"{where} loads {load}, which its links already bring")
    return errors


def public_engine_headers(root):
    for path in project_files(root, ["engine"]):
        parts = path.split("/")
        if path.endswith((".h", ".hpp", ".inl")) and not set(parts[1:-1]) & set(BACKEND_FOLDERS):
            yield path


def check_seams(root):
    """Public engine headers that show a platform library: [file:line: what]."""
    errors = []
    for path in public_engine_headers(root):
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            text = f.read()
        for lineno, line in enumerate(text.splitlines(), 1):
            m = ANY_INCLUDE.match(line)
            if m and LIBRARY_HEADER.match(m.group(1)):
                errors.append(f"{path}:{lineno}: #include <{m.group(1)}> is a platform library's "
                              "header; public engine headers keep it behind a backend "
                              "(an sdl/ or web/ folder)")
        # Comments and strings may name a library; code may not. Blanking keeps line numbers.
        code = CODE_NOISE.sub(lambda m: re.sub(r"[^\n]", " ", m.group(0)), text)
        for lineno, line in enumerate(code.splitlines(), 1):
            if ANY_INCLUDE.match(line):
                continue
            for name in sorted(set(LIBRARY_NAME.findall(line))):
                errors.append(f"{path}:{lineno}: names {name}, a platform library's type or call; "
                              "keep it behind a backend (an opaque handle the backend owns)")
    return errors


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--map", required=True, help="targets.jsonl written by CMake")
    ap.add_argument("--root", required=True, help="the project's source folder")
    ap.add_argument("--folders", nargs="+", default=["engine", "framework", "game", "sdk", "app", "tools"])
    ap.add_argument("--suggest", action="store_true",
                    help="print each target's project links as its includes state them")
    args = ap.parse_args()
    targets = load_targets(args.map, set(args.folders))
    if not targets:
        print(f"check_deps: no targets in {args.map}", file=sys.stderr)
        return 1
    if args.suggest:
        for name, included in included_targets(args.root, targets, args.folders).items():
            print(f"{targets[name]['dir']}: {name} DEPS {' '.join(sorted(included))}")
        return 0
    errors = check(args.root, targets, args.folders) + check_seams(args.root)
    for e in errors:
        print(e)
    if errors:
        print(f"check_deps: {len(errors)} problem(s) in the dependency graph")
        return 1
    print(f"check_deps: {len(targets)} targets, includes within their links")
    return 0


if __name__ == "__main__":
    sys.exit(main())
