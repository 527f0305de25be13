# IBM mode: the editor moves the cursor through the video BIOS, which the
# layer emulates with ANSI sequences over its own model of the cursor. The
# pty of the runner does not answer the cursor query (ESC [ 6 n), so the
# model follows the bytes written from the start. Byte-exact: every cursor
# position the editor uses must be where the text really is, also after the
# output of a line moved the cursor down.

#### the editor's cursor stays on its row, line after line
args: -mnothing -i
mode: raw
keys: write ab<left><ins>c<enter>
keys: write d<enter>
keys: exit<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>\e[6n\e7\e[4;5H\e[K\e8w\e[4;5H\e[4;6Hr\e[4;6H\e[4;7Hi\e[4;7H\e[4;8Ht\e[4;8H\e[4;9He\e[4;9H\e[4;10H \e[4;10H\e[4;11Ha\e[4;11H\e[4;12Hb\e[4;12H\e[4;13H\e[4;12Hcb\e[4;12H\e[4;13H
|acb
|hob>\e7\e[6;5H\e[K\e8w\e[6;5H\e[6;6Hr\e[6;6H\e[6;7Hi\e[6;7H\e[6;8Ht\e[6;8H\e[6;9He\e[6;9H\e[6;10H \e[6;10H\e[6;11Hd\e[6;11H\e[6;12H
|d
|hob>\e7\e[8;5H\e[K\e8e\e[8;5H\e[8;6Hx\e[8;6H\e[8;7Hi\e[8;7H\e[8;8Ht\e[8;8H\e[8;9H
|
exit: 0
