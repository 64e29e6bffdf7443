#!/usr/bin/env python3
"""Waits until the program and the window manager have caught up.

A check that a window stays where it is, or keeps the keyboard, needs a
moment after which nothing already on its way can still change it. Time
gives none on a busy machine; round trips do. Each round pings the
program's window (_NET_WM_PING: the program answers from its event loop,
so it has handled every event sent to it before) and then resizes a
window of our own, never mapped: the window manager holds the redirect
of the root's children, so the resize goes to it as a request, which it
passes on in order, after every request made before (with no window
manager the server resizes at once). Three rounds, since the program may
answer the window manager, and the window manager the program, in turn.

Usage: xsettle.py [WINDOW-ID]   (no window: the window manager alone)
Speaks the X protocol itself on $DISPLAY's local socket: the test session's
Xvfb takes no authorization. Exits 1 when the answers take over 20 s.
"""
import os
import re
import select
import socket
import struct
import sys
import time

ROUNDS = 3
LIMIT_S = 20

CLIENT_MESSAGE = 33
CONFIGURE_NOTIFY = 22
STRUCTURE_NOTIFY = 1 << 17
SUBSTRUCTURE_NOTIFY = 1 << 19


class X:
    def __init__(self, display):
        m = re.fullmatch(r":(\d+)(\.\d+)?", display)
        if not m:
            sys.exit(f"xsettle: cannot use DISPLAY={display!r}")
        self.sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.sock.connect(f"/tmp/.X11-unix/X{m.group(1)}")
        self.buffer = b""
        self.deadline = time.monotonic() + LIMIT_S
        self.sock.sendall(struct.pack("<BxHHHHxx", ord("l"), 11, 0, 0, 0))
        status, _, _, _, length = struct.unpack("<BBHHH", self.read(8))
        setup = self.read(length * 4)
        if status != 1:
            sys.exit("xsettle: the X server refused the connection: " + setup.decode(errors="replace").strip("\0 "))
        base, mask = struct.unpack_from("<II", setup, 4)
        vendor_length, = struct.unpack_from("<H", setup, 16)
        formats = setup[21]
        self.root, = struct.unpack_from("<I", setup, 32 + (vendor_length + 3) // 4 * 4 + 8 * formats)
        self.next_id = base | (mask & -mask)
        self.sequence = 0
        self.pending = []

    def read(self, count):
        while len(self.buffer) < count:
            left = self.deadline - time.monotonic()
            if left <= 0 or not select.select([self.sock], [], [], left)[0]:
                raise TimeoutError
            chunk = self.sock.recv(65536)
            if not chunk:
                sys.exit("xsettle: the X server closed the connection")
            self.buffer += chunk
        data, self.buffer = self.buffer[:count], self.buffer[count:]
        return data

    def request(self, opcode, data_byte, body):
        body += b"\0" * (-len(body) % 4)
        self.sock.sendall(struct.pack("<BBH", opcode, data_byte, 1 + len(body) // 4) + body)
        self.sequence += 1

    def packet(self):
        head = self.read(32)
        if head[0] == 0:
            sys.exit(f"xsettle: X error {head[1]} on request {struct.unpack_from('<H', head, 2)[0]}")
        if head[0] == 1:
            return head + self.read(struct.unpack_from("<I", head, 4)[0] * 4)
        return head

    def reply(self):
        while True:
            p = self.packet()
            if p[0] == 1 and struct.unpack_from("<H", p, 2)[0] == self.sequence & 0xFFFF:
                return p
            self.pending.append(p)

    def event(self, wanted):
        while True:
            p = self.pending.pop(0) if self.pending else self.packet()
            if p[0] & 0x7F != 1 and wanted(p):
                return

    def atom(self, name):
        raw = name.encode()
        self.request(16, 0, struct.pack("<HH", len(raw), 0) + raw)
        return struct.unpack_from("<I", self.reply(), 8)[0]

    def send_client_message(self, destination, mask, window, kind, *data):
        event = struct.pack("<BBHII5I", CLIENT_MESSAGE, 32, 0, window, kind, *(data + (0,) * (5 - len(data))))
        self.request(25, 0, struct.pack("<II", destination, mask) + event)


def main():
    target = int(sys.argv[1], 0) if len(sys.argv) > 1 else None
    x = X(os.environ.get("DISPLAY", ""))
    protocols, ping = x.atom("WM_PROTOCOLS"), x.atom("_NET_WM_PING")
    # The program answers a ping on the root window, to those who listen
    # there: Qt sends it to structure listeners, Wine (as the EWMH text has
    # it) to substructure ones.
    x.request(2, 0, struct.pack("<III", x.root, 1 << 11, STRUCTURE_NOTIFY | SUBSTRUCTURE_NOTIFY))
    probe = x.next_id
    # An input-only window, 1 x 1, that reports its size changes.
    x.request(1, 0, struct.pack("<IIhhHHHHIII", probe, x.root, 0, 0, 1, 1, 0, 2, 0, 1 << 11, STRUCTURE_NOTIFY))
    # Not the window manager's own pings.
    stamp = 0x6D000000 | (os.getpid() & 0xFFFF) << 8
    for round_ in range(ROUNDS):
        if target is not None:
            stamp += 1
            x.send_client_message(target, 0, target, protocols, ping, stamp, target)
            try:
                x.event(lambda p: p[0] & 0x7F == CLIENT_MESSAGE
                        and struct.unpack_from("<III", p, 8) == (protocols, ping, stamp))
            except TimeoutError:
                sys.exit(f"xsettle: the program did not answer a ping to {target:#x} within {LIMIT_S} s")
        # A new size each round, so that each makes a change to report.
        size = 2 + round_
        x.request(12, 0, struct.pack("<IHxxII", probe, 0x4 | 0x8, size, size))
        try:
            x.event(lambda p: p[0] & 0x7F == CONFIGURE_NOTIFY
                    and struct.unpack_from("<II", p, 4) == (probe, probe) and struct.unpack_from("<H", p, 20)[0] == size)
        except TimeoutError:
            sys.exit(f"xsettle: the window manager did not pass on a resize within {LIMIT_S} s")


if __name__ == "__main__":
    main()
