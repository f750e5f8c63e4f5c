"""The table of bad scene scripts as the browser tests use it, printed as
JSON: each script's name, its bytes (base64) and the line after "NAME.lua:"
that it must end with. It reuses the script tests' table, so the page is held
to the command line's lines."""

import base64
import json
import sys

import script_cases


def main():
    json.dump([{"name": name, "bytes": base64.b64encode(text).decode(), "line": line}
               for name, text, line in script_cases.BAD_SCRIPTS], sys.stdout)


if __name__ == "__main__":
    main()
