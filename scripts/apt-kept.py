#!/usr/bin/python3
"""Of the packages a removal left behind, those that apt keeps by its own rules, and those it
does not: apt's autoremove keeps what a package that stays recommends or suggests
(APT::AutoRemove::RecommendsImportant and SuggestsImportant), and what those need.

    apt-kept.py ADMINDIR BEFORE_LIST
        ADMINDIR: a root's dpkg folder (ROOT/var/lib/dpkg); BEFORE_LIST: a file with the names
        of the packages installed before, one a line. Prints, one a line, each package installed
        now but not before that apt's rules do not explain, and exits 1 if there is any.
"""
import re
import subprocess
import sys


def names(field):
    """The package names a relation field names, alternatives included."""
    return {re.split(r'[\s(:]', part.strip())[0] for part in re.split(r'[,|]', field) if part.strip()}


def main(admindir, before_path):
    rows = subprocess.run(['dpkg-query', f'--admindir={admindir}', '-W',
                           '-f=${db:Status-Abbrev}\t${Package}\t${Pre-Depends}, ${Depends}\t${Recommends}, ${Suggests}\n'],
                          capture_output=True, text=True, check=True).stdout.splitlines()
    needs, wishes, installed = {}, {}, set()
    for row in rows:
        status, name, hard, soft = (row.split('\t') + ['', '', ''])[:4]
        if not status.startswith('ii'):
            continue
        installed.add(name)
        needs[name], wishes[name] = names(hard), names(soft)
    with open(before_path) as f:
        before = {line.strip() for line in f if line.strip()}
    kept = {name for package in before & installed for name in wishes.get(package, ())} & installed
    # What the kept ones need stays with them.
    frontier = set(kept)
    while frontier:
        frontier = {n for p in frontier for n in needs.get(p, ())} & installed - kept - before
        kept |= frontier
    unexplained = sorted(installed - before - kept)
    for name in unexplained:
        print(name)
    return 1 if unexplained else 0


if __name__ == '__main__':
    sys.exit(main(*sys.argv[1:3]))
