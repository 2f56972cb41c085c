#!/usr/bin/env python3
"""Fails when a source file includes a layer above its own: app -> game -> services -> foundation
-> engine, and inside the engine a module includes only itself and the modules its CMakeLists.txt
names under DEPS (transitively). GL comes only through engine/render/gl/gl_api.h, which picks
desktop GL or WebGL 2 (a file including the desktop loader itself breaks the web build). The build
runs it on every build; tests, benchmarks and tools may include anything.

    tools/check_layers.py [--root DIR]
"""
import argparse
import os
import re
import sys

RANK = {"engine": 0, "foundation": 1, "services": 2, "game": 3, "app": 4}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
GL_LOADER = re.compile(r"^\s*#\s*include\s+<epoxy/", re.M)
GL_API = "engine/render/gl/gl_api.h"
MODULE = re.compile(r"fling_engine_module\(\s*(\w+)(.*?)\)", re.S)


def engine_modules(root):
    """module name -> (folder relative to root, set of direct deps)."""
    modules = {}
    for folder, _, files in os.walk(os.path.join(root, "engine")):
        if "CMakeLists.txt" not in files:
            continue
        with open(os.path.join(folder, "CMakeLists.txt")) as f:
            for m in MODULE.finditer(f.read()):
                words = m.group(2).split()
                deps = set()
                if "DEPS" in words:
                    for w in words[words.index("DEPS") + 1:]:
                        if w.isupper():
                            break
                        deps.add(w)
                modules[m.group(1)] = (os.path.relpath(folder, root).replace(os.sep, "/"), deps)
    return modules


def module_of(path, folders):
    """The engine module whose folder holds `path` (the deepest one)."""
    best = None
    for name, folder in folders.items():
        if path.startswith(folder + "/") and (best is None or len(folder) > len(folders[best])):
            best = name
    return best


def closure(name, modules):
    seen, todo = {name}, [name]
    while todo:
        for dep in modules.get(todo.pop(), ("", set()))[1]:
            if dep not in seen:
                seen.add(dep)
                todo.append(dep)
    return seen


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    root = os.path.abspath(parser.parse_args().root)
    modules = engine_modules(root)
    folders = {name: folder for name, (folder, _) in modules.items()}
    breaches = []
    for layer in RANK:
        for folder, _, files in os.walk(os.path.join(root, layer)):
            for file in sorted(files):
                if not file.endswith((".h", ".cpp")):
                    continue
                path = os.path.relpath(os.path.join(folder, file), root).replace(os.sep, "/")
                with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
                    text = f.read()
                own = module_of(path, folders) if layer == "engine" else None
                if path != GL_API:
                    for m in GL_LOADER.finditer(text):
                        line = text.count("\n", 0, m.start()) + 1
                        breaches.append(f"{path}:{line}: include {GL_API} instead of the GL loader")
                for m in INCLUDE.finditer(text):
                    target = m.group(1)
                    top = target.split("/", 1)[0]
                    line = text.count("\n", 0, m.start()) + 1
                    if top not in RANK:
                        continue
                    if RANK[top] > RANK[layer]:
                        breaches.append(f"{path}:{line}: {layer}/ must not include {target} ({top}/ is above it)")
                    elif own and top == "engine":
                        other = module_of(target, folders)
                        if other and other not in closure(own, modules):
                            breaches.append(f"{path}:{line}: engine module {own} must not include {target} "
                                            f"(add {other} to its DEPS if it really needs it)")
    for b in breaches:
        print(b, file=sys.stderr)
    return 1 if breaches else 0


if __name__ == "__main__":
    sys.exit(main())
