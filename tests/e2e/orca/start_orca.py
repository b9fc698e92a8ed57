#!/usr/bin/python3
"""Starts Orca as its own command does, for a private desktop session.

Orca's debug log is written line by line, so that each utterance can be read
as soon as Orca says it (Orca's own --debug-file is written in blocks). And
Orca refuses to start while another Orca of the same user runs anywhere on
the machine, such as the user's own screen reader or a second run of the
test; this one has a display, a session bus and an accessibility bus of its
own, so that check is left out. And libatspi gives up on a question to an
application after 800 ms, then takes the application for hung until it
answers a ping, and Orca drops the event it was handling unspoken: on a busy
machine the sanitizer build of the game answers later than that, and a year's
news went unsaid. Orca's questions wait 60 s here, a deadline only a hung game
reaches. Everything else is Orca's command unchanged.

Usage: start_orca.py DEBUG-LOG [ORCA-ARGUMENTS...]
"""

import runpy
import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

from orca import debug  # noqa: E402

debug_log = sys.argv.pop(1)
debug.debugLevel = debug.LEVEL_ALL
debug.eventDebugLevel = debug.LEVEL_OFF
debug.debugFile = open(debug_log, "w", buffering=1, encoding="utf-8")

# Milliseconds for every question, and for those in an application's first moments.
Atspi.set_timeout(60000, 60000)

main = runpy.run_path("/usr/bin/orca", run_name="orca_command")["main"]
main.__globals__["otherOrcas"] = lambda: []
sys.exit(main())
