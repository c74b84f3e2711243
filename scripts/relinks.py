#!/usr/bin/env python3
"""What a change to a library relinks: scripts/relinks.py <build folder> <library>...

Reads the build's Ninja manifest: a program links again when one of the static
libraries on its link line is rebuilt, so the programs listed for `yd_wallet` are
those a change to any source of src/wallet/ relinks. Nothing is built or touched.
"""
import re
import sys


def programs(manifest):
    text = open(manifest, encoding="utf-8").read()
    links = {}
    for match in re.finditer(r"^build (\S+): CXX_(?:EXECUTABLE|MODULE)_LINKER\S* ([^\n]*)", text, re.M):
        links[match.group(1)] = match.group(2).split()
    return links


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    links = programs(sys.argv[1] + "/build.ninja")
    for library in sys.argv[2:]:
        archive = "lib" + library + ".a"
        hits = sorted(out.rsplit("/", 1)[-1] for out, inputs in links.items()
                      if any(i.rsplit("/", 1)[-1] == archive for i in inputs))
        print(f"{library}: {len(hits)}: {' '.join(hits)}")


if __name__ == "__main__":
    main()
