#!/usr/bin/python3
"""Exit time of the real program: from the close request a window manager sends
(WM_DELETE_WINDOW on the main window) to the end of the process, over several runs,
each with fresh settings and folders. Needs a display (run under xvfb-run) and
python3-xlib.

    xvfb-run -a -s "-screen 0 1600x1200x24" bench/app/exit_time.py build-rel/bin/vantrel [runs] [--3d]

--3d opens the 3D view first (Alt+3, its button's mnemonic), so its window and the
live frames are torn down too.
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time

from Xlib import X, XK, display, protocol
from Xlib.ext import xtest


def windows_named(d, name):
    found = []
    stack = [d.screen().root]
    while stack:
        w = stack.pop()
        try:
            if w.get_wm_name() == name and w.get_attributes().map_state == X.IsViewable:
                found.append(w)
            stack.extend(w.query_tree().children)
        except Exception:  # windows come and go while we look
            pass
    return found


def wait_for_window(d, name, timeout=20.0):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        found = windows_named(d, name)
        if found:
            return found[0]
        time.sleep(0.05)
    raise SystemExit(f"no window named {name!r} appeared")


def send_close(d, window):
    protocols = d.intern_atom("WM_PROTOCOLS")
    delete = d.intern_atom("WM_DELETE_WINDOW")
    event = protocol.event.ClientMessage(window=window, client_type=protocols,
                                         data=(32, [delete, X.CurrentTime, 0, 0, 0]))
    window.send_event(event, event_mask=X.NoEventMask)
    d.flush()


def press_alt_3(d, window):
    # The 3D view's button has the mnemonic Alt+3.
    window.set_input_focus(X.RevertToParent, X.CurrentTime)
    d.sync()
    alt = d.keysym_to_keycode(XK.XK_Alt_L)
    three = d.keysym_to_keycode(XK.XK_3)
    for code, kind in ((alt, X.KeyPress), (three, X.KeyPress), (three, X.KeyRelease), (alt, X.KeyRelease)):
        xtest.fake_input(d, kind, code)
    d.sync()


def one_run(program, settle, open_3d):
    with tempfile.TemporaryDirectory() as home:
        env = dict(os.environ)
        for var, sub in (("HOME", ""), ("XDG_CONFIG_HOME", "config"), ("XDG_CACHE_HOME", "cache"),
                         ("XDG_DATA_HOME", "data")):
            env[var] = os.path.join(home, sub) if sub else home
        proc = subprocess.Popen([program], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        d = display.Display()
        try:
            window = wait_for_window(d, "Vantrel")
            time.sleep(settle)
            if open_3d:
                press_alt_3(d, window)
                time.sleep(settle)
            started = time.monotonic()
            send_close(d, window)
            proc.wait(timeout=30)
            return time.monotonic() - started
        finally:
            d.close()
            if proc.poll() is None:
                proc.kill()


def main():
    open_3d = "--3d" in sys.argv
    args = [a for a in sys.argv[1:] if a != "--3d"]
    program = args[0]
    runs = int(args[1]) if len(args) > 1 else 10
    times = [one_run(program, 1.5, open_3d) for _ in range(runs)]
    ms = sorted(round(t * 1000) for t in times)
    print(f"exit times (ms): {ms}")
    print(f"median: {statistics.median(ms):.0f} ms over {runs} runs")


if __name__ == "__main__":
    main()
