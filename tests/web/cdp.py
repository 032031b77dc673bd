"""A small client of Chromium's DevTools protocol (stdlib only): one page's WebSocket, commands
answered by id, the browser's own input (Input.dispatchMouseEvent) and script evaluation.

  page = Page.attach(profile_dir)          # the browser was started with --remote-debugging-port=0
  page.call("Input.dispatchMouseEvent", type="mousePressed", x=10, y=20, button="left", clickCount=1)
  page.evaluate("document.title")
"""
import base64
import json
import os
import socket
import struct
import time
import urllib.request


class ProtocolError(RuntimeError):
    pass


class WebSocket:
    """The client side of RFC 6455 over a plain socket: text frames out (masked), frames in."""

    def __init__(self, host, port, path, timeout=30):
        self.sock = socket.create_connection((host, port), timeout=timeout)
        key = base64.b64encode(os.urandom(16)).decode()
        self.sock.sendall((f"GET {path} HTTP/1.1\r\nHost: {host}:{port}\r\nUpgrade: websocket\r\n"
                           f"Connection: Upgrade\r\nSec-WebSocket-Key: {key}\r\n"
                           "Sec-WebSocket-Version: 13\r\n\r\n").encode())
        head = b""
        while b"\r\n\r\n" not in head:
            chunk = self.sock.recv(4096)
            if not chunk:
                raise ProtocolError("the browser closed the DevTools connection at the handshake")
            head += chunk
        status = head.split(b"\r\n", 1)[0]
        if b" 101 " not in status + b" ":
            raise ProtocolError(f"DevTools handshake refused: {status.decode(errors='replace')}")
        self.buffer = head.split(b"\r\n\r\n", 1)[1]

    def send(self, text):
        data = text.encode()
        n = len(data)
        header = bytes([0x81])  # final text frame
        if n < 126:
            header += bytes([0x80 | n])
        elif n < 1 << 16:
            header += bytes([0x80 | 126]) + struct.pack(">H", n)
        else:
            header += bytes([0x80 | 127]) + struct.pack(">Q", n)
        mask = os.urandom(4)
        self.sock.sendall(header + mask + bytes(b ^ mask[i % 4] for i, b in enumerate(data)))

    def _read(self, n):
        while len(self.buffer) < n:
            chunk = self.sock.recv(65536)
            if not chunk:
                raise ProtocolError("the browser closed the DevTools connection")
            self.buffer += chunk
        out, self.buffer = self.buffer[:n], self.buffer[n:]
        return out

    def receive(self):
        """The next whole text message (fragments joined; pings answered)."""
        message = b""
        while True:
            b0, b1 = self._read(2)
            n = b1 & 0x7F
            if n == 126:
                n = struct.unpack(">H", self._read(2))[0]
            elif n == 127:
                n = struct.unpack(">Q", self._read(8))[0]
            mask = self._read(4) if b1 & 0x80 else None
            payload = self._read(n)
            if mask:
                payload = bytes(b ^ mask[i % 4] for i, b in enumerate(payload))
            opcode = b0 & 0x0F
            if opcode == 0x8:
                raise ProtocolError("the browser closed the DevTools connection")
            if opcode == 0x9:  # ping
                self.sock.sendall(bytes([0x8A, 0x80 | len(payload)]) + b"\0\0\0\0" + payload)
                continue
            if opcode in (0x0, 0x1, 0x2):
                message += payload
                if b0 & 0x80:
                    return message.decode()

    def close(self):
        try:
            self.sock.close()
        except OSError:
            pass


class Page:
    def __init__(self, ws):
        self.ws = ws
        self.next_id = 0

    @staticmethod
    def attach(profile, timeout=30):
        """The first page of the browser whose profile folder is given; Chromium writes its
        DevTools port into DevToolsActivePort there."""
        port_file = os.path.join(profile, "DevToolsActivePort")
        deadline = time.time() + timeout
        while True:
            try:
                with open(port_file) as f:
                    port = int(f.readline())
                with urllib.request.urlopen(f"http://127.0.0.1:{port}/json/list", timeout=5) as r:
                    pages = [t for t in json.load(r) if t.get("type") == "page"]
                if pages:
                    url = pages[0]["webSocketDebuggerUrl"]
                    path = url.split(f"127.0.0.1:{port}", 1)[1]
                    return Page(WebSocket("127.0.0.1", port, path))
            except (OSError, ValueError):
                pass
            if time.time() > deadline:
                raise ProtocolError(f"no DevTools page within {timeout} s ({port_file})")
            time.sleep(0.1)

    def call(self, method, **params):
        self.next_id += 1
        my_id = self.next_id
        self.ws.send(json.dumps({"id": my_id, "method": method, "params": params}))
        while True:
            reply = json.loads(self.ws.receive())
            if reply.get("id") != my_id:
                continue  # an event
            if "error" in reply:
                raise ProtocolError(f"{method}: {reply['error'].get('message')}")
            return reply.get("result", {})

    def evaluate(self, expression):
        """The expression's value (JSON-like), or None when it throws or the page is still
        loading (no context to run it in yet)."""
        try:
            result = self.call("Runtime.evaluate", expression=expression, returnByValue=True)
        except ProtocolError as e:
            if "context" in str(e):
                return None
            raise
        if "exceptionDetails" in result:
            return None
        return result.get("result", {}).get("value")

    def mouse(self, kind, x, y, held):
        """One event of the left button at (x, y) in the window's CSS pixels, as the browser's
        own mouse makes it: kind is "down", "move" or "up"; held says whether the button is
        down during a move."""
        kinds = {"down": "mousePressed", "move": "mouseMoved", "up": "mouseReleased"}
        params = {"type": kinds[kind], "x": x, "y": y, "button": "left" if kind != "move" or held
                  else "none", "buttons": 1 if (kind == "down" or (kind == "move" and held)) else 0}
        if kind != "move":
            params["clickCount"] = 1
        self.call("Input.dispatchMouseEvent", **params)

    def close(self):
        self.ws.close()
