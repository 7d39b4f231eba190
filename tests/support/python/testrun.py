"""What every script that drives the real game shares, whatever it checks it with: a budget of
time below its CTest timeout, so that it always cleans up after itself; waiting for something to
happen within it; the processes it starts, each in a process group of its own so that cleaning
up ends exactly these and their children; and an X server, with openbox where a window manager
is wanted. Standard library only."""

import os
import select
import shutil
import signal
import subprocess
import time


class Failure(Exception):
    pass


START = time.monotonic()
# Each script sets its own budget, below its CTest timeout.
BUDGET = {'seconds': 130.0}


def elapsed():
    return time.monotonic() - START


def remaining():
    return BUDGET['seconds'] - elapsed()


def log(message):
    print(f'[{elapsed():6.1f}s] {message}', flush=True)


def wait_until(what, probe, timeout=10.0, interval=0.05, tolerate=()):
    """Polls probe until it returns something true and returns that; fails after timeout, or
    once the budget is spent. A probe that raises one of tolerate (a tree that changes under
    its feet, say) has not seen it yet; a Failure always ends the wait."""
    end = min(time.monotonic() + timeout, START + BUDGET['seconds'])
    while True:
        try:
            value = probe()
        except Failure:
            raise
        except tolerate:
            value = None
        if value:
            return value
        if time.monotonic() >= end:
            raise Failure(f'timed out waiting for {what}')
        time.sleep(interval)


def missing_tools(tools):
    return sorted({f'{tool} (Debian package {package})' for tool, package in tools.items()
                   if not shutil.which(tool)})


def on_signals_fail():
    """CTest ends a test that overruns with a signal: clean up then too."""
    def interrupted(number, _frame):
        raise Failure(f'interrupted by signal {number}')
    for number in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        signal.signal(number, interrupted)


class Processes:
    """Everything a script starts, each in its own process group, ended in reverse."""

    def __init__(self):
        self.started = []

    def start(self, args, **kwargs):
        process = subprocess.Popen(args, start_new_session=True, **kwargs)
        self.started.append(process)
        return process

    def stop(self, process, grace=3.0):
        if process.poll() is None:
            try:
                os.killpg(process.pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
            try:
                process.wait(grace)
            except subprocess.TimeoutExpired:
                pass
        try:
            os.killpg(process.pid, signal.SIGKILL)  # children left in the group
        except (ProcessLookupError, PermissionError):
            pass
        try:
            process.wait(grace)
        except subprocess.TimeoutExpired:
            pass

    def stop_all(self):
        for process in reversed(self.started):
            self.stop(process)
        self.started.clear()


def start_xvfb(processes, size=(1024, 768), env=None, stderr=subprocess.DEVNULL, display=None):
    """Starts Xvfb and returns its display name once it takes clients. Without a display name
    it picks a free one itself and reports it (-displayfd), so that runs side by side never
    collide."""
    screen = ['-screen', '0', f'{size[0]}x{size[1]}x24', '-nolisten', 'tcp', '-noreset']
    if display:
        server = processes.start(['Xvfb', display] + screen, env=env, stdout=subprocess.DEVNULL, stderr=stderr)
        probe_env = dict(env if env is not None else os.environ, DISPLAY=display)

        def answers():
            if server.poll() is not None:
                raise Failure(f'Xvfb ended at start (code {server.returncode})')
            return subprocess.run(['xprop', '-root'], env=probe_env, capture_output=True).returncode == 0
        wait_until(f'Xvfb on {display}', answers, timeout=20)
        return display
    read_end, write_end = os.pipe()
    server = processes.start(['Xvfb', '-displayfd', str(write_end)] + screen, pass_fds=(write_end,), env=env,
                             stdout=subprocess.DEVNULL, stderr=stderr)
    os.close(write_end)
    number = b''
    end = time.monotonic() + 15
    try:
        while not number.endswith(b'\n'):
            ready, _, _ = select.select([read_end], [], [], max(0.0, end - time.monotonic()))
            if not ready:
                raise Failure('Xvfb did not report its display number')
            piece = os.read(read_end, 16)
            if not piece:
                raise Failure(f'Xvfb ended at start (code {server.poll()})')
            number += piece
    finally:
        os.close(read_end)
    return ':' + number.decode().strip()


def start_openbox(processes, env, stdout=subprocess.DEVNULL):
    """openbox on the display env names, once it manages the screen."""
    openbox = processes.start(['openbox', '--sm-disable'], env=env, stdout=stdout, stderr=subprocess.STDOUT)

    def managing():
        if openbox.poll() is not None:
            raise Failure(f'openbox ended at start (code {openbox.returncode})')
        return '_NET_SUPPORTING_WM_CHECK(WINDOW)' in subprocess.run(
            ['xprop', '-root', '_NET_SUPPORTING_WM_CHECK'], env=env, capture_output=True, text=True).stdout
    wait_until('openbox to manage the screen', managing, timeout=20)
    return openbox
