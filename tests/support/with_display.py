"""Runs a command on the X display: the one $DISPLAY names, or else a
private Xvfb for as long as the command runs. Exits with its status."""

import subprocess
import sys

import xdisplay

if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit("usage: with_display.py COMMAND [ARGUMENT...]")
    with xdisplay.display():
        status = subprocess.call(sys.argv[1:])
    sys.exit(status)
