#!/usr/bin/env python3
"""Probes the remote control of the real program the way a careless or hostile
client on the control network would, on loopback, in bounded time, and prints
the figures:

  - token guesses per second the program answers, four clients guessing;
  - the CPU time of the window's thread and the latency of `status` for an
    authorised controller while six other clients flood blank lines (without
    the token, then with it), beside the same without the flood;
  - the wall's pace under floods of commands: a controller keeps `frame`
    commands queued and asks `status` every 20 ms while seven authorised
    clients pipeline `status` as fast as they are answered; the gaps between
    its frames at the simulator and its `status` times,
    beside the same without the flood;
  - the program's memory after 2,000 clients in turn each connect, queue an
    `execute` of the whole wall and leave, and how many of those wait;
  - the coverage (features) each fuzz target reaches from its seed corpus and
    after a fixed number of inputs, when a fuzz build is given.

Every phase starts the program afresh: `quorvane --control 127.0.0.1:PORT`,
offscreen, with a network link to `quorvane-wallsim` standing in for a 15 x 15
wall. CPU is that of the program's main thread, in per cent of one core.

    python3 bench/remote_probe.py [--bin build/release/bin] [--fuzz-bin build/fuzz/bin]
                                  [--seconds 5] [--clients 2000] [--fuzz-runs 30000]
"""

import argparse
import atexit
import multiprocessing
import os
import re
import secrets
import shutil
import socket
import statistics
import subprocess
import sys
import tempfile
import time

TOKEN = secrets.token_hex(16)  # 32 characters
CLOCK_TICKS = os.sysconf("SC_CLK_TCK")


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class LineSocket:
    """A blocking client that reads reply lines."""

    def __init__(self, port, timeout=10.0):
        self.sock = socket.create_connection(("127.0.0.1", port), timeout=timeout)
        self.sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        self.buf = b""

    def send(self, data):
        self.sock.sendall(data)

    def line(self):
        """The next reply line, or None when the connection closed first."""
        while b"\n" not in self.buf:
            try:
                chunk = self.sock.recv(65536)
            except (ConnectionResetError, socket.timeout):
                return None
            if not chunk:
                return None
            self.buf += chunk
        line, self.buf = self.buf.split(b"\n", 1)
        return line.rstrip(b"\r")

    def close(self):
        self.sock.close()


class Program:
    """The wall simulator and the program linked to it over TCP, remote control on."""

    def __init__(self, bindir):
        atexit.register(self.stop)  # also when a phase fails half-way
        self.dir = tempfile.mkdtemp(prefix="qv-probe-")
        self.simlog = open(os.path.join(self.dir, "sim.log"), "w+")
        self.sim = subprocess.Popen(
            [os.path.join(bindir, "quorvane-wallsim"), "--tcp", "127.0.0.1:0", "--rows", "15", "--cols", "15"],
            stdout=self.simlog, stderr=subprocess.STDOUT)
        simport = None
        for _ in range(100):
            self.simlog.seek(0)
            text = self.simlog.read()
            m = re.search(r"^listen wall tcp 127\.0\.0\.1:(\d+)$", text, re.M)
            if m and re.search(r"^ready$", text, re.M):
                simport = int(m.group(1))
                break
            time.sleep(0.1)
        if simport is None:
            self.stop()
            raise RuntimeError("the wall simulator did not start")
        cfg = os.path.join(self.dir, "cfg.ini")
        with open(cfg, "w", encoding="utf-8") as f:
            f.write("[config]\r\nrow=15\r\ncol=15\r\nCOM连接=0\r\nNET连接=1\r\nIP=127.0.0.1\r\nCom=%d\r\n"
                    "[setting]\r\nmodel=EBONY\r\nauto open port=1\r\n[control]\r\ntoken=%s\r\n" % (simport, TOKEN))
        self.port = free_port()
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
        self.proc = subprocess.Popen(
            [os.path.join(bindir, "quorvane"), "--config", cfg, "--control", "127.0.0.1:%d" % self.port],
            env=env, stdout=subprocess.DEVNULL, stderr=open(os.path.join(self.dir, "stderr.log"), "w"))
        deadline = time.monotonic() + 20
        while time.monotonic() < deadline:
            try:
                c = self.controller()
                c.send(b"status\r\n")
                status = c.line() or b""
                c.close()
                if b"link=open" in status:
                    return
            except OSError:
                pass
            time.sleep(0.2)
        self.stop()
        raise RuntimeError("the program did not open its remote control and its link in time")

    def controller(self, tries=40):
        """An authorised client. Turned away (clients of its own address may hold
        the places it could take), it tries again 50 ms later, as a room
        controller would."""
        for _ in range(tries - 1):
            try:
                return self.authorised_client()
            except OSError as e:
                if "too many clients" not in str(e):
                    raise
                time.sleep(0.05)
        return self.authorised_client()

    def authorised_client(self):
        c = LineSocket(self.port)
        c.send(b"auth %s\r\n" % TOKEN.encode())
        reply = c.line()
        if reply != b"ok authorised":
            c.close()
            raise OSError("not authorised: %r" % reply)
        return c

    def main_thread_cpu(self):
        """CPU seconds the program's main (window) thread has used."""
        with open("/proc/%d/task/%d/stat" % (self.proc.pid, self.proc.pid)) as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / CLOCK_TICKS

    def rss_mib(self):
        with open("/proc/%d/status" % self.proc.pid) as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1]) / 1024
        return float("nan")

    def stop(self):
        for p in (getattr(self, "proc", None), getattr(self, "sim", None)):
            if p and p.poll() is None:
                p.terminate()
                try:
                    p.wait(5)
                except subprocess.TimeoutExpired:
                    p.kill()
                    p.wait()
        if getattr(self, "simlog", None):
            self.simlog.close()
        shutil.rmtree(self.dir, ignore_errors=True)


