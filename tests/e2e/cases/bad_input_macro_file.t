# The macro file at its bounds: body lines past the runner's 132
# characters, a body of 998 characters and one more, lines of 4,096 and
# 65,536 characters, the reader's pieces of 999 characters, names of 1, 8
# and 9 characters (an empty name is never asked for: no keyword is
# empty), and the bytes NUL, lone CR, control-Z and 128 to 255 in names
# and bodies.

#### body lines of 131, 132, 133, 255 and 256 characters run cut to 132
file: macros.hob
|\x01hobinit
|\x01m
|writeln aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaX
|writeln bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbX
|writeln ccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccX
|writeln ddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddXeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee
|writeln ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffXeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee
|writeln next
keys: m<enter>
out:
|HOB version 1.1
|macro file is macros.hob
|
|hob>m
|aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaX
|bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbX
|cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
|dddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd
|ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff
|next
|
|hob>

#### a body of 998 characters is taken, one of 999 refused
# Six label lines of 144 characters and one of 123, then writeln ok: 998
# characters with the line feeds. The second macro has one more.
env: COMSPEC=/nonexistent
file: macros.hob
|\x01hobinit
|\x01fits
|:aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa
|:aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa
|:aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa
|:aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa
|:aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa
|:aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa
|:aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa
|writeln ok
|\x01over
|:aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa
|:aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa
|:aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa
|:aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa
|:aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa
|:aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa
|:aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa
|writeln ok
keys: fits<enter>
keys: over<enter>
keys: showm<enter>
out:
|HOB version 1.1
|macro file is macros.hob
|
|hob>fits
|ok
|
|hob>over
|
|HOB Error: macro 'over' too long
|Invalid filespec for COMMAND.COM
|
|hob>showm
|loaded macros:
|
|fits\t
|
|
|hob>

#### lines of 4,096 and 65,536 characters make a body too long
# The host shell writes the macro file: a line of 65,536 characters before
# the first header, skipped in pieces, then two macros whose body is one
# line of 4,096 and of 65,536 characters, and a last macro ok.
args: -mnothing
timeout: 10
keys: com head -c 65536 /dev/zero | tr '\\0' x >long.hob<enter>
keys: com printf '\\n\\001m4\\nwriteln ' >>long.hob<enter>
keys: com head -c 4088 /dev/zero | tr '\\0' a >>long.hob<enter>
keys: com printf '\\n\\001m64\\nwriteln ' >>long.hob<enter>
keys: com head -c 65528 /dev/zero | tr '\\0' a >>long.hob<enter>
keys: com printf '\\n\\001ok\\nwriteln ok\\n' >>long.hob<enter>
keys: mfile long.hob<enter>
keys: eset COMSPEC=/nonexistent<enter>
keys: m4<enter>
keys: m64<enter>
keys: ok<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>com head -c 65536 /dev/zero | tr '\\0' x >long.hob
|
|hob>com printf '\\n\\001m4\\nwriteln ' >>long.hob
|
|hob>com head -c 4088 /dev/zero | tr '\\0' a >>long.hob
|
|hob>com printf '\\n\\001m64\\nwriteln ' >>long.hob
|
|hob>com head -c 65528 /dev/zero | tr '\\0' a >>long.hob
|
|hob>com printf '\\n\\001ok\\nwriteln ok\\n' >>long.hob
|
|hob>mfile long.hob
|
|hob>eset COMSPEC=/nonexistent
|
|hob>m4
|
|HOB Error: macro 'm4' too long
|Invalid filespec for COMMAND.COM
|
|hob>m64
|
|HOB Error: macro 'm64' too long
|Invalid filespec for COMMAND.COM
|
|hob>ok
|ok
|
|hob>

#### a line is read in pieces of 999 characters, each taken as a line
# After 999 characters the rest of the line is a line of its own, so an
# 01h there begins a macro; after 998 it is inside the first piece.
env: COMSPEC=/nonexistent
file: macros.hob
|xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\x01early
|writeln early
|xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\x01late
|writeln late
|\x01hobinit
keys: early<enter>
keys: late<enter>
out:
|HOB version 1.1
|macro file is macros.hob
|
|hob>early
|Invalid filespec for COMMAND.COM
|
|hob>late
|late
|
|hob>

#### names of 1 and 8 characters are found; one of 9 is refused before the file is read
file: macros.hob
|\x01hobinit
|\x01x
|writeln x
|\x01abcdefgh
|writeln abcdefgh
|\x01abcdefghi
|writeln abcdefghi
keys: x<enter>
keys: abcdefgh<enter>
keys: abcdefghi<enter>
keys: showm abcdefghi<enter>
out:
|HOB version 1.1
|macro file is macros.hob
|
|hob>x
|x
|
|hob>abcdefgh
|abcdefgh
|
|hob>abcdefghi
|HOB Error:  keyword 'abcdefghi' too long
|
|hob>showm abcdefghi
|
|HOB Error:  macro name too long 'abcdefghi'
|hob:  undefined macro 'abcdefghi'
|
|
|hob>

#### a NUL byte ends a body line there; in a name line it matches nothing
env: COMSPEC=/nonexistent
file: macros.hob
|\x01hobinit
|\x01m
|writeln ab\x00cd
|writeln ef
|\x01n\x00
|writeln n
keys: m<enter>
keys: n<enter>
out:
|HOB version 1.1
|macro file is macros.hob
|
|hob>m
|ab
|ef
|
|hob>n
|Invalid filespec for COMMAND.COM
|
|hob>

#### a lone CR stays in a body line and in a name line
# The CR of 'abc CR X' takes the cursor back, so the X covers the a; the
# name line n, CR, CR LF holds the name n and a CR.
env: COMSPEC=/nonexistent
file: macros.hob
|\x01hobinit
|\x01m
|writeln abc\rX
|\x01n\r\r
|writeln n
keys: m<enter>
keys: n<enter>
out:
|HOB version 1.1
|macro file is macros.hob
|
|hob>m
|Xbc
|
|hob>n
|Invalid filespec for COMMAND.COM
|
|hob>

#### control-Z inside a body line ends the file there
env: COMSPEC=/nonexistent
file: macros.hob
|\x01hobinit
|\x01m
|writeln ab\x1acd
|writeln more
|\x01n
|writeln n
keys: m<enter>
keys: n<enter>
out:
|HOB version 1.1
|macro file is macros.hob
|
|hob>m
|ab
|
|hob>n
|Invalid filespec for COMMAND.COM
|
|hob>

#### bytes 128 to 255 are ordinary characters in names and bodies
# Only A to Z fold: the name caf\xe9 is found as CAF\xe9, not as caf\xc9.
env: COMSPEC=/nonexistent
file: macros.hob
|\x01hobinit
|\x01caf\xe9
|writeln \x80\x81\x8a\xff
keys: CAF\xe9<enter>
keys: caf\xc9<enter>
out:
|HOB version 1.1
|macro file is macros.hob
|
|hob>CAF\xe9
|\x80\x81\x8a\xff
|
|hob>caf\xc9
|Invalid filespec for COMMAND.COM
|
|hob>
