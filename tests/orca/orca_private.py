"""orca_private.py ARGS...: Orca 43 as /usr/bin/orca starts it, for a walk's private session.
Orca's launcher refuses to start while any process of the same user is named "orca" (pgrep -x),
whichever session it serves, and names itself so: walks side by side, each in a session of its
own, would stop one another. Here it runs under a name of its own and looks for no other."""
import importlib.machinery
import importlib.util
import sys

loader = importlib.machinery.SourceFileLoader("orca_launcher", "/usr/bin/orca")
launcher = importlib.util.module_from_spec(importlib.util.spec_from_loader(loader.name, loader))
loader.exec_module(launcher)
name = launcher.setProcessName
launcher.setProcessName = lambda _: name("orca-walk")
launcher.otherOrcas = lambda: []
sys.exit(launcher.main())
