"""The one writer of generated scene, template, animator and data files.

Compact but diffable: an object is written one key per line, except that any
object or list made only of numbers, strings, booleans, null and lists of
those (a vector, a colour, a binding, a short component) goes on one line when
it fits in WIDTH columns. Running a generator twice gives the same bytes.

    python3 tools/scene_json.py FILE...   # rewrites hand-kept files the same way
"""
import json
import os
import sys

WIDTH = 118


def _flat(v, depth=0):
    if isinstance(v, (list, tuple)):
        return depth < 2 and all(_flat(x, depth + 1) for x in v)
    if isinstance(v, dict):
        return depth < 1 and all(_flat(x, depth + 1) for x in v.values())
    return True


def _one_line(v):
    return json.dumps(v, separators=(", ", ": "), ensure_ascii=False)


def _dump(v, indent):
    pad = " " * indent
    if isinstance(v, (list, tuple, dict)) and _flat(v):
        line = _one_line(v)
        if indent + len(line) <= WIDTH:
            return line
    if isinstance(v, dict):
        if not v:
            return "{}"
        items = [pad + " " + json.dumps(k, ensure_ascii=False) + ": " + _dump(x, indent + 1) for k, x in v.items()]
        return "{\n" + ",\n".join(items) + "\n" + pad + "}"
    if isinstance(v, (list, tuple)):
        if not v:
            return "[]"
        items = [pad + " " + _dump(x, indent + 1) for x in v]
        return "[\n" + ",\n".join(items) + "\n" + pad + "]"
    return _one_line(v)


def dumps(obj):
    return _dump(obj, 0) + "\n"


def write(path, comment, obj):
    """Writes `obj` to `path` after `comment` (lines starting with //)."""
    os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
    if comment and not comment.endswith("\n"):
        comment += "\n"
    with open(path, "w") as f:
        f.write(comment + dumps(obj))


def read(path):
    """The leading comment lines and the data of a file in this format."""
    lines = open(path).read().splitlines(keepends=True)
    comment = "".join(l for l in lines if l.strip().startswith("//"))
    return comment, json.loads("".join(l for l in lines if not l.strip().startswith("//")))


if __name__ == "__main__":
    for p in sys.argv[1:]:
        c, o = read(p)
        write(p, c, o)
