# UTF-8 text at the prompt, when the locale says so: a character typed is
# one character to the editor, shown as itself, moved over, deleted and
# overwritten whole; wide characters take two columns, combining marks
# none; the bytes that reach a command are those typed. In other locales
# every byte is a key of its own, as always.

#### the bytes of the characters typed reach the command processor as typed
# C4 81 is a letter: it does not end the line as the F1 code 81h would.
args: -mnothing
env: LANG=C.UTF-8
env: COMSPEC=${PROBE}
keys: say caf\xc3\xa9 \xc4\x81bc \xe4\xb8\xad\xe6\x96\x87 \xf0\x9f\x98\x80 e\xcc\x81 >got.txt<enter>
keys: exit<enter>
exit: 0
out:
|HOB version 1.1
|macro file is nothing
|
|hob>say café ābc 中文 😀 e\xcc\x81 >got.txt
|
|hob>exit
file-check: got.txt
|argc=3
|argv[0]=${PROBE}
|argv[1]=-c
|argv[2]=say caf\\xc3\\xa9 \\xc4\\x81bc \\xe4\\xb8\\xad\\xe6\\x96\\x87 \\xf0\\x9f\\x98\\x80 e\\xcc\\x81 
|cwd=${CASEDIR}
|env=COMSPEC=${PROBE}
|env=PATH=/usr/local/bin:/usr/bin:/bin
|env=HOME=${CASEDIR}
|env=TERM=xterm
|env=LANG=C.UTF-8

#### delete left, delete and overwrite take a character whole, a mark with it
# é is taken back by one Backspace; e and a combining acute are one place;
# the Backspace after Left takes 中 whole, and x overwrites 文 whole.
args: -mnothing
env: LANG=C.UTF-8
keys: writeln caf\xc3\xa9<bs>e\xcc\x81 \xe4\xb8\xad\xe6\x96\x87<left><bs>x >u.txt<enter>
keys: writeln \xc3\xa9t\xc3\xa9<left><left><del><left>\xe2\x82\xac<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>writeln cafe\xcc\x81 x >u.txt
|
|hob>writeln €é
|€é
|
|hob>
file-check-crlf: u.txt
|cafe\xcc\x81 x 

#### a combining mark with no character before it to join is refused
# U+0301 typed first would join the prompt and make the keyword its own; it
# rings the bell, and so does one typed in front of the line's first letter.
args: -mnothing
env: LANG=C.UTF-8
keys: \xcc\x81writeln ok<left><left><left><left><left><left><left><left><left><left>\xcc\x81<enter>
bells: 2
out:
|HOB version 1.1
|macro file is nothing
|
|hob>writeln ok
|ok
|
|hob>

#### wide characters take two columns; the cursor goes over them whole
args: -mnothing
env: LANG=en_US.UTF-8
keys: writeln \xe4\xb8\xad\xe6\x96\x87\xe5\xad\x97<left><left>x<ctrl-a>y<ctrl-a><right><right>!<enter>
bells: 1
out:
|HOB version 1.1
|macro file is nothing
|
|hob>writeln 中xy字!
|中xy字!
|
|hob>

#### a recalled line comes back with its characters whole
args: -mnothing
env: LC_ALL=C.UTF-8
keys: writeln \xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e<enter>
keys: writeln x<enter>
keys: <up><up><bs>!<enter>
keys: <up><up><enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>writeln 日本語
|日本語
|
|hob>writeln x
|x
|
|hob>writeln 日本!
|日本!
|
|hob>writeln x
|x
|
|hob>

#### ?input, the save mode and its reply keep the bytes
args: -mnothing
env: LANG=C.UTF-8
keys: ?input V<enter>
keys: na\xc3\xafve \xe4\xb8\xad<enter>
keys: writeln [%V%]<enter>
keys: <up><end><up><enter>r\xc3\xa9sum\xc3\xa9<bs>\xc3\xa9.txt<enter><enter>
keys: exit<enter>
exit: 0
out:
|HOB version 1.1
|macro file is nothing
|
|hob>?input V
|naïve 中
|
|hob>writeln [%V%]
|[naïve 中]
|
|hob>writeln [%V%]
|[naïve 中]
|
|hob>exit
file-check-crlf: résumé.txt
|naïve 中
|writeln [%V%]

#### in a locale that is not UTF-8 every byte is a key: C4 81 is a character and F1
args: -mnothing
env: LANG=C
keys: writeln \xc4\x81
keys: exit<enter>
exit: 0
out:
|HOB version 1.1
|macro file is nothing
|
|hob>writeln \xc4
|\xc4
|
|hob>exit

#### IBM mode takes the same characters
args: -mnothing -i
env: LANG=C.UTF-8
size: 80x25
keys: writeln caf\xc3\xa9 \xe4\xb8\xad\xe6\x96\x87<left><bs>x<enter>
keys: exit<enter>
exit: 0
out:
|HOB version 1.1
|macro file is nothing
|
|hob>writeln café x
|café x
|
|hob>exit
