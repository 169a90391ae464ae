#!/usr/bin/env python3
"""Checks that every source under the source folder includes only its own layer and those below.

    check_layers.py SOURCE_FOLDER STAMP_FILE LAYER...      (layers from the bottom up)

A file belongs to the layer whose folder holds it. A quoted or angled include that names a file of
the source folder (looked up beside the including file first, then from the source folder) belongs
to that file's layer; includes of anything else (system and library headers) are not looked at.
Every include of a higher layer is reported as "file:line: error: ...", and the exit code is then
1; a source outside every layer is an error too. When all is well the stamp file is written.
"""

import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]')
SOURCE_SUFFIXES = ('.h', '.hpp', '.cpp', '.c', '.inl')


def layer_of(path, root, layers):
    """Index of the layer that holds path (the deepest layer folder), or None."""
    relative = os.path.relpath(path, root).replace(os.sep, '/')
    best = None
    for index, layer in enumerate(layers):
        if relative.startswith(layer + '/') and (best is None or len(layer) > len(layers[best])):
            best = index
    return best


def resolve(include, quote, source, root):
    candidates = [os.path.join(root, include)]
    if quote == '"':
        candidates.insert(0, os.path.join(os.path.dirname(source), include))
    for candidate in candidates:
        if os.path.isfile(candidate):
            return os.path.normpath(candidate)
    return None


def check(root, layers):
    order = ' -> '.join(layers)
    project = os.path.dirname(root)
    errors = []
    for folder, _, files in os.walk(root):
        for name in sorted(files):
            if not name.endswith(SOURCE_SUFFIXES):
                continue
            source = os.path.join(folder, name)
            shown = os.path.relpath(source, project)
            own = layer_of(source, root, layers)
            if own is None:
                errors.append(f'{shown}:1: error: the file lies in no layer (layers from the bottom: {order})')
                continue
            with open(source, encoding='utf-8') as text:
                for number, line in enumerate(text, 1):
                    match = INCLUDE.match(line)
                    if not match:
                        continue
                    target = resolve(match.group(2), match.group(1), source, root)
                    if target is None:
                        continue
                    theirs = layer_of(target, root, layers)
                    if theirs is None or theirs > own:
                        what = 'no layer' if theirs is None else f'the higher layer {layers[theirs]}'
                        errors.append(f'{shown}:{number}: error: {layers[own]} includes "{match.group(2)}" of '
                                      f'{what}; a layer includes only itself and the layers below it '
                                      f'(from the bottom: {order})')
    return errors


def main(argv):
    if len(argv) < 4:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    root, stamp, layers = os.path.abspath(argv[1]), argv[2], argv[3:]
    errors = check(root, layers)
    for error in errors:
        print(error, file=sys.stderr)
    if errors:
        if os.path.exists(stamp):
            os.remove(stamp)
        return 1
    with open(stamp, 'w', encoding='utf-8') as out:
        out.write('layers: ' + ' '.join(layers) + '\n')
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
