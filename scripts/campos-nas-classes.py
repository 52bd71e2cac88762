#!/usr/bin/env python3
"""Moves each record class's field table from its module (efd/*.cpp) into the class, as
`static constexpr TDefCampo Campos[]`, and turns numbered accessors EFD_TEXTO(Nome, 4) into named ones,
EFD_TEXTO(Nome, "COD_PART"), the name read from the table. Mechanical and idempotent: a tree already
in that form is left as it is. Useful to bring a branch written against numbered accessors up to date.

Usage: scripts/campos-nas-classes.py [ROOT]   (default: the current folder)
"""
import re, glob, sys, os
root = sys.argv[1] if len(sys.argv) > 1 else '.'
os.chdir(root)
OPCOES = ['VazioSemValor', 'VazioZero', 'DecimalOuZero', 'NaoLido', 'ItemOpcional']

def split_top(s):
    out=[];d=0;cur='';i=0
    while i<len(s):
        ch=s[i]
        if ch=='"':
            j=i+1
            while s[j]!='"': j+= 2 if s[j]=='\\' else 1
            cur+=s[i:j+1]; i=j+1; continue
        if ch=='/' and s[i:i+2]=='//':
            j=s.find('\n',i); cur+=s[i:j]; i=j; continue
        if ch in '([{': d+=1
        if ch in ')]}': d-=1
        if ch==',' and d==0: out.append(cur); cur=''
        else: cur+=ch
        i+=1
    if cur.strip(): out.append(cur)
    return out

def names_of(body):
    ents=[e for e in split_top(body) if re.sub(r'//[^\n]*','',e).strip()]
    return [re.search(r'"([^"]*)"', re.sub(r'//[^\n]*','',e)).group(1) for e in ents]

cpps = sorted(glob.glob('efd/*.cpp')); hs = sorted(glob.glob('efd/*.h'))
src = {f: open(f).read() for f in cpps + hs}

# tables in the .cpp files: name -> (file, full text with its comment lines above, body)
TAB = re.compile(r'((?:^//[^\n]*\n)*)^constexpr TDefCampo (\w+)\[\] = \{(.*?)\};\n', re.S | re.M)
tables = {}
for f in cpps:
    for m in TAB.finditer(src[f]):
        tables[m.group(2)] = dict(file=f, text=m.group(0), comment=m.group(1), body=m.group(3))
shared = {}
for m in re.finditer(r'inline constexpr TDefCampo (\w+)\[\] = \{(.*?)\};', src['efd/efd_bloco_M_campos.h'], re.S):
    shared[m.group(1)] = names_of(m.group(2))

descr = {}  # descriptor -> table expression
for f in cpps:
    for m in re.finditer(r'const TDescritorRegistro (\w+)\{\w+, ([\w:]+)', src[f]): descr[m.group(1)] = m.group(2)
    for m in re.finditer(r'EFD_DESCRITOR_ENCERRAMENTO\((\w+), (\w+), "(\w+)"\)', src[f]):
        descr[m.group(1)] = ('closer', m.group(3))
ctor = {}
for f in cpps:
    for m in re.finditer(r'(TEFD_\w+)::\1\([^)]*\)\s*:\s*(\w+)\(([^)]*)\)', src[f]):
        ds = re.findall(r'\bDescritor\w*', m.group(3))
        if not ds: continue
        assert len(ds) == 1, (m.group(1), ds)
        ctor[m.group(1)] = ds[0]

# class -> table names (and what to write in the class)
CLASS = re.compile(r'^class (TEFD_Registro_\w+) : public \w+ \{\npublic:\n', re.M)
uses = {}
for c, d in ctor.items():
    if d not in descr: continue
    t = descr[d]
    uses.setdefault(t if isinstance(t, str) else d, []).append(c)
for t, cs in uses.items():
    if isinstance(t, str) and t in tables: assert len(cs) == 1, (t, cs)

def qualify(text):
    for o in OPCOES: text = re.sub(r'(?<!::)\b' + o + r'\b', 'OpcaoCampo::' + o, text)
    return text

