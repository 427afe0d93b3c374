#!/usr/bin/env bash
# Writes one HTML sheet of every golden picture changed since a git revision:
# for each, the old picture, the new one and a diff picture, so that a
# regenerated golden is looked at before it is committed.
#
#   tools/golden-review.sh [-o FILE] BASE [REV]
#
# The golden pictures are the PNGs beside the tests under tests/ (each test
# folder's golden/, which HANDSET_UPDATE_GOLDEN=1 rewrites from what the test
# draws). Without REV the new side is the working tree, untracked goldens
# included: run the tests with HANDSET_UPDATE_GOLDEN=1, then
# `tools/golden-review.sh HEAD`. With REV both sides come from git
# (`tools/golden-review.sh main~3 main` reviews what those commits changed).
#
# The diff picture is drawn as the golden comparison of the tests draws its own
# (tests/support/Golden.cpp): the old picture dimmed to a quarter, every
# pixel that differs in full red; pictures of different sizes get none. A
# picture whose file changed but whose pixels did not is marked so. The
# pictures are embedded in the sheet, which is one file (default
# build/golden-review.html) to open in a browser.
#
# Relies on git and Debian's python3 with Pillow (python3-pil, installed by
# tools/deps.sh --tests). Exits 0 when the sheet is written, 2 on a usage
# error, a revision git does not know or a missing Pillow.
set -euo pipefail
cd "$(dirname "$0")/.."
usage() {
  echo "usage: tools/golden-review.sh [-o FILE] BASE [REV]" >&2
  exit 2
}
out=build/golden-review.html
while getopts o: opt; do
  case $opt in
    o) out=$OPTARG ;;
    *) usage ;;
  esac
