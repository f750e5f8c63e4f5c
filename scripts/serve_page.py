"""Serves a folder on 127.0.0.1 only, for scripts/web: serve_page.py FOLDER PORT.

The address is printed once the server listens, so it is always one that
answers; a port that cannot be had is one line naming it."""

import errno
import functools
import http.server
import sys


def listen(folder, port):
    handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=folder)
    try:
        return http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
    except OSError as e:
        if e.errno == errno.EADDRINUSE:
            other = 8080 if port != 8080 else 8081
            sys.exit("port %d is in use on 127.0.0.1: stop what listens there, or give another port,"
                     " e.g. scripts/web %d" % (port, other))
        sys.exit("cannot listen on 127.0.0.1 port %d: %s" % (port, e.strerror))


def main():
    folder, port = sys.argv[1], int(sys.argv[2])
    server = listen(folder, port)
    print("pixelpipe's page: open http://127.0.0.1:%d/ in a browser (Ctrl-C stops the server)" % port,
          flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()


if __name__ == "__main__":
    main()
