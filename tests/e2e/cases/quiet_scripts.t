# A script read from a pipe or a file: the editor writes no echo, no
# cursor control and no bell, and no prompt is shown; the banner, the macro
# file line, what the lines print and every message stay, so that the
# shell's output can be used as a filter's.

#### the exact bytes of a piped script: its output and its messages only
# A keyword too long is refused with its message; a tab and a line past 132
# characters are refused without a bell; ?input reads its value silently.
args: -mnothing
stdin: pipe
mode: raw
keys: writeln hi\n
keys: writelnxyz\n
keys: writeln a\tb\n
keys: ?input V\n
keys: a value\n
keys: writeln cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc\n
keys: writeln [%V%]\n
keys: exit\n
exit: 0
bells: 0
out:
|HOB version 1.1
|macro file is nothing
|hi
|HOB Error:  keyword 'writelnxyz' too long
|ab
|cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
|[a value]
|

#### a piped script into a pipe gives its output bytes and nothing else
args: -mnothing
env: COMSPEC=/bin/sh
keys: com printf 'writeln hi\\nexit\\n' | ${HOB} -mnothing | od -An -c >bytes.txt<enter>
file-check: bytes.txt
|   H   O   B       v   e   r   s   i   o   n       1   .   1  \\r
|  \\n   m   a   c   r   o       f   i   l   e       i   s       n
|   o   t   h   i   n   g  \\r  \\n   h   i  \\r  \\n

#### at the terminal a line read from a file by ?input is still shown
args: -mnothing
file: in.txt
|from the file
keys: ?input V \<in.txt<enter>
keys: writeln [%V%]<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>?input V <in.txt
|from the file
|
|hob>writeln [%V%]
|[from the file]
|
|hob>