def guesser(port, k, stop_at, refused):
    n = 0
    while time.monotonic() < stop_at:
        try:
            c = LineSocket(port, timeout=max(0.1, stop_at - time.monotonic()))
        except OSError:
            continue
        try:
            while time.monotonic() < stop_at:
                n += 1
                c.send(b"auth guess-%d-%d\r\n" % (k, n))
                reply = c.line()
                if reply is None:
                    break
                if reply.startswith(b"error not authorised"):
                    with refused.get_lock():
                        refused.value += 1
        except OSError:
            pass
        finally:
            c.close()


def guesses(bindir, seconds):
    """Four processes guess the token as fast as the program answers."""
    prog = Program(bindir)
    refused = multiprocessing.Value("l", 0)
    stop_at = time.monotonic() + seconds
    procs = [multiprocessing.Process(target=guesser, args=(prog.port, k, stop_at, refused)) for k in range(4)]
    start = time.monotonic()
    for p in procs:
        p.start()
    for p in procs:
        p.join()
    elapsed = time.monotonic() - start
    # Loopback has only the one address here, so this measures how long the
    # guessing delays the room's controller on the same address.
    t0 = time.monotonic()
    try:
        prog.controller().close()
        login = "%.2f s" % (time.monotonic() - t0)
    except OSError as e:
        login = "failed (%s)" % e
    prog.stop()
    print("token guesses answered: %d in %.1f s = %.1f per second (4 clients); "
          "the right token from the same address then took %s" % (refused.value, elapsed, refused.value / elapsed, login))


def status_latency(prog, seconds):
    c = prog.controller()
    times = []
    stop_at = time.monotonic() + seconds
    cpu0, t0 = prog.main_thread_cpu(), time.monotonic()
    while time.monotonic() < stop_at:
        s = time.monotonic()
        c.send(b"status\r\n")
        if c.line() is None:
            break
        times.append((time.monotonic() - s) * 1000)
        time.sleep(0.02)
    cpu = (prog.main_thread_cpu() - cpu0) / (time.monotonic() - t0) * 100
    c.close()
    return times, cpu


def stop_all(procs, running):
    running.value = 0
    for p in procs:
        p.join(3)
        if p.is_alive():
            p.terminate()


def flooder(port, authorised, running, sent):
    blank = b"\n" * 65536
    while running.value:
        try:
            c = LineSocket(port, timeout=2)
            if authorised:
                c.send(b"auth %s\r\n" % TOKEN.encode())
            c.sock.settimeout(0.5)
            while running.value:
                c.sock.sendall(blank)
                with sent.get_lock():
                    sent.value += len(blank)
        except OSError:
            time.sleep(0.01)


def flood(bindir, seconds):
    """CPU and status latency with and without six blank-line flooders."""
    prog = Program(bindir)
    quiet, quiet_cpu = status_latency(prog, seconds)
    results = []
    for authorised in (False, True):
        running = multiprocessing.Value("b", 1)
        sent = multiprocessing.Value("q", 0)
        procs = [multiprocessing.Process(target=flooder, args=(prog.port, authorised, running, sent))
                 for _ in range(6)]
        for p in procs:
            p.start()
        try:
            time.sleep(0.5)
            sent0, t0 = sent.value, time.monotonic()
            times, cpu = status_latency(prog, seconds)
            rate = (sent.value - sent0) / (time.monotonic() - t0) / 1e6
        finally:
            stop_all(procs, running)
        results.append((authorised, times, cpu, rate))
    prog.stop()

    def fmt(times):
        if not times:
            return "no reply"
        times = sorted(times)
        return "median %.1f ms, 95th %.1f ms, max %.1f ms (%d)" % (
            statistics.median(times), times[int(len(times) * 0.95) - 1] if len(times) >= 20 else times[-1],
            times[-1], len(times))

    print("status without a flood: %s; window thread CPU %.0f %%" % (fmt(quiet), quiet_cpu))
    for authorised, times, cpu, rate in results:
        who = "authorised clients" if authorised else "clients without the token"
        print("status while 6 %s flood blank lines (they wrote %.0f MB/s into their sockets): %s; "
              "window thread CPU %.0f %%" % (who, rate, fmt(times), cpu))


