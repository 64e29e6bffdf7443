#!/usr/bin/env python3
"""One virtual keyboard on a wlroots compositor for a whole test run.

wtype makes a new keyboard, with a keymap of its own, for every call, and
the compositor then takes the keyboard focus away and gives it back in the
same batch as the keys: a program that marks its window active only after
a round trip (Qt does) sees the keys before it is active again. This
keyboard is made once, with a whole US keymap, so keys come alone.

Usage: vkeyboard.py FIFO ACK
Reads one key a line from FIFO ("alt+e", "Tab", "ctrl+a", "Return"); after
each line the compositor has had the key (a wl_display.sync round trip)
and a line is appended to ACK.
"""
import array
import os
import socket
import struct
import sys
import time

KEYMAP = b"""xkb_keymap {
    xkb_keycodes { include "evdev+aliases(qwerty)" };
    xkb_types { include "complete" };
    xkb_compat { include "complete" };
    xkb_symbols { include "pc+us+inet(evdev)" };
};
\0"""

# evdev codes
KEYS = {c: code for c, code in zip("qwertyuiop", range(16, 26))}
KEYS.update({c: code for c, code in zip("asdfghjkl", range(30, 39))})
KEYS.update({c: code for c, code in zip("zxcvbnm", range(44, 51))})
KEYS.update({str(d): code for d, code in zip("1234567890", range(2, 12))})
KEYS.update({"Escape": 1, "Tab": 15, "Return": 28, "space": 57, "BackSpace": 14,
             "Up": 103, "Down": 108, "Left": 105, "Right": 106, "F4": 62})
MODIFIERS = {"shift": (42, 1), "ctrl": (29, 4), "alt": (56, 8)}


class Wayland:
    def __init__(self):
        path = os.path.join(os.environ["XDG_RUNTIME_DIR"], os.environ.get("WAYLAND_DISPLAY", "wayland-0"))
        self.sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.sock.connect(path)
        self.next_id = 2
        self.buffer = b""

    def new_id(self):
        self.next_id += 1
        return self.next_id - 1

    def send(self, obj, opcode, payload=b"", fds=()):
        header = struct.pack("<II", obj, ((8 + len(payload)) << 16) | opcode)
        ancillary = [(socket.SOL_SOCKET, socket.SCM_RIGHTS, array.array("i", fds))] if fds else []
        self.sock.sendmsg([header + payload], ancillary)

    def events(self):
        while True:
            while len(self.buffer) >= 8:
                obj, word = struct.unpack_from("<II", self.buffer)
                size = word >> 16
                if len(self.buffer) < size:
                    break
                body = self.buffer[8:size]
                self.buffer = self.buffer[size:]
                yield obj, word & 0xFFFF, body
            data = self.sock.recv(65536)
            if not data:
                raise SystemExit("vkeyboard: the compositor closed the connection")
            self.buffer += data

    def roundtrip(self, on_event=None):
        callback = self.new_id()
        self.send(1, 0, struct.pack("<I", callback))  # wl_display.sync
        for obj, opcode, body in self.events():
            if obj == callback and opcode == 0:
                return
            if obj == 1 and opcode == 0:  # wl_display.error
                raise SystemExit("vkeyboard: protocol error %r" % (body,))
            if on_event:
                on_event(obj, opcode, body)


def string(text):
    data = text.encode() + b"\0"
    return struct.pack("<I", len(data)) + data + b"\0" * (-len(data) % 4)


def main():
    fifo, ack = sys.argv[1], sys.argv[2]
    wl = Wayland()
    registry = wl.new_id()
    wl.send(1, 1, struct.pack("<I", registry))  # wl_display.get_registry
    globals_ = {}

    def on_global(obj, opcode, body):
        if obj == registry and opcode == 0:
            name, length = struct.unpack_from("<II", body)
            interface = body[8:8 + length - 1].decode()
            version = struct.unpack_from("<I", body, 8 + length + (-length % 4))[0]
            globals_[interface] = (name, version)

    wl.roundtrip(on_global)
    for needed in ("wl_seat", "zwp_virtual_keyboard_manager_v1"):
        if needed not in globals_:
            raise SystemExit("vkeyboard: the compositor has no " + needed)

    def bind(interface, version):
        new = wl.new_id()
        wl.send(registry, 0, struct.pack("<I", globals_[interface][0]) + string(interface)
                + struct.pack("<II", version, new))
        return new

    seat = bind("wl_seat", 1)
    manager = bind("zwp_virtual_keyboard_manager_v1", 1)
    keyboard = wl.new_id()
    wl.send(manager, 0, struct.pack("<II", seat, keyboard))  # create_virtual_keyboard
    keymap = os.memfd_create("keymap")
    os.write(keymap, KEYMAP)
    wl.send(keyboard, 0, struct.pack("<II", 1, len(KEYMAP)), fds=[keymap])  # keymap, xkb_v1
    os.close(keymap)
    wl.roundtrip()
    start = time.monotonic()

    def now():
        return int((time.monotonic() - start) * 1000) & 0xFFFFFFFF

    def key(code, pressed):
        wl.send(keyboard, 1, struct.pack("<III", now(), code, 1 if pressed else 0))

    def modifiers(mask):
        wl.send(keyboard, 2, struct.pack("<IIII", mask, 0, 0, 0))

    with open(ack, "a", buffering=1) as acks:
        acks.write("ready\n")
        while True:
            with open(fifo) as commands:
                for line in commands:
                    line = line.strip()
                    if not line:
                        continue
                    *mods, name = line.split("+")
                    held = 0
                    try:
                        code = KEYS[name]
                        mod_keys = [MODIFIERS[m] for m in mods]
                    except KeyError:
                        acks.write("unknown key %s\n" % line)
                        continue
                    for mod_code, mask in mod_keys:
                        held |= mask
                        key(mod_code, True)
                        modifiers(held)
                    key(code, True)
                    key(code, False)
                    for mod_code, mask in reversed(mod_keys):
                        held &= ~mask
                        key(mod_code, False)
                        modifiers(held)
                    wl.roundtrip()
                    acks.write("sent %s\n" % line)


if __name__ == "__main__":
    main()
