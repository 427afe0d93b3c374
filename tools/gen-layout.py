#!/usr/bin/env python3
"""Writes docs/layout.md, the map of the library folders, or checks that it is current.

  tools/gen-layout.py            rewrite docs/layout.md
  tools/gen-layout.py --check    exit 1 (with the difference and how to
                                 regenerate) when docs/layout.md is not what
                                 the tree gives now

A library folder is a folder under src/ or host/ whose CMakeLists.txt makes
a target of the build (add_library, add_executable) or adds its sources to a
target made elsewhere (target_sources). A folder that only groups others
(handset_add_subdirs) is listed too when its CMakeLists.txt says what the
group is. Each line gives the folder, its targets and its opening comment:
the first paragraph of the first comment of its CMakeLists.txt or, where
that has none, of its main header (the header named after the folder, else
its only header). The roots src/CMakeLists.txt and host/CMakeLists.txt
are not listed. Nothing else is read, so the map follows whatever folders
the tree holds; it needs no configured build.

Exits 0 when the file was written or is current, 1 when --check finds it
stale, 2 on a usage error.
"""

import difflib
import os
import re
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
OUT = 'docs/layout.md'
TOPS = [
    ('src', 'the system\'s own code'),
    ('host', 'the host layer: models of the hardware, the kernel and the network, '
     'stand-ins of the demand-paged platform services and applications, and the '
     'handset program'),
]

COMMAND_RE = re.compile(r'^\s*(add_library|add_executable|target_sources)\s*\(\s*([A-Za-z0-9_.+-]+)'
                        r'\s*([A-Za-z_]*)', re.M)
KINDS = {'STATIC': '', 'INTERFACE': 'header only', 'OBJECT': 'objects', 'SHARED': 'shared',
         'MODULE': 'module'}


def strip_cmake_comments(text):
    # Whole-line comments only; a '#' inside a command's arguments is rare
    # in these files and never precedes a target command on its line.
    return '\n'.join(line for line in text.splitlines() if not line.lstrip().startswith('#'))


def first_paragraph(lines):
    """Joins the lines of a comment's first paragraph into one line."""
    text = ''
    for line in lines:
        line = line.strip()
        if not line:
            if text:
                break
            continue
        # A word broken at its hyphen ("server-" / "certificate") joins again.
        sep = '' if not text or (text.endswith('-') and line[:1].isalpha()) else ' '
        text += sep + line
    return text


def cmake_comment(text):
    """The first paragraph of the first block of whole-line comments."""
    block, started = [], False
    for line in text.splitlines():
        stripped = line.strip()
        if stripped.startswith('#'):
            started = True
            block.append(stripped[1:])
        elif started:
            break
    return first_paragraph(block)


def header_comment(path):
    """The first paragraph of a C or C++ header's first comment."""
    with open(path, encoding='utf-8', errors='replace') as f:
        text = f.read()
    lines = text.splitlines()
    i = 0
    while i < len(lines) and not lines[i].strip():
        i += 1
    if i == len(lines):
        return ''
    first = lines[i].strip()
    if first.startswith('//'):
        block = []
        while i < len(lines) and lines[i].strip().startswith('//'):
            block.append(lines[i].strip()[2:].lstrip('/'))
            i += 1
        return first_paragraph(block)
    if first.startswith('/*'):
        end = text.find('*/', text.find('/*'))
        body = text[text.find('/*') + 2:end if end >= 0 else len(text)]
        return first_paragraph(re.sub(r'^\s*\*+ ?', '', l) for l in body.splitlines())
    return ''


def main_header(folder):
    """The header named after the folder, else the folder's only header."""
    headers = []
    for dirpath, dirnames, filenames in os.walk(folder):
        dirnames[:] = sorted(d for d in dirnames if not os.path.exists(
            os.path.join(dirpath, d, 'CMakeLists.txt')))
        headers += [os.path.join(dirpath, f) for f in sorted(filenames)
                    if f.endswith(('.h', '.hpp'))]
    name = os.path.basename(folder).lower()
    named = [h for h in headers if os.path.splitext(os.path.basename(h))[0].lower() == name]
    if named:
        return named[0]
    return headers[0] if len(headers) == 1 else None


