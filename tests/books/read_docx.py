#!/usr/bin/python3
"""Reads a .docx file with python-docx and prints what a word processor
would find in it, one item a line (tab-separated), for the book tests:
  meta   TITLE  AUTHOR
  para   STYLE  TEXT            (body paragraphs in order)
  table  ROWS   COLUMNS  CELL(0,0) TEXT
  header KIND   TEXT            (KIND: default, first)
  footer KIND   TEXT
  picture CONTENT-TYPE  WIDTH-PT  HEIGHT-PT
  field  INSTRUCTION            (body, then header and footer)
  section COLUMNS
With --cells first: every cell of every table, in order, as
  cell   TABLE  ROW  COLUMN  TEXT
With --body first: only the body in document order, paragraphs as above
and each table as
  table  ROWS   COLUMNS  FIRST NON-EMPTY TEXT OF ITS FIRST COLUMN
"""
import sys
import docx
from docx.shared import Pt

def clean(text):
    return text.replace("\t", "\\t").replace("\n", "\\n")

def body(path):
    d = docx.Document(path)
    ns = "{http://schemas.openxmlformats.org/wordprocessingml/2006/main}"
    paras = {p._p: p for p in d.paragraphs}
    tables = {t._tbl: t for t in d.tables}
    for element in d.element.body.iterchildren():
        if element.tag == ns + "p":
            p = paras[element]
            print("\t".join(("para", p.style.name if p.style is not None else "", clean(p.text))))
        elif element.tag == ns + "tbl":
            t = tables[element]
            first = ""
            for row in t.rows:
                text = row.cells[0].text.strip()
                if text:
                    first = text
                    break
            print("\t".join(("table", str(len(t.rows)), str(len(t.columns)), clean(first))))

def main(path):
    d = docx.Document(path)
    out = []
    cp = d.core_properties
    out.append(("meta", cp.title or "", cp.author or ""))
    for p in d.paragraphs:
        out.append(("para", p.style.name if p.style is not None else "", clean(p.text)))
    for t in d.tables:
        out.append(("table", str(len(t.rows)), str(len(t.columns)), clean(t.cell(0, 0).text)))
    for s in d.sections:
        out.append(("section", s._sectPr.xpath("./w:cols/@w:num")[0] if s._sectPr.xpath("./w:cols/@w:num") else "1"))
    s = d.sections[0]
    for kind, h, f in (("default", s.header, s.footer), ("first", s.first_page_header, s.first_page_footer)):
        out.append(("header", kind, clean("\n".join(p.text for p in h.paragraphs))))
        out.append(("footer", kind, clean("\n".join(p.text for p in f.paragraphs))))
    for shape in d.inline_shapes:
        blip = shape._inline.graphic.graphicData.pic.blipFill.blip
        part = d.part.related_parts[blip.embed]
        out.append(("picture", part.content_type, "%.1f" % shape.width.pt, "%.1f" % shape.height.pt))
    for element in (d.element.body, s.header._element, s.footer._element):
        for instr in element.iter("{http://schemas.openxmlformats.org/wordprocessingml/2006/main}instrText"):
            out.append(("field", instr.text.strip()))
    for row in out:
        print("\t".join(row))

def cells(path):
    d = docx.Document(path)
    for n, t in enumerate(d.tables):
        for r, row in enumerate(t.rows):
            for c, cell in enumerate(row.cells):
                print("\t".join(("cell", str(n), str(r), str(c), clean(cell.text))))

if __name__ == "__main__":
    if sys.argv[1] == "--body":
        body(sys.argv[2])
    elif sys.argv[1] == "--cells":
        cells(sys.argv[2])
    else:
        main(sys.argv[1])
