# Starts Debian's Orca for tests/e2e/screen_reader.sh with what it says in
# a log: Orca's debug log at its info level, which holds every utterance
# ("SPEECH OUTPUT: '...'"), written line by line, as the test reads it
# while Orca runs (Orca's own --debug-file logs everything, block-buffered,
# which slows it down enough for Qt's key events to time out). Another
# Orca of the same user on a bus of its own, such as a parallel run of the
# test, does not stop this one from starting.
# Usage: python3 orca_launch.py LOG [ORCA-ARGUMENTS...]
import sys

from orca import debug

ORCA = "/usr/bin/orca"

debug.debugLevel = debug.LEVEL_INFO
debug.debugFile = open(sys.argv[1], "w", buffering=1)

# Orca's command, loaded without running it, so that its check for other
# Orcas can be left out.
command = {"__name__": "orca_command", "__file__": ORCA}
with open(ORCA, encoding="utf-8") as source:
    exec(compile(source.read(), ORCA, "exec"), command)
command["otherOrcas"] = lambda: []
sys.argv = [ORCA] + sys.argv[2:]
sys.exit(command["main"]())
