#!/usr/bin/env bash
# Fails when system code reaches the host kernel or the models of the board
# other than through the porting layer. The kernel (host/hw/kernel:
# kernel/...), the NAND chip and controller model (host/hw/nand: nand/...),
# the board model (host/hw/board: board/...) and the CPU model (host/hw/cpu:
# cpu/...) stand for the RTOS and the board; on the target only the porting
# layer sits on them, and every other part of the system calls the OS layer
# or a port function (the kernel port src/OEM/OemKernel, the board and CPU
# port src/OEM/OemBoard, the NAND controller port src/OEM/NandCtrl). Here
# that is a rule on includes:
#
#   - a source or header under src/ may include kernel/..., nand/...,
#     board/... or cpu/... only when it lies in a folder of PORT below;
#   - a header that includes them (directly, or through another such header,
#     also a host header in an include folder under host/) may likewise be
#     included only there, since it would hand the kernel to its includer.
#
#   tools/check-port-includes.sh
#
# Every folder of PORT must exist and reach one of the models. Tests,
# benchmarks, tools and the host layer itself are not checked: they drive the models directly.
# Headers are matched to includes by file name (an include that names a
# header of several folders counts when every one of them would carry the
# kernel). Prints every violation with the chain that reaches the model and
# exits 1; exits 0 when there is none.
set -euo pipefail
cd "$(dirname "$0")/.."

# The OS layer (kernel); the porting layer (all four models); the board
# glue in the baseband kit's tree (board and CPU); and the kit-level driver
# glue that works the board's registers, GPIO lines and parameters as the
# chip kit's drivers do: the audio paths, the calibration, the maker's AT
# commands and the multimedia power (board).
PORT='
src/System/OsAL/
src/OEM/
src/stubs/
src/baseband/zvorvel/
src/haud/
src/cal/
src/atc/
src/power/
'

PORT="$PORT" python3 - <<'EOF'
import os, re, subprocess, sys

port = [l.strip() for l in os.environ['PORT'].splitlines() if l.strip()]
exts = ('.c', '.cc', '.cpp', '.cxx', '.h', '.hpp', '.inc')
listed = subprocess.run(['git', 'ls-files', '--cached', '--others', '--exclude-standard', '--', 'src', 'host'], check=True,
                        capture_output=True, text=True).stdout.split()
files = [f for f in listed if f.endswith(exts) and
         (f.startswith('src/') or re.match(r'host/(?:[^/]+/)+include/', f))]
# The model's own headers, by the path they are included with.
model_roots = ('host/hw/kernel/include/', 'host/hw/nand/include/', 'host/hw/board/include/',
               'host/hw/cpu/include/')
model = {f[len(r):] for f in files for r in model_roots if f.startswith(r)}
model_names = {os.path.basename(m) for m in model}

include_re = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]')
includes = {}
for f in files:
    found = []
    with open(f, errors='replace') as fh:
        for n, line in enumerate(fh, 1):
            m = include_re.match(line)
            if m:
                found.append((n, m.group(1)))
    includes[f] = found

headers = {}
for f in files:
    if f.endswith(('.h', '.hpp', '.inc')):
        headers.setdefault(os.path.basename(f), []).append(f)

def is_model(text):
    if text in model or any(text.endswith('/' + m) for m in model):
        return True
    return text in model_names and not any(not h.startswith(model_roots)
                                           for h in headers.get(text, []))

def candidates(includer, text):
    base = os.path.basename(text)
    found = [h for h in headers.get(base, []) if h.endswith(text) and not h.startswith(model_roots)]
    near = [h for h in found if os.path.dirname(h) == os.path.dirname(includer)]
    return near or found

# Headers that hand the model on: header -> the include chain to it.
chain = {}
for f, incs in includes.items():
    for _, text in incs:
        if is_model(text):
            chain.setdefault(f, [text])
changed = True
while changed:
    changed = False
    for f, incs in includes.items():
        if f in chain:
            continue
        for _, text in incs:
            c = candidates(f, text)
            if c and all(h in chain for h in c):
                chain[f] = [text] + chain[c[0]]
                changed = True
                break

def in_port(f):
    return any(f.startswith(p) for p in port)

bad, bad_files = [], set()
for f, incs in sorted(includes.items()):
    if not f.startswith('src/') or in_port(f):
        continue
    for n, text in incs:
        if is_model(text):
            reach = [text]
        else:
            c = candidates(f, text)
            if not c or not all(h in chain for h in c):
                continue
            reach = [text] + chain[c[0]]
        bad.append('%s:%d: includes %s' % (f, n, ' -> '.join(reach)))
        bad_files.add(f)

# The list itself: every folder of PORT exists and reaches a model, so that
# no folder keeps the licence once it no longer needs it.
for p in port:
    inside = [f for f in files if f.startswith(p)]
    if not inside:
        bad.append('PORT lists %s, which holds no source' % p)
    elif not any(is_model(t) or (candidates(f, t) and all(h in chain for h in candidates(f, t)))
                 for f in inside for _, t in includes[f]):
        bad.append('PORT lists %s, which reaches no model' % p)

for line in bad:
    print('check-port-includes: ' + line)
if bad:
    print('check-port-includes: only the porting layer includes the kernel, the NAND, board or CPU'
          ' model (%s); call the OS layer or a port function (src/OEM) instead' % ', '.join(port))
print('check-port-includes: %d sources under src/, %d outside the porting layer reach the kernel'
      ' or the NAND, board or CPU model'
      % (sum(f.startswith('src/') for f in files), len(bad_files)))
sys.exit(1 if bad else 0)
EOF
