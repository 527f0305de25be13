# The save mode's reply (the file name typed after End) at its bounds and
# with the keys that are no printable character: an empty reply, one of 1
# character, 255 keys of which 81 are kept, and NUL, control-Z and bytes
# 128 to 255, each of which either rings the bell or takes back the last
# character.

#### an empty reply saves nothing; a reply of one character names the file
args: -mnothing
keys: writeln one<enter>
keys: <up><end><enter>
keys: <enter>
keys: <end><enter>
keys: s<enter>
keys: <enter>
bells: 0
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
file-check-crlf: s
|writeln one

#### of 255 keys the first 81 are kept and each further one rings the bell
args: -mnothing
keys: writeln one<enter>
keys: <up><end><enter>
keys: rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrSzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzz<enter>
keys: <enter>
bells: 174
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
file-check-crlf: rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrS
|writeln one

#### bytes 128 to 255 and NUL with a scan code take back a character; control-Z and NUL with no scan code ring
# x y, then 0xE9 takes back the y; z, control-Z rings; w, then NUL K (the
# left key) takes back the w; NUL and a letter ring and drop both; then q.
args: -mnothing
keys: writeln one<enter>
keys: <up><end><enter>
keys: xy\xe9z<ctrl-z>w<nul>K<nul>aq<enter>
keys: <enter>
bells: 2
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
file-check-crlf: xzq
|writeln one