def status_flooder(port, running, answered):
    """Pipelines `status` as fast as the program answers, reading every reply."""
    import threading
    burst = b"status\r\n" * 512
    while running.value:
        try:
            c = LineSocket(port, timeout=2)
            c.send(b"auth %s\r\n" % TOKEN.encode())
            stop = threading.Event()

            def reader():
                while not stop.is_set():
                    try:
                        chunk = c.sock.recv(65536)
                    except OSError:
                        break
                    if not chunk:
                        break
                    with answered.get_lock():
                        answered.value += chunk.count(b"\n")

            t = threading.Thread(target=reader, daemon=True)
            t.start()
            while running.value and t.is_alive():
                c.sock.sendall(burst)
            stop.set()
            c.close()
        except OSError:
            time.sleep(0.01)


def frame_times(prog, since):
    """When the simulator saw each wall frame, in its own ms, from `since` on."""
    prog.simlog.flush()
    prog.simlog.seek(0)
    times = []
    for line in prog.simlog.read().splitlines():
        m = re.match(r"^\s*(\d+\.\d+)\s+wall\s+D5 ", line)
        if m and "reply" not in line:
            t = float(m.group(1))
            if t >= since:
                times.append(t)
    return times


def sim_now(prog):
    """The simulator's clock: the time of its last line."""
    prog.simlog.flush()
    prog.simlog.seek(0)
    stamps = re.findall(r"^\s*(\d+\.\d+)\s", prog.simlog.read(), re.M)
    return float(stamps[-1]) if stamps else 0.0


def paced_controller(prog, seconds):
    """Keeps eight `frame` commands queued and asks `status` every 20 ms; gives the
    `status` times in ms and the simulator's clock when it began."""
    import select
    c = prog.controller()
    c.sock.setblocking(False)
    frame = b"frame 1,1:1,1 49 1\r\n"
    c.sock.sendall(frame * 8)
    begun = sim_now(prog)
    times = []
    asked_at = None
    next_status = time.monotonic()
    stop_at = time.monotonic() + seconds
    buf = b""
    while time.monotonic() < stop_at:
        now = time.monotonic()
        if asked_at is None and now >= next_status:
            c.sock.sendall(b"status\r\n")
            asked_at = now
        ready, _, _ = select.select([c.sock], [], [], 0.005)
        if not ready:
            continue
        chunk = c.sock.recv(65536)
        if not chunk:
            break
        buf += chunk
        while b"\n" in buf:
            line, buf = buf.split(b"\n", 1)
            if line.startswith(b"done ") or line.startswith(b"stopped "):
                c.sock.sendall(frame)
            elif line.startswith(b"status ") and asked_at is not None:
                times.append((time.monotonic() - asked_at) * 1000)
                asked_at = None
                next_status = time.monotonic() + 0.02
    c.sock.sendall(b"stop\r\n")
    c.close()
    return times, begun


def pace(bindir, seconds):
    """Frame gaps and status times of one controller, alone and beside seven status floods."""
    prog = Program(bindir)
    results = []
    for flooding in (False, True):
        running = multiprocessing.Value("b", 1)
        answered = multiprocessing.Value("q", 0)
        procs = [multiprocessing.Process(target=status_flooder, args=(prog.port, running, answered))
                 for _ in range(7 if flooding else 0)]
        for p in procs:
            p.start()
        try:
            time.sleep(1.0 if flooding else 0.2)
            a0, t0, cpu0 = answered.value, time.monotonic(), prog.main_thread_cpu()
            status, begun = paced_controller(prog, seconds)
            elapsed = time.monotonic() - t0
            cpu = (prog.main_thread_cpu() - cpu0) / elapsed * 100
            rate = (answered.value - a0) / elapsed
        finally:
            stop_all(procs, running)
        frames = frame_times(prog, begun)
        gaps = [b - a for a, b in zip(frames, frames[1:])]  # the simulator counts in ms
        results.append((flooding, gaps, status, cpu, rate))
        time.sleep(0.5)
    prog.stop()

    def fmt(values):
        if not values:
            return "none"
        values = sorted(values)
        return "median %.1f ms, 95th %.1f ms (%d)" % (
            statistics.median(values), values[max(0, int(len(values) * 0.95) - 1)], len(values))

    nominal = statistics.median(results[0][1]) if results[0][1] else float("nan")
    for flooding, gaps, status, cpu, rate in results:
        who = "7 clients pipelining status (%.0f replies/s to them)" % rate if flooding else "no flood"
        print("%s: frame gaps %s; status %s; window thread CPU %.0f %%" % (who, fmt(gaps), fmt(status), cpu))
    flooded_gaps, flooded_status = results[1][1], results[1][2]
    if flooded_gaps and flooded_status:
        gap_ok = statistics.median(flooded_gaps) <= nominal + 5
        status_ok = statistics.median(flooded_status) <= 50
        print("target: frame gap median within +5 ms of %.1f ms: %s; status median within 50 ms: %s"
              % (nominal, "ok" if gap_ok else "MISSED", "ok" if status_ok else "MISSED"))


