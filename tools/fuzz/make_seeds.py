#!/usr/bin/env python3
"""Writes seed libraries for the template reader fuzzer into the given folder."""
import struct
import sys
from pathlib import Path


def text(value: bytes) -> bytes:
    return struct.pack('<H', len(value)) + value


def record(name: bytes, faces: dict) -> bytes:
    out = text(name)
    for slot in range(1, 16):
        if slot in faces:
            data = faces[slot]
            out += struct.pack('<hii', 1, len(data), 0) + data + text(b'Face%d.png' % slot)
        else:
            out += struct.pack('<h', 0) + text(b'')
    return out


folder = Path(sys.argv[1])
folder.mkdir(parents=True, exist_ok=True)
(folder / 'empty.tpl').write_bytes(struct.pack('<i', 0))
two = [record(b'Box', {1: b'\x89PNG....', 3: b'abc'}), record(b'Caf\xe9', {15: b''})]
(folder / 'two.tpl').write_bytes(struct.pack('<i', 2) + b''.join(two) + b'leftover')
(folder / 'one.tpl').write_bytes(struct.pack('<i', 1) + record(b'', {}))
