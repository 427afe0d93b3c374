#!/usr/bin/env bash
# Fails when the system's code or the host layer types a module id or a
# dispatch action of the module catalogue as a number instead of naming it.
# The catalogue (src/System/DllMgr/DllModuleCatalogue.inc) holds the id of
# every module of the built-in table and the actions other modules send
# them; DllModuleIds.h makes the names, and every user names them, so that a
# module's id, its table row, its stand-in and its callers cannot drift
# apart. A hexadecimal literal in code (comments and strings are skipped)
# whose value is one of the catalogue's ids or actions is a violation
# (the ids of the application range, 0x100000 and above, and their
# actions: a small id such as the image codec's 0x700 cannot be told from
# the other uses of its number),
# except in the files of KEEP below: tables of layers beneath the module
# manager, which keep numbers of their own. Those tables must agree with
# the catalogue all the same: the OS layer's module-name table names every
# module of the catalogue, and the option-menu rows name only its modules.
#
#   tools/check-module-ids.sh
#
# Tests are not checked: they state the numbers they expect on purpose.
# Prints every violation and exits 1; exits 0 when there is none.
set -euo pipefail
cd "$(dirname "$0")/.."

# file: why it keeps its numbers
KEEP='
src/System/DllMgr/DllModuleCatalogue.inc: the catalogue itself
src/System/OsAL/OsCallerStack.cpp: the OS layer (below the module manager) names the modules of its caller stack in a table of its own
src/System/NvMgr/NvOptionMenu.cpp: the option-menu table of the NV items (below the module manager), factory rows of module and action
src/AppSvc/ContactSvc/H/CtSvc.h: the contact service numbers its own requests in the contacts module range
'

KEEP="$KEEP" python3 - <<'PY'
import os, re, subprocess, sys

catalogue = 'src/System/DllMgr/DllModuleCatalogue.inc'
keep = {l.split(':', 1)[0].strip() for l in os.environ['KEEP'].splitlines() if l.strip()}
text = open(catalogue).read()

modules = {}
for did, name, kind in re.findall(r'X\((0x[0-9A-Fa-f]+), (DID_\w+), \w+, (\w+)\)', text):
    if kind != 'REPEATED':
        modules[name] = int(did, 16)
values = {v: n for n, v in modules.items()}
for module, number, name in re.findall(r'X\((DID_\w+), (0x[0-9A-Fa-f]+), (\w+)\)', text):
    if module not in modules:
        sys.exit('check-module-ids: %s names the unknown module %s' % (name, module))
    values[(modules[module] << 8) + int(number, 16)] = name
if len(modules) < 40 or len(values) < len(modules) + 20:
    sys.exit('check-module-ids: the catalogue %s could not be read' % catalogue)

exts = ('.c', '.cc', '.cpp', '.cxx', '.h', '.hpp', '.inc', '.def')
listed = subprocess.run(['git', 'ls-files', '--cached', '--others', '--exclude-standard', '--', 'src', 'host'],
                        check=True, capture_output=True, text=True).stdout.split()
code = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', re.S)
literal = re.compile(r'\b0[xX]([0-9A-Fa-f]+)[uUlL]*\b')

bad = 0
checked = 0
for f in listed:
    if not f.endswith(exts) or f in keep or not os.path.isfile(f):
        continue
    checked += 1
    src = open(f, encoding='utf-8', errors='replace').read()
    # Comments and strings become blanks of the same lines.
    stripped = code.sub(lambda m: re.sub(r'[^\n]', ' ', m.group(0)), src)
    for lineno, line in enumerate(stripped.split('\n'), 1):
        for m in literal.finditer(line):
            v = int(m.group(1), 16)
            if v >= 0x100000 and v in values:
                print('%s:%d: %s is %s of the module catalogue; name it (DllModuleIds.h)'
                      % (f, lineno, m.group(0), values[v]))
                bad += 1

# The lower layers' tables keep their numbers but must agree with the
# catalogue: the OS layer's module-name table names every module of the
# catalogue, and every module of an option-menu row is one of the
# catalogue's.
names = {int(d, 16) for d in re.findall(r'\{(0x[0-9A-Fa-f]+), "',
                                        open('src/System/OsAL/OsCallerStack.cpp').read())}
for name, did in sorted(modules.items()):
    if did not in names:
        print('src/System/OsAL/OsCallerStack.cpp: no name row for %s (%#x)' % (name, did))
        bad += 1
ids = set(modules.values())
for m in re.finditer(r'OPTION_ROW\((\w+), (0x[0-9A-Fa-f]+),', open('src/System/NvMgr/NvOptionMenu.cpp').read()):
    if int(m.group(2), 16) not in ids:
        print('src/System/NvMgr/NvOptionMenu.cpp: %s names %s, no module of the catalogue'
              % (m.group(1), m.group(2)))
        bad += 1

print('check-module-ids: %d module ids and actions, %d files, %d violation(s)'
      % (len(values), checked, bad))
sys.exit(1 if bad else 0)
PY
