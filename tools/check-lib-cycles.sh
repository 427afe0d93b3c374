#!/usr/bin/env bash
# Fails when the static libraries of a configured build depend on each other
# in a cycle. Subsystems that call each other both ways belong in one
# library (or talk through a seam with a default); a cycle between libraries
# only links because the linker happens to see every member twice, and it
# hides a layering fault.
#
# Fails too when a model of the hardware, the kernel or the network (a
# target made under host/hw/) links, directly or through a target outside
# host/, a target of the system's own code (made under src/) or a stand-in
# of the platform group above it (host/platform/). The models sit below the
# system: it calls them, and they reach it only through the callbacks and
# tables it registers with them.
#
#   tools/check-lib-cycles.sh [build directory]
#
# The build directory (default build/ci) must be configured already. The
# link graph comes from CMake's own view of it (`cmake --graphviz`, which
# lists every target_link_libraries edge: public, private and interface),
# written to a scratch directory. Only edges between static libraries of
# this project count; imported and system libraries are leaves.
#
# ALLOWED below names the cycles the architecture accepts, one line each: the
# members of the cycle's strongly connected component, sorted, separated by
# spaces. It is empty: the system base and the standard-library layer, which
# call each other both ways, are already one library (system_sysbase).
# Prints every other cycle found (its members and one closed path through
# them) and every model that reaches the system (the path of links), and
# exits 1; exits 0 when there is none, 2 on a usage error. The folder of a
# target comes from the add_library / add_executable commands of the
# CMakeLists.txt files under src/ and host/.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/ci}
if [ ! -f "$build/CMakeCache.txt" ]; then
  echo "check-lib-cycles: $build is not a configured build directory" >&2
  exit 2
fi

ALLOWED=''

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# Re-runs the configure step of the build directory (nothing else changes
# there) and writes the graph, plus a file per target, into the scratch.
if ! cmake --graphviz="$scratch/links.dot" "$build" >"$scratch/cmake.log" 2>&1; then
  cat "$scratch/cmake.log" >&2
  echo "check-lib-cycles: cmake could not write the link graph of $build" >&2
  exit 2
fi

ALLOWED="$ALLOWED" python3 - "$scratch/links.dot" <<'EOF'
import os, re, sys

node_re = re.compile(r'^\s*"(node\d+)"\s*\[\s*label\s*=\s*"([^"]+)",\s*shape\s*=\s*(\w+)')
edge_re = re.compile(r'^\s*"(node\d+)"\s*->\s*"(node\d+)"')
names, static = {}, set()
edges = {}
with open(sys.argv[1]) as f:
    for line in f:
        m = node_re.match(line)
        if m:
            names[m.group(1)] = m.group(2)
            if m.group(3) == 'octagon':  # CMake's shape for a static library
                static.add(m.group(2))
            continue
        m = edge_re.match(line)
        if m:
            edges.setdefault(m.group(1), set()).add(m.group(2))

graph = {n: set() for n in static}
for src, dsts in edges.items():
    a = names.get(src)
    if a not in static:
        continue
    for dst in dsts:
        b = names.get(dst)
        if b in static:
            graph[a].add(b)

# Tarjan's strongly connected components, iterative (the graph has hundreds
# of nodes; no recursion limit to worry about).
index, low, on_stack, stack, comps = {}, {}, set(), [], []
counter = 0
for root in sorted(graph):
    if root in index:
        continue
    work = [(root, iter(sorted(graph[root])))]
    index[root] = low[root] = counter; counter += 1
    stack.append(root); on_stack.add(root)
    while work:
        v, it = work[-1]
        advanced = False
        for w in it:
            if w not in index:
                index[w] = low[w] = counter; counter += 1
                stack.append(w); on_stack.add(w)
                work.append((w, iter(sorted(graph[w]))))
                advanced = True
                break
            if w in on_stack:
                low[v] = min(low[v], index[w])
        if advanced:
            continue
        work.pop()
        if work:
            low[work[-1][0]] = min(low[work[-1][0]], low[v])
        if low[v] == index[v]:
            comp = []
            while True:
                w = stack.pop(); on_stack.discard(w); comp.append(w)
                if w == v:
                    break
            if len(comp) > 1 or v in graph[v]:
                comps.append(sorted(comp))

