"""The tables of scene scripts as the browser tests use them, printed as
JSON: each bad script's name, its bytes (base64) and the line after
"NAME.lua:" that it must end with; with the argument "warned", each script
with a structural mistake, its warning lines after "NAME.lua:" and the
bytes of the script without the mistake that draws the same. It reuses the
script tests' tables, so the page is held to the command line's lines."""

import base64
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "scene_scripts"))

import script_cases  # noqa: E402


def encoded(text):
    return base64.b64encode(text).decode()


def main():
    if sys.argv[1:] == ["warned"]:
        json.dump([{"name": name, "bytes": encoded(text), "warnings": warnings, "same": encoded(same)}
                   for name, text, warnings, same in script_cases.WARNED_SCRIPTS], sys.stdout)
        return
    json.dump([{"name": name, "bytes": encoded(text), "line": line}
               for name, text, line in script_cases.BAD_SCRIPTS], sys.stdout)


if __name__ == "__main__":
    main()
