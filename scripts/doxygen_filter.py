#!/usr/bin/env python3
"""Doxygen input filter for Lx's headers (docs/Doxyfile, INPUT_FILTER).

The headers document their declarations with plain // comments: the file comment at the top, a
comment block directly above a declaration (or a run of declarations without a blank line between
them, such as a getter and its setter) and a comment after a field. This filter turns them into
doc comments without changing the number of lines, so doxygen's line numbers stay those of the
source:
- the leading comment block documents the file (\\file);
- a block directly above code documents the declaration below it; a setter declared right after
  its getter (Name() then setName()), or a Read... member right after its Write... member (and
  the other way round), shares the first one's first sentence (///<);
- an undocumented constructor taking only the parent is said to be one;
- "// text" after a declaration on the same line becomes "///< text";
- an undocumented override of a Qt member (a widget's event handler, sizeHint) is said to be one;
- section banners ("// --- name ---") are left out; other comments stay plain comments.
"""
import re
import sys

COMMENT = re.compile(r'^(\s*)//(?![/!])\s?(.*)$')
BANNER = re.compile(r'^\s*//\s*-{2,}.*$')
OVERRIDE = re.compile(r'^\s*(?!~).*\)\s*(const\s*)?override\s*;\s*$')
CONSTRUCTOR = re.compile(r'^\s*(explicit\s+)?\w+\((QWidget|QObject) \*parent = nullptr\);\s*$')
TRAILING = re.compile(r'^(.*?[;,{}])(\s+)//(?![/!])\s?(.*)$')


def outside_string(code):
    return code.count('"') % 2 == 0


def first_sentence(lines):
    text = ' '.join(l.strip() for l in lines)
    m = re.match(r'(.+?[.!?])(\s|$)', text)
    return (m.group(1) if m else text).strip()


def pair(first, second):
    """A getter and its setter, or the reading and writing members of the same thing."""
    if second == 'set' + first:
        return True
    for a, b in (('Write', 'Read'), ('Read', 'Write')):
        if first.startswith(a) and second == b + first[len(a):]:
            return True
    return False


def is_code(line):
    s = line.strip()
    return bool(s) and not s.startswith('//') and not s.startswith('#')


def access_or_brace(line):
    s = line.strip()
    return s in ('public:', 'protected:', 'private:', 'Q_SIGNALS:', 'signals:', 'public Q_SLOTS:', '};', '}')


def main(path):
    with open(path, encoding='utf-8') as f:
        lines = f.read().split('\n')
    out = list(lines)
    n = len(lines)

    # The file comment: the first comment block of the file.
    i = 0
    while i < n and COMMENT.match(lines[i]) and not BANNER.match(lines[i]):
        i += 1
    if i > 0:
        for k in range(i):
            m = COMMENT.match(lines[k])
            out[k] = '///' + (' ' + m.group(2) if m.group(2) else '')
        out[i - 1] += ' \\file'

    k = i
    while k < n:
        line = lines[k]
        if BANNER.match(line):
            out[k] = ''
            k += 1
            continue
        m = COMMENT.match(line)
        if not m:
            t = TRAILING.match(line)
            if t and outside_string(t.group(1)) and is_code(line):
                out[k] = t.group(1) + t.group(2) + '///< ' + t.group(3)
            elif OVERRIDE.match(line) and not (k > 0 and COMMENT.match(lines[k - 1])):
                out[k] = line + '  ///< Reimplemented from the Qt base class.'
            elif CONSTRUCTOR.match(line) and not (k > 0 and COMMENT.match(lines[k - 1])):
                out[k] = line + '  ///< Creates it as a child of parent (none by default).'
            k += 1
            continue
        # A comment block: consecutive comment lines at the same indentation.
        start = k
        indent = m.group(1)
        texts = []
        while k < n:
            c = COMMENT.match(lines[k])
            if not c or c.group(1) != indent or BANNER.match(lines[k]):
                break
            texts.append(c.group(2))
            k += 1
        if k < n and is_code(lines[k]) and not access_or_brace(lines[k]):
            for j in range(start, k):
                out[j] = indent + '///' + (' ' + texts[j - start] if texts[j - start] else '')
            # The declarations below the block: a setter right after its getter shares its brief.
            brief = first_sentence(texts)
            previous = None
            statement = 0
            while k < n and is_code(lines[k]) and not access_or_brace(lines[k]):
                code = lines[k]
                t = TRAILING.match(code)
                name = re.search(r'(\w+)\s*\(', code)
                if t and outside_string(t.group(1)):
                    out[k] = t.group(1) + t.group(2) + '///< ' + t.group(3)
                elif (statement == 1 and previous and name and code.rstrip().endswith((';', '}'))
                      and pair(previous, name.group(1))):
                    out[k] = code + '  ///< ' + brief
                if code.rstrip().endswith(';') or code.rstrip().endswith('}'):
                    if statement == 0 and name:
                        previous = name.group(1)
                    statement += 1
                k += 1
    sys.stdout.write('\n'.join(out))


if __name__ == '__main__':
    main(sys.argv[1])
