#!/usr/bin/env python3
"""tools/web/serve.py as a browser and a stranger on the machine meet it."""

import http.client
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import time
import unittest

SERVE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../../tools/web/serve.py")


class Served:
    def __init__(self, results):
        self.root = tempfile.TemporaryDirectory(prefix="tolq_serve_root_")
        with open(os.path.join(self.root.name, "index.html"), "w") as f:
            f.write("<!doctype html>")
        with open(os.path.join(self.root.name, "tolq.wasm"), "wb") as f:
            f.write(b"\0asm")
        self.port_file = os.path.join(self.root.name, ".port")
        args = [sys.executable, SERVE, "--root", self.root.name, "--port", "0",
                "--port-file", self.port_file]
        if results:
            args += ["--results", results]
        self.proc = subprocess.Popen(args, env=dict(os.environ, TOLQ_WEB_QUIET="1"),
                                     stdout=subprocess.DEVNULL)
        deadline = time.time() + 20
        while not os.path.exists(self.port_file):
            if time.time() > deadline or self.proc.poll() is not None:
                raise RuntimeError("serve.py did not start")
            time.sleep(0.05)
        with open(self.port_file) as f:
            self.port = int(f.read())

    def request(self, method, path, body=None):
        c = http.client.HTTPConnection("127.0.0.1", self.port, timeout=10)
        c.request(method, path, body=body)
        r = c.getresponse()
        r.read()
        c.close()
        return r

    def close(self):
        self.proc.terminate()
        self.proc.wait(10)
        self.root.cleanup()


class ServeTest(unittest.TestCase):
    def setUp(self):
        self.results = tempfile.mkdtemp(prefix="tolq_serve_results_")
        self.addCleanup(shutil.rmtree, self.results)
        self.server = Served(self.results)
        self.addCleanup(self.server.close)

    def test_listens_on_the_loopback_address_only(self):
        # Bound to 0.0.0.0 it would answer on every address, 127.0.0.2 among them.
        with socket.create_connection(("127.0.0.1", self.server.port), timeout=5):
            pass
        with self.assertRaises(ConnectionRefusedError):
            socket.create_connection(("127.0.0.2", self.server.port), timeout=5).close()

    def test_the_page_is_cross_origin_isolated(self):
        for path, kind in (("/index.html", "text/html"), ("/tolq.wasm", "application/wasm")):
            r = self.server.request("GET", path)
            self.assertEqual(r.status, 200, path)
            self.assertEqual(r.getheader("Cross-Origin-Opener-Policy"), "same-origin", path)
            self.assertEqual(r.getheader("Cross-Origin-Embedder-Policy"), "require-corp", path)
            self.assertTrue(r.getheader("Content-Type").startswith(kind), path)

    def test_results_are_taken_under_plain_names_only(self):
        r = self.server.request("POST", "/results/first_run.png", b"picture")
        self.assertEqual(r.status, 204)
        with open(os.path.join(self.results, "first_run.png"), "rb") as f:
            self.assertEqual(f.read(), b"picture")
        for name in ("../escaped.txt", "..%2Fescaped.txt", "sub/x.txt", ".hidden", ""):
            r = self.server.request("POST", "/results/" + name, b"x")
            self.assertEqual(r.status, 403, name)
        self.assertEqual(sorted(os.listdir(self.results)), ["first_run.png"])
        self.assertFalse(os.path.exists(os.path.join(os.path.dirname(self.results),
                                                     "escaped.txt")))

    def test_a_server_not_asked_for_results_takes_none(self):
        plain = Served(None)
        self.addCleanup(plain.close)
        self.assertEqual(plain.request("POST", "/results/log.txt", b"x").status, 403)
        self.assertFalse(os.path.exists(os.path.join(plain.root.name, "log.txt")))


if __name__ == "__main__":
    unittest.main()
