# The output statements write, writeln and writeni with the escapes of
# write, and how a line is prepared: comments with "{", leading blanks,
# empty lines and lines that begin with a keyword delimiter.

#### write prints without a line end, writeln with one
args: -mnothing
keys: write abc<enter>
keys: writeln def<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>write abc
|abc
|hob>writeln def
|def
|
|hob>

#### the statement keywords ignore letter case
args: -mnothing
keys: WRITELN Up<enter>
keys: WriteNi z<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>WRITELN Up
|Up
|
|hob>WriteNi z
|z
|hob>

#### write escapes: tab, and numbers in decimal and in octal
# \101 is decimal 101, "e"; \0101 is octal 101, "A".
args: -mnothing
keys: write a\\tb\\101\\0101<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>write a\\tb\\101\\0101
|a\tbeA
|hob>

#### write escapes: escape, blank and newline, in either case
args: -mnothing
keys: write [\\e]\\s[\\n]\\N.<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>write [\\e]\\s[\\n]\\N.
|[\e] [
|]
|.
|hob>

#### a numeric escape takes every digit, keeps the low 8 bits, and octal weighs 8 and 9
# \65 is "A" and the x after it is text again; \089 is 8*8+9, "I"; \321 is
# 321-256, "A".
args: -mnothing
keys: write \\65x\\089.\\321.\\0101<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>write \\65x\\089.\\321.\\0101
|AxI.A.A
|hob>

#### any other escaped character is itself, folded to lower case
args: -mnothing
keys: write \\Q\\\\\\X<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>write \\Q\\\\\\X
|q\\x
|hob>

#### a backslash that ends the text ends the output, and \7 rings the bell
args: -mnothing
keys: write ab\\<enter>
keys: write \\7<enter>
bells: 1
out:
|HOB version 1.1
|macro file is nothing
|
|hob>write ab\\
|ab
|hob>write \\7
|
|hob>

#### write drops the blanks after the keyword and keeps the others
args: -mnothing
keys: writeln    a  b<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>writeln    a  b
|a  b
|
|hob>

#### writeni prints its text as typed, without escapes or a line end
args: -mnothing
keys: writeni   x\\ny\\101<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>writeni   x\\ny\\101
|x\\ny\\101
|hob>

#### a "{" starts a comment that runs to the end of the line
args: -mnothing
keys: writeln abc{def<enter>
keys: write x{y} z<enter>
keys: { only a comment<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>writeln abc{def
|abc
|
|hob>write x{y} z
|x
|hob>{ only a comment
|
|hob>

#### the blank in front of a comment stays in the line
args: -mnothing
mode: raw
keys: writeln a {b<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>\e[K\e7w\e8\e[1C\e7r\e8\e[1C\e7i\e8\e[1C\e7t\e8\e[1C\e7e\e8\e[1C\e7l\e8\e[1C\e7n\e8\e[1C\e7 \e8\e[1C\e7a\e8\e[1C\e7 \e8\e[1C\e7{\e8\e[1C\e7b\e8\e[1C
|a\x20
|
|hob>\e[K

#### leading blanks of a line are dropped before it runs
# The editor ignores a blank typed at position 0, so the line is made with a
# leading x that is then deleted.
args: -mnothing
keys: x writeln hi<left><left><left><left><left><left><left><left><left><left><left><left><del><enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob> writeln hi
|hi
|
|hob>

#### an empty line and a line of blanks run nothing and print nothing
args: -mnothing
keys: <enter>
keys: x   <left><left><left><left><del><enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>
|
|hob>
|
|hob>

#### a line that begins with a keyword delimiter runs nothing
args: -mnothing
keys: /x<enter>
keys: -x<enter>
keys: +x<enter>
keys: |x<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>/x
|
|hob>-x
|
|hob>+x
|
|hob>|x
|
|hob>