def reconnecting(bindir, clients):
    """Clients in turn connect, queue an execute of the whole 15 x 15 wall and leave."""
    prog = Program(bindir)
    before = prog.rss_mib()
    queued_ok = 0
    refusals = {}
    t0 = time.monotonic()
    for k in range(clients):
        try:
            c = prog.controller()
            c.send(b"execute 1,1:15,15 VIDEO %d\r\n" % (k % 9 + 1))
            reply = c.line() or b"(closed)"
            c.close()
        except OSError as e:
            reply = str(e).encode()
        if reply.startswith(b"ok "):
            queued_ok += 1
        else:
            refusals[reply] = refusals.get(reply, 0) + 1
    elapsed = time.monotonic() - t0
    time.sleep(1)
    after = prog.rss_mib()
    c = prog.controller()
    c.send(b"status\r\n")
    status = (c.line() or b"").decode()
    c.send(b"stop\r\n")
    c.line()
    c.close()
    prog.stop()
    print("%d reconnecting clients in %.1f s: %d executes queued, refused %s; %s; memory %.0f -> %.0f MiB"
          % (clients, elapsed, queued_ok, {k.decode(): v for k, v in refusals.items()} or "none",
             status, before, after))


def fuzz(fuzzbin, runs):
    """Coverage from the seed corpus, and after a fixed number of inputs with a fixed
    seed: the same on a busy machine as on a quiet one."""
    here = os.path.dirname(os.path.abspath(__file__))
    targets = [("qv_fuzz_ini", "corpus-ini", 8192), ("qv_fuzz_framedecoder", "corpus-frames", 4096),
               ("qv_fuzz_controlparser", "corpus-control", 4096)]
    for name, corpus, max_len in targets:
        exe = os.path.join(fuzzbin, name)
        if not os.path.exists(exe):
            print("%s: not built" % name)
            continue
        work = tempfile.mkdtemp(prefix="qv-fuzz-")
        seeds = os.path.join(here, "..", "fuzz", corpus)
        for f in os.listdir(seeds):
            shutil.copy(os.path.join(seeds, f), work)
        t0 = time.monotonic()
        out = subprocess.run([exe, "-runs=%d" % runs, "-max_len=%d" % max_len, "-seed=1", "-print_final_stats=1",
                              work], capture_output=True, text=True).stderr
        elapsed = time.monotonic() - t0
        shutil.rmtree(work)
        inited = re.search(r"INITED cov: (\d+) ft: (\d+)", out)
        last = re.findall(r"#(\d+)\s+\w+\s+cov: (\d+) ft: (\d+)", out)
        if not inited or not last:
            print("%s: no coverage line\n%s" % (name, out[-2000:]))
            continue
        _, cov, ft = last[-1]
        print("%s: seeds %s features (%s edges); after %d inputs %s features (%s edges), %.0f inputs per second"
              % (name, inited.group(2), inited.group(1), runs, ft, cov, runs / elapsed))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--bin", default=os.path.join(here, "..", "build", "release", "bin"))
    ap.add_argument("--fuzz-bin", default=None, help="a -DQV_FUZZ=ON build's bin folder")
    ap.add_argument("--seconds", type=float, default=5, help="length of each timed phase")
    ap.add_argument("--clients", type=int, default=2000)
    ap.add_argument("--fuzz-runs", type=int, default=30000)
    ap.add_argument("--only", choices=["guesses", "flood", "pace", "memory", "fuzz"], action="append")
    args = ap.parse_args()
    only = set(args.only or ["guesses", "flood", "pace", "memory", "fuzz"])
    if "guesses" in only:
        guesses(args.bin, args.seconds)
    if "flood" in only:
        flood(args.bin, args.seconds)
    if "pace" in only:
        pace(args.bin, args.seconds)
    if "memory" in only:
        reconnecting(args.bin, args.clients)
    if "fuzz" in only and args.fuzz_bin:
        fuzz(args.fuzz_bin, args.fuzz_runs)
    return 0


if __name__ == "__main__":
    sys.exit(main())
