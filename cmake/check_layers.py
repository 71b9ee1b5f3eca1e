#!/usr/bin/env python3
"""Checks that the libraries use each other in one direction only.

Input: the table of layers the build writes (one line per library:
name|folder|deps|public headers|kind|archive) and the source root.

Three checks:
1. The declared dependencies form no circle.
2. Every project header a library's source includes belongs to the library
   itself or to a library below it (its dependency closure); every strong
   symbol an archive needs from another archive of the project is defined in
   its dependency closure.
3. Code outside a core library includes only the library's public headers.
   A library's own tests (tests/<folder>/) may include its inner headers,
   except for the outline engines, whose tests use the public header too.

Exit status 0 when all hold; 1 with one line per violation otherwise.
"""
import os
import re
import subprocess
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
SOURCE_EXT = ('.cpp', '.c', '.h', '.inc')


def read_layers(path):
    layers = {}
    with open(path) as f:
        for line in f:
            line = line.rstrip('\n')
            if not line:
                continue
            name, folder, deps, headers, kind, archive = line.split('|')
            layers[name] = {
                'folder': folder.strip('/'),
                'deps': [] if deps == '-' else deps.split(','),
                'public': [] if headers == '-' else headers.split(','),
                'kind': kind,
                'archive': None if archive == '-' else archive,
            }
    return layers


def closure(layers, name, seen=None):
    seen = set() if seen is None else seen
    for d in layers[name]['deps']:
        if d in layers and d not in seen:
            seen.add(d)
            closure(layers, d, seen)
    return seen


def find_circle(layers):
    state = {}

    def visit(n, path):
        state[n] = 1
        for d in layers[n]['deps']:
            if d not in layers:
                continue
            if state.get(d) == 1:
                return path + [n, d]
            if d not in state:
                found = visit(d, path + [n])
                if found:
                    return found
        state[n] = 2
        return None

    for n in layers:
        if n not in state:
            found = visit(n, [])
            if found:
                return found
    return None


def owner_of(layers, rel):
    """The library whose folder holds rel (the deepest folder wins)."""
    best = None
    for name, l in layers.items():
        folder = l['folder']
        if rel == folder or rel.startswith(folder + '/'):
            if best is None or len(folder) > len(layers[best]['folder']):
                best = name
    return best


def source_files(root, folder):
    base = os.path.join(root, folder)
    for dirpath, _, files in os.walk(base):
        for f in files:
            if f.endswith(SOURCE_EXT):
                yield os.path.relpath(os.path.join(dirpath, f), root)


def strong_symbols(archive, defined):
    opt = ['--defined-only'] if defined else ['--undefined-only']
    out = subprocess.run(['nm', '-P', '-g'] + opt + [archive], capture_output=True, text=True)
    syms = set()
    for line in out.stdout.splitlines():
        parts = line.split()
        if len(parts) < 2 or line.endswith(':'):
            continue
        sym, kind = parts[0], parts[1]
        if defined and kind in 'TDBR':
            syms.add(sym)
        elif not defined and kind == 'U':
            syms.add(sym)
    return syms


def main():
    layers = read_layers(sys.argv[1])
    root = sys.argv[2]
    errors = []

    circle = find_circle(layers)
    if circle:
        errors.append('libraries linked in a circle: ' + ' -> '.join(circle))

    # Includes of each library's own sources (of the libraries this build
    # makes: a library registered without an archive but with deps is built
    # as an interface; one with neither is left out of this build).
    for name, l in layers.items():
        if l['archive'] is None and not l['deps'] and not l['public']:
            continue
        allowed = closure(layers, name) | {name}
        for rel in source_files(root, l['folder']):
            if owner_of(layers, rel) != name:
                continue
            text = open(os.path.join(root, rel), encoding='utf-8', errors='replace').read()
            for inc in INCLUDE.findall(text):
                target = owner_of(layers, inc)
                if target is None:
                    continue
                if target not in allowed:
                    errors.append('%s (library %s) includes %s of library %s, which is not below it'
                                  % (rel, name, inc, target))
                elif target != name and layers[target]['public'] and inc not in layers[target]['public']:
                    errors.append('%s includes %s, an inner header of %s (use %s)'
                                  % (rel, inc, target, ' or '.join(layers[target]['public'])))

    # Includes of the code that uses the libraries from outside (tests,
    # benchmarks, fuzz targets, tools).
    for top in ('tests', 'bench', 'fuzz', 'tools'):
        for rel in source_files(root, top):
            text = open(os.path.join(root, rel), encoding='utf-8', errors='replace').read()
            for inc in INCLUDE.findall(text):
                target = owner_of(layers, inc)
                if target is None or not layers[target]['public']:
                    continue
                if inc in layers[target]['public']:
                    continue
                own_tests = rel.startswith('tests/' + layers[target]['folder'] + '/')
                if own_tests and layers[target]['kind'] != 'engine':
                    continue
                errors.append('%s includes %s, an inner header of %s (use %s)'
                              % (rel, inc, target, ' or '.join(layers[target]['public'])))

    # Symbols: what an archive takes from another archive of the project.
    defined_by = {}
    for name, l in layers.items():
        if l['archive'] and os.path.exists(l['archive']):
            for sym in strong_symbols(l['archive'], True):
                defined_by.setdefault(sym, name)
    for name, l in layers.items():
        if not l['archive'] or not os.path.exists(l['archive']):
            continue
        allowed = closure(layers, name) | {name}
        bad = {}
        for sym in strong_symbols(l['archive'], False):
            src = defined_by.get(sym)
            if src is not None and src not in allowed:
                bad.setdefault(src, []).append(sym)
        for src, syms in sorted(bad.items()):
            errors.append('library %s calls up into %s (%d symbols, e.g. %s)'
                          % (name, src, len(syms), sorted(syms)[0]))

    for e in errors:
        print('layer check: ' + e)
    return 1 if errors else 0


if __name__ == '__main__':
    sys.exit(main())
