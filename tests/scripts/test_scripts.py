"""The helper scripts' own checks: scripts/web takes ports 1 ... 65535 only
and says when one is in use, printing the page's address only once the
server listens; a failed npm step names what to check."""

import os
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import unittest
import urllib.request

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
SERVER = os.path.join(ROOT, "scripts", "serve_page.py")


def run(command, **options):
    return subprocess.run(command, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                          timeout=60, text=True, **options)


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class WebPort(unittest.TestCase):
    def test_a_port_outside_1_to_65535_is_one_line_before_anything_is_built(self):
        # arguments, what the line quotes
        rows = [(["0"], "0"), (["65536"], "65536"), (["99999"], "99999"), (["abc"], "abc"), (["-1"], "-1"),
                (["8O80"], "8O80"), (["123456789012345678901"], "123456789012345678901"),
                (["80\n80"], "80?80")]
        for args, shown in rows:
            with self.subTest(args=args):
                result = run([os.path.join(ROOT, "scripts", "web")] + args)
                self.assertEqual(result.returncode, 2)
                self.assertEqual(result.stdout, "")
                self.assertEqual(result.stderr.splitlines(),
                                 ["port '%s' is not a port: give a number from 1 to 65535, e.g. scripts/web 8080"
                                  % shown])

    def test_more_than_one_argument_is_a_usage_error(self):
        result = run([os.path.join(ROOT, "scripts", "web"), "8000", "8001"])
        self.assertEqual(result.returncode, 2)
        self.assertEqual(len(result.stderr.splitlines()), 1, result.stderr)
        self.assertTrue(result.stderr.startswith("usage: scripts/web [PORT]"), result.stderr)


class PageServer(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="pixelpipe-serve-")
        self.addCleanup(shutil.rmtree, self.folder)
        with open(os.path.join(self.folder, "index.html"), "w") as f:
            f.write("<p>page</p>\n")

    def test_the_address_printed_answers_at_once_and_ctrl_c_ends_quietly(self):
        port = free_port()
        server = subprocess.Popen([sys.executable, SERVER, self.folder, str(port)], stdout=subprocess.PIPE,
                                  stderr=subprocess.PIPE, text=True)
        try:
            line = server.stdout.readline()
            url = "http://127.0.0.1:%d/" % port
            self.assertIn(url, line)
            with urllib.request.urlopen(url, timeout=10) as response:
                self.assertEqual(response.read(), b"<p>page</p>\n")
        finally:
            server.send_signal(signal.SIGINT)
            _, errors = server.communicate(timeout=10)
        self.assertEqual(server.returncode, 0)
        self.assertNotIn("Traceback", errors)

    def test_a_port_in_use_is_one_line_naming_it(self):
        with socket.socket() as taken:
            taken.bind(("127.0.0.1", 0))
            taken.listen()
            port = taken.getsockname()[1]
            result = run([sys.executable, SERVER, self.folder, str(port)])
        self.assertEqual(result.returncode, 1)
        self.assertEqual(result.stdout, "")
        self.assertEqual(result.stderr.splitlines(),
                         ["port %d is in use on 127.0.0.1: stop what listens there, or give another port,"
                          " e.g. scripts/web 8080" % port])


class NpmStep(unittest.TestCase):
    # The folder each step installs in, the call and the words of its line.
    STEPS = [
        ("tests/web", 'install_web_test_modules', "the browser tests' modules"),
        ("src/web", 'install_editor_packages "$1/src/web"', "the editor's packages"),
    ]

    def test_an_unreachable_registry_shows_npms_error_and_what_to_check(self):
        for folder, call, what in self.STEPS:
            with self.subTest(step=what), tempfile.TemporaryDirectory(prefix="pixelpipe-npm-") as root:
                os.makedirs(os.path.join(root, folder))
                for name in ("package.json", "package-lock.json"):
                    shutil.copy(os.path.join(ROOT, folder, name), os.path.join(root, folder))
                registry = "http://127.0.0.1:%d/" % free_port()   # nothing listens there
                env = dict(os.environ, npm_config_registry=registry, npm_config_cache=os.path.join(root, "cache"),
                           npm_config_fetch_retries="0", npm_config_offline="false")
                script = '. "$0/scripts/common.sh"; ROOT="$1"; ' + call
                result = run(["bash", "-euo", "pipefail", "-c", script, ROOT, root], env=env)
                self.assertEqual(result.returncode, 1)
                lines = result.stderr.splitlines()
                # npm's own report comes first, in whatever words its version uses;
                # the refused connection's system code is in it either way.
                self.assertTrue(any("ECONNREFUSED" in line for line in lines[:-1]), result.stderr)
                self.assertTrue(lines[-1].startswith("npm ci could not install " + what), lines[-1])
                self.assertIn("check that the npm registry %s is reachable" % registry, lines[-1])


if __name__ == "__main__":
    unittest.main()
