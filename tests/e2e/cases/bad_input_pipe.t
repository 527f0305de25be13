# Script lines read from a pipe: the same bound of 132 characters as at the
# terminal, lines of 4,096 and 65,536 characters, and the bytes a script
# may hold: NUL, lone CR, CR LF, a lone line feed, control-Z, 128 to 255.
# The long lines are made by the host shell and piped into a second shell;
# what that one prints reaches the same terminal. A script's editor is
# silent: no prompt, no echo, no bell; only what the lines print shows.

#### piped lines of 133 and 256 characters keep their first 132
args: -mnothing
stdin: pipe
keys: writeln aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaZ\n
keys: writeln bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZ\n
exit: 0
bells: 0
out:
|HOB version 1.1
|macro file is nothing
|aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa
|bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb

#### piped lines of 4,096 and 65,536 characters keep their first 132
args: -mnothing
timeout: 20
keys: com (printf 'writeln '; head -c 4088 /dev/zero | tr '\\0' a; printf '\\r') | ${HOB} -mnothing<enter>
keys: com (printf 'writeln '; head -c 65528 /dev/zero | tr '\\0' b; printf '\\r') | ${HOB} -mnothing<enter>
bells: 0
out:
|HOB version 1.1
|macro file is nothing
|
|hob>com (printf 'writeln '; head -c 4088 /dev/zero | tr '\\0' a; printf '\\r') | ${HOB} -mnothing
|HOB version 1.1
|macro file is nothing
|aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa
|
|hob>com (printf 'writeln '; head -c 65528 /dev/zero | tr '\\0' b; printf '\\r') | ${HOB} -mnothing
|HOB version 1.1
|macro file is nothing
|bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
|
|hob>

#### a lone CR, a lone line feed and CR LF each end one line
# CR CR is two lines, the second empty; LF LF likewise; CR LF is one.
args: -mnothing
stdin: pipe
keys: writeln one\rwriteln two\r\rwriteln three\n\nwriteln four\r\nwriteln five\r\n
exit: 0
bells: 0
out:
|HOB version 1.1
|macro file is nothing
|one
|two
|three
|four
|five

#### a NUL byte takes the next byte as a scan code
# NUL H is the IBM up key: the line before comes back and runs again; NUL
# then a byte that is no scan code is refused and drops both (silently: the
# editor of a script writes nothing).
args: -mnothing
stdin: pipe
keys: writeln one\n
keys: \x00H\n
keys: writeln t\x00zwo\n
exit: 0
bells: 0
out:
|HOB version 1.1
|macro file is nothing
|one
|one
|two

#### control-Z in a script is no end: it is refused and the line goes on
args: -mnothing
stdin: pipe
keys: writeln a\x1ab\n
keys: \x1a\n
keys: writeln c\n
exit: 0
bells: 0
out:
|HOB version 1.1
|macro file is nothing
|ab
|c

#### bytes 128 to 255 in a script: 129 to 138 are keys, the others characters
# Byte 129 is F1: it ends the line like Enter.
args: -mnothing
stdin: pipe
keys: writeln \x80\x8b\xe9\xff\n
keys: writeln x\x81writeln y\n
exit: 0
out:
|HOB version 1.1
|macro file is nothing
|\x80\x8b\xe9\xff
|x
|y
