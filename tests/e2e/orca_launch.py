# Starts Debian's Orca for tests/e2e/screen_reader.sh with what it says in
# a log: Orca's debug log at its info level, which holds every utterance
# ("SPEECH OUTPUT: '...'"), written line by line, as the test reads it
# while Orca runs (Orca's own --debug-file logs everything, block-buffered,
# which slows it down enough for Qt's key events to time out). Another
# user's Orca on the machine, on a bus of its own, does not stop this one.
# Usage: python3 orca_launch.py LOG [ORCA-ARGUMENTS...]
import importlib.machinery
import importlib.util
import sys

from orca import debug

ORCA = "/usr/bin/orca"

debug.debugLevel = debug.LEVEL_INFO
debug.debugFile = open(sys.argv[1], "w", buffering=1)

loader = importlib.machinery.SourceFileLoader("orca_command", ORCA)
spec = importlib.util.spec_from_loader("orca_command", loader)
orca_command = importlib.util.module_from_spec(spec)
loader.exec_module(orca_command)
orca_command.otherOrcas = lambda: []
sys.argv = [ORCA] + sys.argv[2:]
sys.exit(orca_command.main())
