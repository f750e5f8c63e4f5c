"""The console of a program under test: the lines it writes to a
pseudo-terminal, gathered as they come, with waits that end in a timeout."""

import os
import threading


class Console:
    """The lines a process writes to a pseudo-terminal, gathered by a
    thread so that the process never blocks on a full terminal."""

    def __init__(self, fd):
        self._fd = fd
        self._lines = []
        self._ended = False
        self._changed = threading.Condition()
        self.cursor = 0   # lines before it have been taken by next_line
        threading.Thread(target=self._gather, daemon=True).start()

    def _gather(self):
        pending = b""
        while True:
            try:
                chunk = os.read(self._fd, 4096)
            except OSError:   # the terminal reports EIO once the process is gone
                chunk = b""
            with self._changed:
                if not chunk:
                    if pending:
                        self._lines.append(pending.decode(errors="replace"))
                    self._ended = True
                    self._changed.notify_all()
                    os.close(self._fd)
                    return
                pending += chunk.replace(b"\r", b"")
                *complete, pending = pending.split(b"\n")
                self._lines.extend(line.decode(errors="replace") for line in complete)
                self._changed.notify_all()

    def lines(self):
        with self._changed:
            return list(self._lines)

    def next_line(self, timeout=10):
        """The next line not yet taken; None if none comes within timeout."""
        with self._changed:
            self._changed.wait_for(lambda: len(self._lines) > self.cursor or self._ended, timeout)
            if len(self._lines) <= self.cursor:
                return None
            self.cursor += 1
            return self._lines[self.cursor - 1]

    def wait_for(self, predicate, timeout=10):
        """Waits until predicate(all lines) holds; returns whether it did."""
        with self._changed:
            return self._changed.wait_for(lambda: predicate(self._lines), timeout)

    def wait_for_end(self, timeout=10):
        with self._changed:
            return self._changed.wait_for(lambda: self._ended, timeout)
