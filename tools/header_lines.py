#!/usr/bin/env python3
"""Line counts of the controllers' class headers, forwarding members apart.

A forwarding member is a declared member function whose definition (in any
production .cpp) is a single statement that calls another object, as the
wings' *Forwarders.cpp hold them (Q_INVOKABLE or not); its comment and
continuation lines count with it. Signals are counted apart too: they are
the class's interface to its listeners and cannot forward. Prints,
for each header over the given size: all lines, forwarding lines, signal lines, the rest.

    python3 tools/header_lines.py [--over 400] [header.h ...]
"""
import glob
import os
import re
import sys

SOURCE_DIRS = ('core', 'store', 'platform', 'preferences', 'models', 'exchange', 'sync', 'ui', 'controllers', 'app')


def bodies_of(cls):
    """Each member's definition bodies, by member name."""
    found = {}
    pattern = re.compile(r'\b' + re.escape(cls) + r'::(~?[A-Za-z_][A-Za-z_0-9]*)\s*\(')
    for folder in SOURCE_DIRS:
        for path in glob.glob(os.path.join(folder, '**', '*.cpp'), recursive=True):
            text = open(path, encoding='utf-8').read()
            for m in pattern.finditer(text):
                start = text.find('{', m.end())
                semi = text.find(';', m.end())
                if start < 0 or (0 <= semi < start):
                    continue   # a call or a declaration, not a definition
                depth, k = 0, start
                while k < len(text):
                    if text[k] == '{':
                        depth += 1
                    elif text[k] == '}':
                        depth -= 1
                        if depth == 0:
                            break
                    k += 1
                found.setdefault(m.group(1), []).append(text[start + 1:k])
    return found


def forwards(bodies):
    """Whether every definition is one statement calling another object."""
    if not bodies:
        return False
    for body in bodies:
        statements = [s for s in body.split(';') if s.strip()]
        if len(statements) != 1 or body.count('\n') > 4:
            return False
        if '->' not in statements[0] and '.' not in statements[0] and '::' not in statements[0]:
            return False
    return True


def count(header):
    text = open(header, encoding='utf-8').read()
    names = re.findall(r'^\s*class\s+(\w+)\s*(?::|\{|$)', text, re.M)
    cls = names[-1] if names else os.path.splitext(os.path.basename(header))[0]
    bodies = bodies_of(cls)
    lines = text.split('\n')
    kinds = []
    continuing = False   # inside a forwarding declaration that spans lines
    in_signals = False
    for line in lines:
        s = line.strip()
        if continuing:
            kinds.append('forward')
            continuing = not s.endswith(';')
            continue
        if s.startswith('//'):
            kinds.append('comment')
            continue
        if re.match(r'^(public|protected|private)( slots)?\s*:$|^(signals|Q_SIGNALS)\s*:$', s):
            in_signals = s.startswith(('signals', 'Q_SIGNALS'))
            kinds.append('other')
            continue
        if in_signals and s and s != '};':
            kinds.append('signal')
            continue
        if s.startswith('Q_INVOKABLE '):
            s = s[len('Q_INVOKABLE '):]
        m = re.search(r'\b(~?[A-Za-z_][A-Za-z_0-9]*)\s*\(', s)
        if (m and '{' not in s and not s.startswith(('Q_', 'friend', '#', 'enum', 'return', 'using'))
                and '=' not in s.split('(')[0] and forwards(bodies.get(m.group(1)))):
            kinds.append('forward')
            continuing = not s.endswith(';')
        else:
            kinds.append('other')
    # Comment lines belong to the declaration below them.
    for i in range(len(kinds) - 1, -1, -1):
        if kinds[i] == 'comment':
            kinds[i] = kinds[i + 1] if i + 1 < len(kinds) and kinds[i + 1] in ('forward', 'signal') else 'other'
    return len(lines), kinds.count('forward'), kinds.count('signal')


def main(argv):
    over = 400
    if '--over' in argv:
        i = argv.index('--over')
        over = int(argv[i + 1])
        del argv[i:i + 2]
    headers = argv or sorted(glob.glob('controllers/**/*.h', recursive=True))
    print('%-55s %7s %9s %8s %6s' % ('header', 'lines', 'forwards', 'signals', 'rest'))
    for header in headers:
        total = sum(1 for _ in open(header, encoding='utf-8'))
        if total <= over:
            continue
        lines, forward, signal = count(header)
        print('%-55s %7d %9d %8d %6d' % (header, lines, forward, signal, lines - forward - signal))


if __name__ == '__main__':
    main(sys.argv[1:])
