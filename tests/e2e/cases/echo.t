# The echo command and the echo flag: its three forms, the complaint for a
# wrong argument, and what the shell traces while the flag is on (codes
# above 256, macro lines, macro definitions, children's return codes).

#### echo alone shows the flag; on and off set it, in any letter case
args: -mnothing
keys: echo<enter>
keys: echo on<enter>
keys: echo<enter>
keys: ECHO OFF<enter>
keys: echo<enter>
keys: Echo On extra words<enter>
keys: echo<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>echo
|hob: echo is off
|
|hob>echo on
|
|hob>echo
|hob: echo is on
|
|hob>ECHO OFF
|
|hob>echo
|hob: echo is off
|
|hob>Echo On extra words
|
|hob>echo
|hob: echo is on
|
|hob>

#### a wrong argument gets the complaint and leaves the flag alone
args: -mnothing
keys: echo yes<enter>
keys: echo<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>echo yes
|I beg your pardon.
|
|hob>echo
|hob: echo is off
|
|hob>

#### with echo on, a code above 256 is traced where it is raised
# The complaint and the too-long keyword raise before their message; the
# extension trap prints first; a refused goto raises nothing.
args: -mnothing
keys: echo on<enter>
keys: echo yes<enter>
keys: abcdefghij<enter>
keys: readme.txt<enter>
keys: goto x<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>echo on
|
|hob>echo yes
|[3001:1]I beg your pardon.
|
|hob>abcdefghij
|[1009:1]HOB Error:  keyword 'abcdefghij' too long
|
|hob>readme.txt
|HOB Error:  macro 'exttrap' not loaded
|[1008:1]
|hob>goto x
|
|HOB Error:  goto can't be used at command level
|
|hob>

#### with echo on, definitions are confirmed and macro lines traced
args: -mnothing
keys: echo on<enter>
keys: def m writeln hi<enter>
keys: m<enter>
keys: undef m<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>echo on
|
|hob>def m writeln hi
|macro m defined
|
|hob>m
|
|<M>writeln hi
|hi
|
|hob>undef m
|macro m deleted
|
|hob>

#### with echo on, abort in a macro is traced as code 1001
args: -mnothing
keys: echo on<enter>
keys: def m abort<enter>
keys: m<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>echo on
|
|hob>def m abort
|macro m defined
|
|hob>m
|
|<M>abort
|[1001:1]
|hob>

#### with echo off, nothing of this is traced
args: -mnothing
keys: def m abort<enter>
keys: m<enter>
keys: echo yes<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>def m abort
|
|hob>m
|
|hob>echo yes
|I beg your pardon.
|
|hob>

#### with echo on, a child's return code is traced
# "false" and "true" are no command of the shell, so they go to the command
# processor.
args: -mnothing
env: COMSPEC=/bin/sh
keys: echo on<enter>
keys: false<enter>
keys: true<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>echo on
|
|hob>false
|
|RCL = 1   RCH = 0
|
|hob>true
|
|RCL = 0   RCH = 0
|
|hob>