done
shift $((OPTIND - 1))
(($# == 1 || $# == 2)) || usage
for rev in "$@"; do
  if ! git rev-parse --verify --quiet "$rev^{commit}" >/dev/null; then
    echo "golden-review: $rev is not a revision of this repository" >&2
    exit 2
  fi
done
PYTHON=${PYTHON:-/usr/bin/python3}
if ! "$PYTHON" -c 'import PIL' 2>/dev/null; then
  echo "golden-review: $PYTHON has no Pillow (python3-pil; tools/deps.sh --tests installs it)" >&2
  exit 2
fi
mkdir -p "$(dirname "$out")"

"$PYTHON" - "$out" "$@" <<'EOF'
import base64, html, io, subprocess, sys
from PIL import Image

out, base = sys.argv[1], sys.argv[2]
rev = sys.argv[3] if len(sys.argv) > 3 else None
PATHS = [':(glob)tests/**/*.png']

def git(*args, binary=False):
    r = subprocess.run(['git'] + list(args), check=True, stdout=subprocess.PIPE)
    return r.stdout if binary else r.stdout.decode('utf-8', 'replace')

def describe(r):
    return git('log', '-1', '--format=%h %s', r).strip()

# (status, path): A added, D removed, M changed.
changes = {}
diff_args = ['diff', '--name-status', '--no-renames', base] + ([rev] if rev else []) + ['--']
for line in git(*(diff_args + PATHS)).splitlines():
    status, path = line.split('\t', 1)
    changes[path] = 'M' if status[0] in 'MT' else status[0]
if rev is None:
    for path in git('ls-files', '--others', '--exclude-standard', '--', *PATHS).splitlines():
        changes[path] = 'A'

def old_bytes(path):
    return git('cat-file', 'blob', '%s:%s' % (base, path), binary=True)

def new_bytes(path):
    if rev:
        return git('cat-file', 'blob', '%s:%s' % (rev, path), binary=True)
    with open(path, 'rb') as f:
        return f.read()

def load(data):
    try:
        return Image.open(io.BytesIO(data)).convert('RGB')
    except Exception:
        return None

def png_uri(img):
    buf = io.BytesIO()
    img.save(buf, 'PNG')
    return 'data:image/png;base64,' + base64.b64encode(buf.getvalue()).decode('ascii')

def diff_picture(old, new):
    """Old dimmed to a quarter, differing pixels red; with the count."""
    a, b = old.tobytes(), new.tobytes()
    out = bytearray(len(a))
    differing = 0
    for i in range(0, len(a), 3):
        if a[i:i + 3] == b[i:i + 3]:
            out[i], out[i + 1], out[i + 2] = a[i] // 4, a[i + 1] // 4, a[i + 2] // 4
        else:
            out[i] = 255
            differing += 1
    return Image.frombytes('RGB', old.size, bytes(out)), differing

def figure(title, img, note=''):
    if img is None:
        return '<figure><figcaption>%s</figcaption><div class="none">%s</div></figure>' % (
            title, html.escape(note or 'none'))
    w, h = img.size
    return ('<figure><figcaption>%s (%dx%d)</figcaption><img src="%s" width="%d" height="%d" '
            'alt="%s"></figure>' % (title, w, h, png_uri(img), 2 * w, 2 * h, title))

rows, index = [], []
counts = {'changed': 0, 'added': 0, 'removed': 0, 'same pixels': 0}
for n, path in enumerate(sorted(changes)):
    status = changes[path]
    old = load(old_bytes(path)) if status != 'A' else None
    new = load(new_bytes(path)) if status != 'D' else None
    diff, verdict = None, ''
    if status == 'A':
        kind, verdict = 'added', 'a new golden'
    elif status == 'D':
        kind, verdict = 'removed', 'the golden is gone'
    elif old is None or new is None:
        kind, verdict = 'changed', 'not readable as a PNG: ' + ('old' if old is None else 'new')
    elif old.size != new.size:
        kind, verdict = 'changed', 'size %dx%d became %dx%d' % (old.size + new.size)
    else:
        diff, differing = diff_picture(old, new)
        if differing:
            kind = 'changed'
            verdict = '%d of %d pixels differ' % (differing, old.size[0] * old.size[1])
        else:
            kind, verdict, diff = 'same pixels', 'the file changed, its pixels did not', None
    counts[kind] += 1
    anchor = 'g%d' % n
    index.append('<li><a href="#%s">%s</a> <span class="%s">%s</span></li>' % (
        anchor, html.escape(path), kind.replace(' ', '-'), kind))
    rows.append('<section id="%s"><h2>%s</h2><p><span class="%s">%s</span>: %s</p><div class="row">%s%s%s</div></section>' % (
        anchor, html.escape(path), kind.replace(' ', '-'), kind, html.escape(verdict),
        figure('old', old, 'not in ' + base), figure('new', new, 'not in ' + (rev or 'the working tree')),
        figure('diff', diff, 'no diff picture')))

new_side = describe(rev) if rev else 'the working tree (over %s)' % describe('HEAD')
summary = ', '.join('%d %s' % (v, k) for k, v in counts.items() if v) or 'no golden changed'
page = '''<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8"><title>Golden pictures since %(base)s</title>
<style>
body { font: 14px sans-serif; margin: 1em 2em; background: #f4f4f4; }
section { background: #fff; padding: 0.5em 1em; margin: 1em 0; border: 1px solid #ccc; }
h2 { font: bold 14px monospace; margin: 0.3em 0; }
.row { display: flex; gap: 1.5em; flex-wrap: wrap; align-items: flex-start; }
figure { margin: 0; }
figcaption { color: #555; margin-bottom: 0.2em; }
img { image-rendering: pixelated; border: 1px solid #888; background: #fff; }
.none { color: #888; border: 1px dashed #aaa; padding: 2em; }
.changed { color: #b00; } .added { color: #070; } .removed { color: #555; } .same-pixels { color: #07a; }
</style></head><body>
<h1>Golden pictures changed</h1>
<p>Old: %(old)s<br>New: %(new)s<br>%(summary)s. The diff shows the old picture dimmed to a
quarter and every differing pixel in red; pictures are shown at twice their size.</p>
<ul>%(index)s</ul>
%(rows)s
</body></html>
''' % {'base': html.escape(base), 'old': html.escape(describe(base)), 'new': html.escape(new_side),
       'summary': summary, 'index': '\n'.join(index), 'rows': '\n'.join(rows)}
with open(out, 'w', encoding='utf-8') as f:
    f.write(page)
print('golden-review: %s: %s' % (out, summary))
EOF
