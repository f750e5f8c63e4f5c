"""The tables of scene scripts as the browser tests use them, printed as
JSON: each bad script's name, its bytes (base64) and the line after
"NAME.lua:" that it must end with; with the argument "warned", each script
with a structural mistake, its warning lines after "NAME.lua:" and the
bytes of the script without the mistake that draws the same; with
"start_state", the golden rows whose script draws as its built-in scene
without the earlier scenes, each with those built-in keys. It reuses the
script tests' tables, so the page is held to the command line's lines."""

import base64
import json
import os
import sys

import golden_cases
import script_cases

HERE = os.path.dirname(os.path.abspath(__file__))


def encoded(text):
    return base64.b64encode(text).decode()


def main():
    if sys.argv[1:] == ["start_state"]:
        rows = golden_cases.read_table(os.path.join(HERE, "..", "golden", "cases.tsv"))
        json.dump({case.name: script_cases.built_in_keys(case.name, *script_cases.scripted(case.keys)[:1], case.keys)
                   for case in rows if case.name in script_cases.COLOUR_LEFT_BEFORE}, sys.stdout)
        return
    if sys.argv[1:] == ["warned"]:
        json.dump([{"name": name, "bytes": encoded(text), "warnings": warnings, "same": encoded(same)}
                   for name, text, warnings, same in script_cases.WARNED_SCRIPTS], sys.stdout)
        return
    json.dump([{"name": name, "bytes": encoded(text), "line": line}
               for name, text, line in script_cases.BAD_SCRIPTS], sys.stdout)


if __name__ == "__main__":
    main()
