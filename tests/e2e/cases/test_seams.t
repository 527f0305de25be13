# The shell that is installed reads none of the test seams that could fail,
# limit or crash it: whatever the environment says, it runs as always. (The
# cases that use the seams run the shell's test build: "build: test".)

#### a crash asked for by the environment does not come
args: -mnothing
env: HOB_TEST_CRASH=segv
keys: writeln still here<enter>
keys: exit<enter>
exit: 0
out:
|HOB version 1.1
|macro file is nothing
|
|hob>writeln still here
|still here
|
|hob>exit

#### an open fault asked for by the environment does not come
args: -mnothing
env: HOB_TEST_FAULT=open:1,heap:1,near:1
keys: write x>f<enter>
keys: def m writeln made<enter>
keys: m<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>write x>f
|
|hob>def m writeln made
|
|hob>m
|made
|
|hob>
file-check-raw: f
|x

#### a heap limit asked for by the environment does not hold
args: -mnothing
env: HOB_TEST_HEAP_LIMIT=1
keys: def m writeln made<enter>
keys: m<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>def m writeln made
|
|hob>m
|made
|
|hob>

#### the parent's environment is kept whatever the environment says
args: -mnothing
env: HOB_TEST_NO_ENV=1
keys: writeln [%HOME%]<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>writeln [%HOME%]
|[${CASEDIR}]
|
|hob>
