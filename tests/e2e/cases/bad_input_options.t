# Option values and the file names kept in fixed stores: the -m value of
# 0 to 65,536 characters (cut to the 65 that the macro file store holds),
# -l numbers that do not fit 16 bits (they wrap), mfile names of 65 and 66
# characters (a longer one is refused with 2006 and the old name kept, also
# when a directory's macros.hob would not fit) and hfile names past the 64
# characters of the help file store (cut). The long values are made by the
# host shell for a second shell, whose input is empty, so that it ends at
# its first prompt.

#### -m values of 0, 1 and 65 characters are kept; 66, 256, 4,096 and 65,536 are cut to 65
args: -mnothing
timeout: 10
file: run.sh
|exec env -i COMSPEC=/nonexistent ${HOB} -m$(head -c $1 /dev/zero | tr '\\0' m) </dev/null
keys: com sh run.sh 0<enter>
keys: com sh run.sh 1<enter>
keys: com sh run.sh 65<enter>
keys: com sh run.sh 66<enter>
keys: com sh run.sh 256<enter>
keys: com sh run.sh 4096<enter>
keys: com sh run.sh 65536<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>com sh run.sh 0
|HOB version 1.1
|macro file is
|
|hob>com sh run.sh 1
|HOB version 1.1
|macro file is m
|
|HOB Error: can't open macro file m
|Invalid filespec for COMMAND.COM
|
|hob>com sh run.sh 65
|HOB version 1.1
|macro file is mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm
|
|HOB Error: can't open macro file mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm
|Invalid filespec for COMMAND.COM
|
|hob>com sh run.sh 66
|HOB version 1.1
|macro file is mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm
|
|HOB Error: can't open macro file mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm
|Invalid filespec for COMMAND.COM
|
|hob>com sh run.sh 256
|HOB version 1.1
|macro file is mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm
|
|HOB Error: can't open macro file mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm
|Invalid filespec for COMMAND.COM
|
|hob>com sh run.sh 4096
|HOB version 1.1
|macro file is mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm
|
|HOB Error: can't open macro file mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm
|Invalid filespec for COMMAND.COM
|
|hob>com sh run.sh 65536
|HOB version 1.1
|macro file is mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm
|
|HOB Error: can't open macro file mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm
|Invalid filespec for COMMAND.COM
|
|hob>

#### a -m value with bytes 128 to 255 and a control byte is kept as given
args: -mcaf\xe9\x01
env: COMSPEC=/nonexistent
out:
|HOB version 1.1
|macro file is caf\xe9\x01
|
|HOB Error: can't open macro file caf\xe9\x01
|Invalid filespec for COMMAND.COM
|
|hob>

#### -l numbers wrap at 16 bits, as the listing shows
# 65535 is -1 read as signed; 65536 and 131072 are 0; 4,096 ones are
# 29127.
args: -mnothing
timeout: 10
file: run.sh
|exec env -i COMSPEC=/nonexistent ${HOB} -mnothing -l$1 -x </dev/null 2>&1 | grep '^-l'
keys: com sh run.sh 65535<enter>
keys: com sh run.sh 65536<enter>
keys: com sh run.sh 131072<enter>
keys: com sh run.sh $(head -c 4096 /dev/zero | tr '\\0' 1)<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>com sh run.sh 65535
|-l<num>  logical name space allocation            (value is -1   )
|
|hob>com sh run.sh 65536
|-l<num>  logical name space allocation            (value is 0    )
|
|hob>com sh run.sh 131072
|-l<num>  logical name space allocation            (value is 0    )
|
|hob>com sh run.sh $(head -c 4096 /dev/zero | tr '\\0' 1)
|-l<num>  logical name space allocation            (value is 29127)
|
|hob>

#### a table of 0 bytes, as -l65536 gives, holds no name
args: -mnothing -l65536
keys: set a b<enter>
keys: showl<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>set a b
|
|hob>showl
|logical names:
|
|
|hob>

#### mfile names of 65 characters are taken, 66 refused and the old name kept
args: -mnothing
keys: mfile fffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff<enter>
keys: mfile<enter>
keys: echo on<enter>
keys: mfile gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg<enter>
keys: mfile<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>mfile fffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff
|
|hob>mfile
|macro file is fffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff
|
|hob>echo on
|
|hob>mfile gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg
|[2006:1]
|HOB Error:  macro file name too long 'gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg'
|
|hob>mfile
|macro file is fffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff
|
|hob>

#### a directory whose macros.hob would pass 65 characters is refused
# 54 characters and "\\macros.hob" make 65; 55 make 66.
args: -mnothing
dir: dddddddddddddddddddddddddddddddddddddddddddddddddddddd
dir: eeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee
keys: mfile dddddddddddddddddddddddddddddddddddddddddddddddddddddd<enter>
keys: mfile<enter>
keys: mfile eeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee<enter>
keys: mfile<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>mfile dddddddddddddddddddddddddddddddddddddddddddddddddddddd
|
|hob>mfile
|macro file is dddddddddddddddddddddddddddddddddddddddddddddddddddddd\\macros.hob
|
|hob>mfile eeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee
|
|HOB Error:  macro file name too long 'eeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee'
|
|hob>mfile
|macro file is dddddddddddddddddddddddddddddddddddddddddddddddddddddd\\macros.hob
|
|hob>

#### hfile names past 64 characters are cut to 64
args: -mnothing
keys: hfile hhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhh<enter>
keys: hfile<enter>
keys: hfile iiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiii<enter>
keys: hfile<enter>
keys: hfile jjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjj<enter>
keys: hfile<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>hfile hhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhh
|
|hob>hfile
|help file is hhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhh
|
|hob>hfile iiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiii
|
|hob>hfile
|help file is iiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiii
|
|hob>hfile jjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjj
|
|hob>hfile
|help file is jjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjj
|
|hob>
