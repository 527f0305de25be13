# Lines longer than the screen is wide: the editor draws the line across as
# many rows as it needs, at the width the terminal reports, and moving,
# deleting, inserting, kill, history recall and redraw follow it across the
# rows; a resize while a line is edited leaves it drawn right. These cases
# set the terminal's size and show the screen row by row.

#### a line goes on in the next rows; moves, insert and delete follow it there
# 40 columns: "hob>" and 52 characters. Left 30 times goes back to the first
# row, where X goes in and pushes the rest on; Delete and Backspace take
# characters back across the rows' edge.
args: -mnothing
size: 40x10
keys: writeln 0123456789abcdefghijklmnopqrstuvwxyzABCDEFGH<left><left><left><left><left><left><left><left><left><left><left><left><left><left><left><left><left><left><left><left><left><left><left><left><left><left><left><left><left><left><ctrl-a>X<ctrl-a><del><right><right><bs><enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>writeln 0123456789abcdXfhijklmnopqrs
|tuvwxyzABCDEFGH
|0123456789abcdXfhijklmnopqrstuvwxyzABCDE
|FGH
|
|hob>

#### a line that fills its row exactly puts the cursor on the next row; the output follows right below
# The j goes to the next row and Backspace takes it back from there; the i
# at the row's end stays.
args: -mnothing
size: 21x10
keys: writeln abcdefghij<bs><enter>
keys: writeln abc<left><left><left>X<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>writeln abcdefghi
|abcdefghi
|
|hob>writeln Xbc
|Xbc
|
|hob>

#### history recall, kill and the save mode redraw across the rows
# Up and down show each line from its start and erase what was longer; the
# save mode shows the lines it offers the same way, and its question and
# the reply go on across the rows too.
args: -mnothing
size: 21x10
keys: writeln one two three four five<enter>
keys: writeln six<enter>
keys: <up><up>X<up><down><down><up><ctrl-u>writeln seven<enter>
keys: <up><up><end><down><enter>saved-lines.txt<enter><enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>writeln one two t
|hree four five
|one two three four fi
|ve
|
|hob>writeln six
|six
|
|hob>writeln seven
|seven
|
|hob>writeln one two t
|hree four five
|one two three four fi
|ve
|
|hob>
file-check-crlf: saved-lines.txt
|writeln one two three four five
|writeln seven