def indent(text):
    return ''.join(('    ' + l if l.strip() else l) for l in text.splitlines(True))

report = []
for h in hs:
    s = src[h]
    out = []; pos = 0
    for m in CLASS.finditer(s):
        c = m.group(1)
        if c not in ctor: continue
        d = ctor[c]; t = descr.get(d)
        end = s.index('\n};', m.end())
        # Already in the class (or a descriptor of another form): nothing to do.
        if t is None or re.search(r'static constexpr \S+ Campos\b', s[m.end():end]) or (isinstance(t, str) and t.startswith('TEFD_')):
            continue
        if isinstance(t, tuple):
            names = [t[1]]
            decl = '    static constexpr TDefCampo Campos[] = {CampoInteiro("%s", TEscrita::Inteiro, 0)};\n' % t[1]
        elif t in tables:
            tb = tables[t]; names = names_of(tb['body'])
            body = qualify(tb['comment'] + 'static constexpr TDefCampo Campos[] = {' + tb['body'] + '};\n')
            decl = indent(body)
        else:
            nm = t.split('::')[-1]; names = shared[nm]
            decl = '    static constexpr auto& Campos = %s;\n' % t
        # accessors of this class
        cls = s[m.end():end]
        def acc(mm):
            n = int(mm.group(3)); return 'EFD_%s(%s, "%s")' % (mm.group(1), mm.group(2), names[n - 2])
        cls2 = re.sub(r'EFD_(TEXTO|INTEIRO|DECIMAL|DATA)\((\w+), (\d+)\)', acc, cls)
        out.append(s[pos:m.end()]); out.append(decl + ('\n' if '\n' in decl.strip('\n') else '')); out.append(cls2)
        pos = end
        report.append((c, len(names)))
    out.append(s[pos:])
    src[h] = ''.join(out)

for f in cpps:
    s = src[f]
    for name, tb in tables.items():
        if tb['file'] != f: continue
        cs = uses.get(name)
        if not cs: print('table without class', name); continue
        s = s.replace(tb['text'], '', 1)
        s = re.sub(r'(const TDescritorRegistro \w+\{\w+, )' + name + r'\b', r'\g<1>' + cs[0] + '::Campos', s)
    def closer(mm):
        cls = 'TEFD_Registro_' + mm.group(1)[len('Descritor'):]
        return 'EFD_DESCRITOR_ENCERRAMENTO(%s, %s, %s)' % (mm.group(1), mm.group(2), cls)
    s = re.sub(r'EFD_DESCRITOR_ENCERRAMENTO\((\w+), (\w+), "\w+"\)', closer, s)
    src[f] = s

for f, s in src.items():
    if s != open(f).read(): open(f, 'w').write(s)
print(len(report), 'classes given their table')

# The shared block M tables are needed where the classes are declared.
p = 'efd/efd_bloco_M.h'; s = open(p).read()
if '#include "efd/efd_bloco_M_campos.h"' not in s:
    s = s.replace('#include "efd/efd_encerramento.h"\n', '#include "efd/efd_bloco_M_campos.h"\n#include "efd/efd_encerramento.h"\n', 1)
    open(p, 'w').write(s)
for p in ['efd/efd_bloco_M_cofins.cpp', 'efd/efd_bloco_M_pis.cpp']:
    s = open(p).read(); s = s.replace('#include "efd/efd_bloco_M_campos.h"\n', '').replace('.h"\n\n\nnamespace', '.h"\n\nnamespace', 1)
    open(p, 'w').write(s)
# The options are named in full in the classes: the modules no longer need them unqualified.
for p in cpps:
    s = open(p).read()
    if 'using namespace OpcaoCampo;' not in s: continue
    resto = s.replace('using namespace OpcaoCampo;', '')
    if re.search(r'\b(' + '|'.join(OPCOES) + r')\b', re.sub(r'OpcaoCampo::\w+', '', resto)): continue
    s = s.replace('using namespace OpcaoCampo;\n\n', '', 1) if 'using namespace OpcaoCampo;\n\n' in s else s.replace('using namespace OpcaoCampo;\n', '', 1)
    open(p, 'w').write(s)
