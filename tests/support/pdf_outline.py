# Prints the outline of a PDF file, one line per bookmark: depth, title, page (1-based).
import sys

import pypdf

reader = pypdf.PdfReader(sys.argv[1])


def show(items, depth):
    for item in items:
        if isinstance(item, list):
            show(item, depth + 1)
        else:
            print(f"{depth}\t{item.title}\t{reader.get_destination_page_number(item) + 1}")


show(reader.outline, 0)