#### the width of the prompt, its $ codes and its UTF-8 characters, is counted
# The prompt "[中文]>" takes 7 columns of the 20 (its colour codes none):
# the line's first row holds 13.
args: -mnothing
env: LANG=C.UTF-8
env: PROMPT=$e[1m[中文]$g$e[0m
size: 21x10
keys: writeln \xc3\xa9abcdefghij\xe4\xb8\xadklmn<left><left><left><left><left><ctrl-a>Y<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|[中文]>writeln éabcde
|fghijY中klmn
|éabcdefghijY中klmn
|
|[中文]>

#### a wide character that does not fit in what is left of a row goes on in the next one
args: -mnothing
env: LANG=C.UTF-8
size: 21x10
keys: writeln abcdefgh\xe4\xb8\xad\xe6\x96\x87x<left><left><ctrl-a>AB<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>writeln abcdefgh
|中AB文x
|abcdefgh中AB文x
|
|hob>

#### the line is drawn again when the terminal gets narrower while it is edited
args: -mnothing
size: 40x10
keys: writeln 0123456789abcdefghijklmnopqrstuvwxyz<left><left><left><resize:21x10><ctrl-a>X<left><left><left><left><left><left>Y<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>writeln 012345678
|9abcdefghijklmnopqrYs
|tuvwXxyz
|0123456789abcdefghijk
|lmnopqrYstuvwXxyz
|
|hob>

#### a resize counts the blank that filled a row's end before a wide character
# At 40 columns the 14th wide character does not fit after 39 columns: a
# blank fills the last column and it goes on to the next row. Terminals keep
# that blank when they rewrap the rows, so at 25 columns the cursor (on the
# i, Left 8 times) stands at the start of the third row; the line is drawn
# again from the prompt's row, which is not left behind above it.
args: -mnothing
env: LANG=C.UTF-8
size: 40x10
keys: writeln a日本日本日本日本日本日本日本abcdefghijklmnop<left><left><left><left><left><left><left><left><resize:25x10><ctrl-a>X<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>writeln a日本日本日本
|日本日本日本日本abcdefghX
|ijklmnop
|a日本日本日本日本日本日本
|日本abcdefghXijklmnop
|
|hob>

#### a resize finds the cursor on a wide character that no longer fits its row
# At 17 columns the cursor's character (Left 20 times: the 11th wide one)
# does not fit after 16 columns of the second row and goes on to the third.
args: -mnothing
env: LANG=C.UTF-8
size: 40x10
keys: writeln a日本日本日本日本日本日本日本abcdefghijklmnop<left><left><left><left><left><left><left><left><left><left><left><left><left><left><left><left><left><left><left><left><resize:17x10><ctrl-a>X<enter>
out:
|HOB version 1.1
|macro file is not
|hing
|
|hob>writeln a日本
|日本日本日本日本X
|日本日本abcdefghi
|jklmnop
|a日本日本日本日本
|日本X日本日本abcd
|efghijklmnop
|
|hob>

#### the line is drawn again when the terminal gets wider while it is edited
args: -mnothing
size: 21x10
keys: writeln 0123456789abcdefghijklmnopqrstuvwxyz<left><left><left><resize:60x10><ctrl-a>X<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>writeln 0123456789abcdefghijklmnopqrstuvwXxyz
|0123456789abcdefghijklmnopqrstuvwXxyz
|
|hob>

#### on a screen of 200 columns a line of 132 bytes of wide characters stays on its row
# 41 characters of three bytes each fill 131 of the 132 bytes: one more is
# refused, an a still fits; the line takes 95 columns.
args: -mnothing
env: LANG=C.UTF-8
size: 200x10
keys: writeln \xe4\xb8\xad\xe4\xb8\xad\xe4\xb8\xad\xe4\xb8\xad\xe4\xb8\xad\xe4\xb8\xad\xe4\xb8\xad\xe4\xb8\xad\xe4\xb8\xad\xe4\xb8\xad\xe4\xb8\xad\xe4\xb8\xad\xe4\xb8\xad\xe4\xb8\xad\xe4\xb8\xad\xe4\xb8\xad\xe4\xb8\xad\xe4\xb8\xad\xe4\xb8\xad\xe4\xb8\xad\xe4\xb8\xad\xe4\xb8\xad\xe4\xb8\xad\xe4\xb8\xad\xe4\xb8\xad\xe4\xb8\xad\xe4\xb8\xad\xe4\xb8\xad\xe4\xb8\xad\xe4\xb8\xad\xe4\xb8\xad\xe4\xb8\xad\xe4\xb8\xad\xe4\xb8\xad\xe4\xb8\xad\xe4\xb8\xad\xe4\xb8\xad\xe4\xb8\xad\xe4\xb8\xad\xe4\xb8\xad\xe4\xb8\xad\xe4\xb8\xada<left><left>X<enter>
bells: 1
out:
|HOB version 1.1
|macro file is nothing
|
|hob>writeln 中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中Xa
|中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中Xa
|
|hob>

#### IBM mode draws the line across the rows of the screen too
args: -mnothing -i
size: 21x10
keys: writeln 0123456789abcdef<left><left><left><left><left><left><left><left><ctrl-a>X<enter>
keys: exit<enter>
exit: 0
out:
|HOB version 1.1
|macro file is nothing
|
|hob>writeln 01234567X
|89abcdef
|01234567X89abcdef
|
|hob>exit

#### a completion listing goes below a long line, and the line is drawn again below it
args: -mnothing
size: 21x12
file: alpha_one.txt
file: alpha_two.txt
keys: writeln some text here and alpha_<tab><tab><left><left><left><left><left><left><left><left><left><left><left><left><left><left><left><left><left><left><left><left><left>!<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>writeln some text
| here and alpha_
|alpha_one.txt
|alpha_two.txt
|
|hob>writeln some!text
| here and alpha_
|some!text here and al
|pha_
|
|hob>
