# A name that begins with "/" is a host path, whatever the drives are mapped
# to; "\" begins at the root of the current drive.

#### with C: mapped elsewhere, COMSPEC and other host paths still mean the host's files
args: -mnothing
env: HOB_DRIVES=C=${CASEDIR}/dos
env: COMSPEC=/bin/sh
env: PROMPT=$p$g
dir: dos/sub
file: dos/sub/note.txt
|in the mapped drive
keys: com echo through the host shell<enter>
keys: ?exist /bin/sh writeln /bin/sh is there<enter>
keys: ?exist \\sub\\note.txt writeln the note is there<enter>
keys: cd \\sub<enter>
keys: cd /<enter>
keys: exit<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|C:\\>com echo through the host shell
|through the host shell
|
|C:\\>?exist /bin/sh writeln /bin/sh is there
|/bin/sh is there
|
|C:\\>?exist \\sub\\note.txt writeln the note is there
|the note is there
|
|C:\\>cd \\sub
|
|C:\\sub>cd /
|MSDOS error:  path not found
|
|C:\\sub>exit
exit: 0
