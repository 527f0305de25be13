# The line editor: typing in overwrite and insert mode, moving, deleting and
# killing, the bells of its refusals, the 16-line history with up, down,
# page up, page down, Enter and F1, and the End key's save mode. A few
# cases are byte-exact goldens of the redraw; the others compare the screen.

#### typed characters are echoed with a save, the character, a restore and a step right
args: -mnothing
mode: raw
keys: {x<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>\e[K\e7{\e8\e[1C\e7x\e8\e[1C
|
|hob>\e[K

#### left and right move one column and ring the bell at the ends; home only rings
args: -mnothing
mode: raw
keys: <left>a<left><right><right><home>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>\e[K\a\e7a\e8\e[1C\e[1D\e[1C\a\a

#### insert, delete left and kill redraw the rest of the line
# Ctrl-A turns insert mode on; the b goes in before the c and the c is
# redrawn; delete left redraws the c and a blank over the old last character;
# kill goes to the start and erases.
args: -mnothing
mode: raw
keys: ac<left><ctrl-a>b<bs><ctrl-u>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>\e[K\e7a\e8\e[1C\e7c\e8\e[1C\e[1D\e7bc\e8\e[1C\e[1D\e7c \e8\e[1D\e[K

#### up and down redraw the recalled line and ring at the ends of the history
args: -mnothing
mode: raw
keys: {a<enter>
keys: <up><up><down><down>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>\e[K\e7{\e8\e[1C\e7a\e8\e[1C
|
|hob>\e[K\e[K{a\a\e[2D\e[K\a

#### overwrite is the start mode; Ctrl-A and Ins toggle insert mode, which lasts from line to line
# The second line starts in insert mode, so Ins turns it off and Z replaces the c.
args: -mnothing
keys: writeln abc<left><left><left>X<ctrl-a>Y<enter>
keys: writeln abc<left><ins>Z<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>writeln XYbc
|XYbc
|
|hob>writeln abZ
|abZ
|
|hob>

#### kill empties the line; with the cursor at position 0 it does nothing
args: -mnothing
keys: writeln abc<ctrl-u>writeln def<enter>
keys: writeln ghi<left><left><left><left><left><left><left><left><left><left><left><ctrl-x><enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>writeln def
|def
|
|hob>writeln ghi
|ghi
|
|hob>

#### delete left takes the character before the cursor, delete the one under it
# Backspace and DEL both delete left; at position 0 it rings; delete at the
# end of the line changes nothing.
args: -mnothing
keys: writeln abcd<bs><enter>
keys: writeln abcd<ctrl-h><enter>
keys: writeln abcd<left><left><del><enter>
keys: writeln xy<del><enter>
keys: <bs>writeln z<enter>
bells: 1
out:
|HOB version 1.1
|macro file is nothing
|
|hob>writeln abc
|abc
|
|hob>writeln abc
|abc
|
|hob>writeln abd
|abd
|
|hob>writeln xy
|xy
|
|hob>writeln z
|z
|
|hob>

#### a blank typed at position 0 is ignored, also after moving back there
args: -mnothing
keys: \x20writeln x<enter>
keys: writeln y<left><left><left><left><left><left><left><left><left>\x20<enter>
bells: 0
out:
|HOB version 1.1
|macro file is nothing
|
|hob>writeln x
|x
|
|hob>writeln y
|y
|
|hob>

#### home rings the bell and leaves the cursor where it was
args: -mnothing
keys: writeln ab<home>c<enter>
bells: 1
out:
|HOB version 1.1
|macro file is nothing
|
|hob>writeln abc
|abc
|
|hob>

#### control keys that are no editing key ring the bell and are not typed
args: -mnothing
keys: writeln a<ctrl-t>b<ctrl-b>c<ctrl-j>d<enter>
bells: 3
out:
|HOB version 1.1
|macro file is nothing
|
|hob>writeln abcd
|abcd
|
|hob>

#### a whole key sequence of a key the shell has no use for rings once and types nothing
# F12, F2, F5, the linux console's F2, shift-up
args: -mnothing
keys: writeln a\e[24~b\eOQc\e[15~d\e[[Be\e[1;2Af<enter>
bells: 5
out:
|HOB version 1.1
|macro file is nothing
|
|hob>writeln abcdef
|abcdef
|
|hob>

#### control-left and control-right move by words; where no word is left they ring
# Letters and digits make words; blanks and punctuation part them.
args: -mnothing
keys: writeln one two.c three<ctrl-left><ctrl-left>X<ctrl-right><ctrl-right>Y<ctrl-left><ctrl-left><ctrl-left><ctrl-left>Z<enter>
keys: <ctrl-left>writeln x<ctrl-right><enter>
bells: 3
out:
|HOB version 1.1
|macro file is nothing
|
|hob>writeln Zne two.X threeY
|Zne two.X threeY
|
|hob>writeln x
|x
|
|hob>

#### with no history yet, up rings and page up shows the empty new line
args: -mnothing
keys: <up><pgup>writeln a<enter>
bells: 1
out:
|HOB version 1.1
|macro file is nothing
|
|hob>writeln a
|a
|
|hob>

#### up and down walk the history; page up and page down jump to its ends
# Down at the new line rings; the fifth up from the new line rings.
args: -mnothing
keys: writeln one<enter>
keys: writeln two<enter>
keys: writeln three<enter>
keys: <up><up><down><enter>
keys: <down><pgup><pgdn>writeln four<enter>
keys: <up><up><up><up><up><down><enter>
bells: 2
out:
|HOB version 1.1
|macro file is nothing
|
|hob>writeln one
|one
|
|hob>writeln two
|two
|
|hob>writeln three
|three
|
|hob>writeln three
|three
|
|hob>writeln four
|four
|
|hob>writeln two
|two
|
|hob>

#### Enter on a recalled line makes it the newest; the newer lines close up
# The third newest line is edited; then page up reaches b, so a is gone, and
# the count is still three: the fourth up rings.
args: -mnothing
keys: writeln a<enter>
keys: writeln b<enter>
keys: writeln c<enter>
keys: <up><up><up>x<enter>
keys: <pgup><enter>
keys: <up><up><up><up><enter>
bells: 1
out:
|HOB version 1.1
|macro file is nothing
|
|hob>writeln a
|a
|
|hob>writeln b
|b
|
|hob>writeln c
|c
|
|hob>writeln ax
|ax
|
|hob>writeln b
|b
|
|hob>writeln c
|c
|
|hob>

#### F1 stores the line in place, and the next prompt shows the following history line
# Three F1s replay three lines in order; the order of the history is kept.
args: -mnothing
keys: writeln one<enter>
keys: writeln two<enter>
keys: writeln three<enter>
keys: <up><up><up><f1>
keys: <f1>
keys: <f1>
keys: <pgup><enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>writeln one
|one
|
|hob>writeln two
|two
|
|hob>writeln three
|three
|
|hob>writeln one
|one
|
|hob>writeln two
|two
|
|hob>writeln three
|three
|
|hob>writeln one
|one
|
|hob>

#### F1 stores an edited line in its own place
args: -mnothing
keys: writeln one<enter>
keys: writeln two<enter>
keys: <up><up>!<f1>
keys: <ctrl-u>
keys: <pgup><enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>writeln one
|one
|
|hob>writeln two
|two
|
|hob>writeln one!
|one!
|
|hob>writeln one!
|one!
|
|hob>

#### once 16 lines are stored, each new line drops the oldest
# After 17 lines the 18th prompt reaches 15 older lines: {3} is the oldest
# and the sixteenth up rings.
args: -mnothing
keys: {1<enter>
keys: {2<enter>
keys: {3<enter>
keys: {4<enter>
keys: {5<enter>
keys: {6<enter>
keys: {7<enter>
keys: {8<enter>
keys: {9<enter>
keys: {10<enter>
keys: {11<enter>
keys: {12<enter>
keys: {13<enter>
keys: {14<enter>
keys: {15<enter>
keys: {16<enter>
keys: {17<enter>
keys: <up><up><up><up><up><up><up><up><up><up><up><up><up><up><up><up>
bells: 1
out:
|HOB version 1.1
|macro file is nothing
|
|hob>{1
|
|hob>{2
|
|hob>{3
|
|hob>{4
|
|hob>{5
|
|hob>{6
|
|hob>{7
|
|hob>{8
|
|hob>{9
|
|hob>{10
|
|hob>{11
|
|hob>{12
|
|hob>{13
|
|hob>{14
|
|hob>{15
|
|hob>{16
|
|hob>{17
|
|hob>{3

#### End with no history rings the bell
args: -mnothing
keys: <end>writeln a<enter>
bells: 1
out:
|HOB version 1.1
|macro file is nothing
|
|hob>writeln a
|a
|
|hob>

#### End, two ups and Enter ask to save three lines
args: -mnothing
keys: writeln one<enter>
keys: writeln two<enter>
keys: writeln three<enter>
keys: <up><end><up><up><enter>
keys: out.txt
out:
|HOB version 1.1
|macro file is nothing
|
|hob>writeln one
|one
|
|hob>writeln two
|two
|
|hob>writeln three
|three
|
|hob>Save 3 lines to file: out.txt
file-absent: out.txt

#### the saved lines go to the file oldest first, each ending in CR LF
# Afterwards the line shows the slot that was current before the save.
args: -mnothing
keys: writeln one<enter>
keys: writeln two<enter>
keys: writeln three<enter>
keys: <up><end><up><up><enter>
keys: out.txt<enter>
keys: <enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>writeln one
|one
|
|hob>writeln two
|two
|
|hob>writeln three
|three
|
|hob>writeln three
|three
|
|hob>
file-check-crlf: out.txt
|writeln one
|writeln two
|writeln three

#### End and Enter at the new line ask to save one line
args: -mnothing
keys: writeln one<enter>
keys: <end><enter>
keys: e.txt
out:
|HOB version 1.1
|macro file is nothing
|
|hob>writeln one
|one
|
|hob>Save 1 line to file: e.txt

#### the new line saved is one empty line
args: -mnothing
keys: writeln one<enter>
keys: <end><enter>
keys: e.txt<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>writeln one
|one
|
|hob>
file-check-crlf: e.txt
|

#### in the save mode, down at the newest stored line rings and the range stays one line
args: -mnothing
keys: writeln one<enter>
keys: writeln two<enter>
keys: <up><end><down><enter>
keys: d.txt<enter>
bells: 1
out:
|HOB version 1.1
|macro file is nothing
|
|hob>writeln one
|one
|
|hob>writeln two
|two
|
|hob>writeln two
file-check-crlf: d.txt
|writeln two

#### in the save mode, up at the oldest line rings and stays there
args: -mnothing
keys: writeln one<enter>
keys: writeln two<enter>
keys: <pgup><end><up><enter>
keys: u.txt<enter>
bells: 1
out:
|HOB version 1.1
|macro file is nothing
|
|hob>writeln one
|one
|
|hob>writeln two
|two
|
|hob>writeln one
file-check-crlf: u.txt
|writeln one

#### any other key in the save mode leaves it without saving; the key is not typed
args: -mnothing
keys: writeln two<enter>
keys: <up><end>x<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>writeln two
|two
|
|hob>writeln two
|two
|
|hob>

#### a reply of blanks saves nothing
args: -mnothing
keys: writeln one<enter>
keys: <up><end><enter>
keys: \x20\x20\x20<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>writeln one
|one
|
|hob>writeln one
file-absent: \x20\x20\x20

#### any key that is not a character takes back the last character of the reply
args: -mnothing
keys: writeln one<enter>
keys: <up><end><enter>
keys: <bs>ab<bs>c<left>d<enter>
bells: 0
out:
|HOB version 1.1
|macro file is nothing
|
|hob>writeln one
|one
|
|hob>writeln one
file-check-crlf: ad
|writeln one

#### a file that cannot be made shows ERROR until a key is pressed
args: -mnothing
dir: sub
keys: writeln one<enter>
keys: <up><end><enter>
keys: sub<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>writeln one
|one
|
|hob>ERROR

#### the key that ends the ERROR is taken, and the line is shown again
args: -mnothing
dir: sub
keys: writeln one<enter>
keys: <up><end><enter>
keys: sub<enter>
keys: x
keys: <enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>writeln one
|one
|
|hob>writeln one
|one
|
|hob>

#### a save reply holds at most 81 characters; one more rings the bell
args: -mnothing
keys: writeln one<enter>
keys: <up><end><enter>
keys: fffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffg<enter>
bells: 1
out:
|HOB version 1.1
|macro file is nothing
|
|hob>writeln one
|one
|
|hob>writeln one
file-check-crlf: fffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff
|writeln one

#### a line of 132 characters takes no more in overwrite mode
args: -mnothing
keys: writeln aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaabZ<enter>
bells: 1
out:
|HOB version 1.1
|macro file is nothing
|
|hob>writeln aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaab
|aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaab
|
|hob>

#### insert mode refuses a character at the end of a full line, and inside it drops the last one
args: -mnothing
keys: <ctrl-a>writeln aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaabZ<left><left>Y<enter>
bells: 1
out:
|HOB version 1.1
|macro file is nothing
|
|hob>writeln aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaYa
|aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaYa
|
|hob>
