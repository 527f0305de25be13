# Output that cannot be written is never reported as written: a redirection
# still in force when the shell ends, and a history save onto a full device.

#### exit inside a redirected macro still reports the output that was lost
args: -mm.hob
file-crlf: m.hob
|\x01hobinit
|\x01bye
|writeln going
|exit
keys: bye >/dev/full<enter>
out:
|HOB version 1.1
|macro file is m.hob
|
|hob>bye >/dev/full
|hob:  output to '/dev/full' could not all be written
exit: 0

#### a history save that cannot write its lines shows ERROR
# Byte-exact: the ERROR is erased again after the key that answers it.
args: -mnothing
mode: raw
keys: writeln one<enter>
keys: <up><end><enter>/dev/full<enter>
keys: x
keys: <enter>
keys: exit<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>\e[K\e7w\e8\e[1C\e7r\e8\e[1C\e7i\e8\e[1C\e7t\e8\e[1C\e7e\e8\e[1C\e7l\e8\e[1C\e7n\e8\e[1C\e7 \e8\e[1C\e7o\e8\e[1C\e7n\e8\e[1C\e7e\e8\e[1C
|one
|
|hob>\e[K\e[Kwriteln one\e[11D\e[Kwriteln one\e[11D\e[KSave 1 line to file: /dev/full\e[30D\e[KERROR\e[5D\e[K\e[Kwriteln one
|one
|
|hob>\e[K\e7e\e8\e[1C\e7x\e8\e[1C\e7i\e8\e[1C\e7t\e8\e[1C
|
exit: 0