def closed_path(comp):
    # Shortest path from the first member back to itself inside the component.
    members, start = set(comp), comp[0]
    prev, frontier = {start: None}, [start]
    while frontier:
        nxt = []
        for v in frontier:
            for w in sorted(graph[v]):
                if w == start:
                    path = [v]
                    while prev[path[-1]] is not None:
                        path.append(prev[path[-1]])
                    return list(reversed(path)) + [start]
                if w in members and w not in prev:
                    prev[w] = v
                    nxt.append(w)
        frontier = nxt
    return comp

allowed = {' '.join(sorted(l.split())) for l in os.environ['ALLOWED'].splitlines() if l.strip()}
bad = [c for c in comps if ' '.join(c) not in allowed]
for c in bad:
    print('check-lib-cycles: cycle between static libraries: ' + ' '.join(c))
    print('  ' + ' -> '.join(closed_path(c)))
print('check-lib-cycles: %d static libraries, %d link edges between them, %d cycle(s)%s'
      % (len(graph), sum(len(d) for d in graph.values()), len(bad),
         '' if not comps or bad else ' (only allowed ones)'))

# The folder of each target the project makes: src/..., host/hw/...,
# host/platform/... (whole-line comments skipped).
command_re = re.compile(r'^\s*(add_library|add_executable)\s*\(\s*([A-Za-z0-9_.+-]+)', re.M)
folder_of = {}
for top in ('src', 'host'):
    for dirpath, dirnames, filenames in os.walk(top):
        dirnames.sort()
        if 'CMakeLists.txt' not in filenames:
            continue
        with open(os.path.join(dirpath, 'CMakeLists.txt'), encoding='utf-8') as f:
            text = '\n'.join(l for l in f.read().splitlines() if not l.lstrip().startswith('#'))
        for _, target in command_re.findall(text):
            folder_of.setdefault(target, dirpath)

def group(target):
    folder = folder_of.get(target, '')
    for prefix, name in (('src/', 'system'), ('host/hw/', 'hw'), ('host/platform/', 'platform')):
        if folder.startswith(prefix):
            return name
    return ''

# Every link edge of every target (static or not: an interface library
# carries its links on), by name.
links = {}
for src, dsts in edges.items():
    a = names.get(src)
    if a is not None:
        links.setdefault(a, set()).update(names[d] for d in dsts if d in names)

# From each model, a breadth-first walk through targets of no group (the
# build's own helpers, imported libraries); another model is checked on its
# own.
layered = 0
models = sorted(t for t in folder_of if group(t) == 'hw')
for model in models:
    prev, frontier, found = {model: None}, [model], None
    while frontier and found is None:
        nxt = []
        for v in frontier:
            for w in sorted(links.get(v, ())):
                if w in prev:
                    continue
                prev[w] = v
                if group(w) in ('system', 'platform'):
                    found = w
                    break
                if group(w) == '':
                    nxt.append(w)
            if found is not None:
                break
        frontier = nxt
    if found is not None:
        path = [found]
        while prev[path[-1]] is not None:
            path.append(prev[path[-1]])
        layered += 1
        print('check-lib-cycles: the hardware model %s (%s) links %s %s (%s)'
              % (model, folder_of[model], 'the platform stand-in' if group(found) == 'platform'
                 else 'the system library', found, folder_of[found]))
        print('  ' + ' -> '.join(reversed(path)))
print('check-lib-cycles: %d hardware model(s) under host/hw, %d linking the system or the '
      'platform group' % (len(models), layered))
sys.exit(1 if bad or layered else 0)
EOF
