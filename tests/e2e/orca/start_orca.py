#!/usr/bin/python3
"""Starts Orca as its own command does, for a private desktop session.

Orca's debug log is written line by line, so that each utterance can be read
as soon as Orca says it (Orca's own --debug-file is written in blocks). And
Orca refuses to start while another Orca of the same user runs anywhere on
the machine, such as the user's own screen reader or a second run of the
test; this one has a display, a session bus and an accessibility bus of its
own, so that check is left out. Everything else is Orca's command unchanged.

Usage: start_orca.py DEBUG-LOG [ORCA-ARGUMENTS...]
"""

import runpy
import sys

from orca import debug

debug_log = sys.argv.pop(1)
debug.debugLevel = debug.LEVEL_ALL
debug.eventDebugLevel = debug.LEVEL_OFF
debug.debugFile = open(debug_log, "w", buffering=1, encoding="utf-8")

main = runpy.run_path("/usr/bin/orca", run_name="orca_command")["main"]
main.__globals__["otherOrcas"] = lambda: []
sys.exit(main())
