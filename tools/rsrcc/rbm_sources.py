"""Bitmap-source lines shared by the widget art modules (art_<family>.py):
the `<id> <picture> 16 [key FF00FF]` line of one picture and the merge of
a family's own ids into a bitmap source file that other families write too.
Imported by the art modules that gen_art.py runs from this folder."""
import os


def source_line(pid, name, keyed):
    """The source line of picture `name`.png under id `pid`, 16 bits, with
    magenta as the chroma key when `keyed`."""
    return '%d %s.png 16%s' % (pid, name, ' key FF00FF' if keyed else '')


def merge_sources(path, header, own):
    """Writes `own` (id -> line) into the source file at `path`, keeping every
    line of other ids as it stands."""
    kept = []
    if os.path.exists(path):
        with open(path) as f:
            for line in f:
                line = line.rstrip('\n')
                parts = line.split()
                if parts and parts[0].isdigit() and int(parts[0]) in own:
                    continue
                kept.append(line)
    else:
        kept = list(header)
    for pid in sorted(own):
        kept.append(own[pid])
    with open(path, 'w') as f:
        f.write('\n'.join(kept) + '\n')