def folder_entry(folder):
    """(targets text, comment) of a folder, or None when it is not listed."""
    with open(os.path.join(folder, 'CMakeLists.txt'), encoding='utf-8') as f:
        text = f.read()
    own, added = [], []
    for command, target, kind in COMMAND_RE.findall(strip_cmake_comments(text)):
        if command == 'target_sources':
            if target not in added:
                added.append(target)
            continue
        if kind == 'IMPORTED' or kind == 'ALIAS':
            continue
        note = 'program' if command == 'add_executable' else KINDS.get(kind, '')
        own.append('`%s`%s' % (target, ' (%s)' % note if note else ''))
    own_names = {t.split('`')[1] for t in own}
    added = [t for t in added if t not in own_names]
    comment = cmake_comment(text)
    if not comment and (own or added):
        header = main_header(folder)
        if header:
            comment = header_comment(header)
    if not own and not added:
        if not comment:
            return None
        return '', comment
    parts = own[:]
    if added:
        parts.append('adds to ' + ', '.join('`%s`' % t for t in added))
    return '; '.join(parts), comment or '(no opening comment)'


def cell(text):
    return text.replace('|', '\\|')


def render():
    out = [
        '# Library folders',
        '',
        'One line per library folder of `src/` and `host/`: its CMake targets and',
        'the opening comment of its `CMakeLists.txt` (or of its main header).',
        'A target named after "adds to" is made in another folder and takes this',
        'folder\'s sources too. [architecture.md](architecture.md) tells how the',
        'layers fit together.',
        '',
        'Written by `tools/gen-layout.py` from the tree; do not edit it by hand.',
        'After adding a folder or changing its opening comment, run',
        '`tools/gen-layout.py` and commit this file (`tools/test.sh` checks it',
        'with `tools/gen-layout.py --check`).',
    ]
    for top, title in TOPS:
        rows = []
        base = os.path.join(ROOT, top)
        for dirpath, dirnames, filenames in os.walk(base):
            dirnames.sort()
            if dirpath == base or 'CMakeLists.txt' not in filenames:
                continue
            entry = folder_entry(dirpath)
            if entry:
                rows.append((os.path.relpath(dirpath, ROOT), entry))
        out += ['', '## `%s/`: %s' % (top, title), '']
        if not rows:
            out.append('(no library folder)')
            continue
        out += ['| folder | targets | what it holds |', '|---|---|---|']
        for path, (targets, comment) in rows:
            out.append('| `%s` | %s | %s |' % (path, cell(targets) or '(group)', cell(comment)))
    return '\n'.join(out) + '\n'


def main(argv):
    if argv not in ([], ['--check']):
        sys.stderr.write('usage: tools/gen-layout.py [--check]\n')
        return 2
    text = render()
    path = os.path.join(ROOT, OUT)
    if argv == ['--check']:
        try:
            with open(path, encoding='utf-8') as f:
                current = f.read()
        except FileNotFoundError:
            current = ''
        if current == text:
            print('gen-layout: %s is current' % OUT)
            return 0
        diff = list(difflib.unified_diff(current.splitlines(), text.splitlines(),
                                         OUT + ' (checked in)', OUT + ' (from the tree)',
                                         n=0, lineterm=''))
        sys.stderr.write('\n'.join(diff[:40]) + '\n')
        if len(diff) > 40:
            sys.stderr.write('... (%d more lines of difference)\n' % (len(diff) - 40))
        sys.stderr.write('gen-layout: %s is not current with the library folders and their '
                         'opening comments; run tools/gen-layout.py and commit %s\n' % (OUT, OUT))
        return 1
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'w', encoding='utf-8') as f:
        f.write(text)
    print('gen-layout: wrote %s' % OUT)
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
