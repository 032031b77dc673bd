#!/usr/bin/env python3
"""Serves the web build on 127.0.0.1 only.

  serve.py --root DIR [--port N] [--results DIR] [--port-file FILE]

The page is served cross-origin isolated (its thread pool needs shared memory). With --results,
the page may POST what a test asks of it to /results/NAME (screenshots, logs, the verdict); NAME
is a plain file name, anything else is refused.
"""
import argparse
import http.server
import os
import re
import socketserver
import sys

NAME = re.compile(r"^[A-Za-z0-9_][A-Za-z0-9_.-]{0,80}$")
MAX_POST = 64 * 1024 * 1024


class Handler(http.server.SimpleHTTPRequestHandler):
    results = None
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map,
                          **{".wasm": "application/wasm", ".js": "text/javascript",
                             ".data": "application/octet-stream"})

    def end_headers(self):
        self.send_header("Cross-Origin-Opener-Policy", "same-origin")
        self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        self.send_header("Cache-Control", "no-store")
        super().end_headers()

    def do_POST(self):
        name = self.path[len("/results/"):] if self.path.startswith("/results/") else ""
        length = int(self.headers.get("Content-Length") or 0)
        if not self.results or not NAME.match(name) or not 0 <= length <= MAX_POST:
            self.send_error(403, "not a result this server takes")
            return
        body = self.rfile.read(length)
        tmp = os.path.join(self.results, "." + name + ".part")
        with open(tmp, "wb") as f:
            f.write(body)
        os.replace(tmp, os.path.join(self.results, name))
        self.send_response(204)
        self.end_headers()

    def log_message(self, fmt, *args):
        if os.environ.get("TOLQ_WEB_QUIET") != "1":
            super().log_message(fmt, *args)


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--root", required=True)
    ap.add_argument("--port", type=int, default=8080)
    ap.add_argument("--results")
    ap.add_argument("--port-file")
    a = ap.parse_args()
    if a.results:
        os.makedirs(a.results, exist_ok=True)
        Handler.results = os.path.abspath(a.results)
    root = os.path.abspath(a.root)

    def handler(*args, **kw):
        return Handler(*args, directory=root, **kw)

    with Server(("127.0.0.1", a.port), handler) as httpd:
        port = httpd.server_address[1]
        if a.port_file:
            with open(a.port_file + ".part", "w") as f:
                f.write(str(port))
            os.replace(a.port_file + ".part", a.port_file)
        print(f"tolq: serving {root} at http://127.0.0.1:{port}/", flush=True)
        try:
            httpd.serve_forever()
        except KeyboardInterrupt:
            pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
