"""What stands behind the panel in a browser test: the test host with the
fake actions (tests/helpers/web_testhost.cpp), or the running program
(tests/web/tst_browser_on_program.cpp). Each backend answers in the
same words: the actions the page asked for, as "execute 1,1:2,2 RGB 1 web";
a backend that cannot do something leaves the method out, and the checks
that need it are skipped."""

import os
import socket
import subprocess
import tempfile


class TestHost:
    """qv_web_testhost: the panel over the fake actions, steered through stdin."""

    def __init__(self, program, token='browser-test-token-0123456789', demo=True):
        self.scratch = tempfile.TemporaryDirectory(prefix='qv-web-')
        devices = os.path.join(self.scratch.name, 'webdevices.json')
        args = [program, '--token', token, '--devices', devices] + (['--demo'] if demo else [])
        self.process = subprocess.Popen(args, stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, bufsize=1)
        self.url = self.token = None
        for line in self.process.stdout:
            line = line.rstrip('\n')
            if line.startswith('url '):
                self.url = line[4:]
            elif line.startswith('token '):
                self.token = line[6:]
            elif line == 'ready':
                break
        if not self.url:
            self.close()
            raise RuntimeError('the test host did not start')

    def _command(self, line):
        self.process.stdin.write(line + '\n')
        self.process.stdin.flush()
        answer = []
        for out in self.process.stdout:
            out = out.rstrip('\n')
            if out == 'ok':
                return answer
            if out.startswith('error'):
                raise RuntimeError(f'test host: {line}: {out}')
            answer.append(out)
        raise RuntimeError('the test host went away')

    def actions_taken(self):
        return [line[5:] for line in self._command('calls') if line.startswith('call ')]

    def forget_actions(self):
        self._command('clear')

    def show_unit_text(self, column, row, text):
        """What another front end's execute does to the grid."""
        self._command(f'text {column} {row} {text}')

    def show_unit_matrix(self, column, row, state):
        """A unit's matrix state: none, switched, not-switched or unknown."""
        self._command(f'matrix {column} {row} {state}')

    def set_wall(self, rows, columns):
        self._command(f'wall {rows} {columns}')

    def refuse_actions(self, reason):
        self._command(f'refuse {reason}'.rstrip())

    def end_latest(self, outcome, message=''):
        self._command(f'endlast {outcome} {message}'.rstrip())

    def set_link(self, state):
        self._command(f'link {state}')

    def retry(self, seconds):
        """The link lost, its next attempt in this many seconds."""
        self._command(f'retry {seconds}')

    def pair(self):
        """A new pairing code: the address the window's QR code holds."""
        return next(line[5:] for line in self._command('pair') if line.startswith('pair '))

    def revoke(self, name):
        self._command(f'revoke {name}')

    def restart(self):
        """The panel again on the same port, as after the program's restart."""
        self._command('restart')

    def show_progress(self, ms_left, ms_total, action):
        self._command(f'progress {ms_left} {ms_total} {action}')

    def add_journal(self, origin, action, outcome):
        self._command(f'journal {origin}|{action}|{outcome}')

    def program_gone(self):
        """The panel stops listening and drops its pages, as when the program ends."""
        self._command('gone')

    def close(self):
        if self.process.poll() is None:
            try:
                self.process.stdin.write('quit\n')
                self.process.stdin.flush()
                self.process.wait(5)
            except (OSError, subprocess.TimeoutExpired):
                self.process.kill()
        self.scratch.cleanup()


class ProgramBackend:
    """The running program, steered by the test that runs it over a loopback
    connection: the journal's entries stand for the actions taken, the wall
    simulator's frames for what reached the wall, and the window's own
    buttons act as the operator would."""

    def __init__(self, address):
        host, port = address.rsplit(':', 1)
        self.sock = socket.create_connection((host, int(port)), timeout=30)
        self.file = self.sock.makefile('rw', encoding='utf-8', newline='\n')

    def _command(self, line):
        self.file.write(line + '\n')
        self.file.flush()
        answer = []
        for out in self.file:
            out = out.rstrip('\n')
            if out == 'ok':
                return answer
            if out.startswith('error'):
                raise RuntimeError(f'program: {line}: {out}')
            answer.append(out)
        raise RuntimeError('the program went away')

    def actions_taken(self):
        return [line[5:] for line in self._command('calls') if line.startswith('call ')]

    def forget_actions(self):
        self._command('clear')

    def mark_frames(self):
        """Frames from here on are the next frames() answer."""
        self._command('mark')

    def frames(self):
        """'PORT BYTES' of every frame the simulator saw since the mark, once they stop coming."""
        return [line[6:] for line in self._command('frames') if line.startswith('frame ')]

    def window_execute(self, selection, signal, channel):
        """The window's "执行" for this block, signal type and channel entry; the
        grid's text of the block's first unit once it has played."""
        lines = self._command(f'execute {selection} {signal} {channel}')
        return next((line[5:] for line in lines if line.startswith('text ')), None)

    def refuse_actions(self, reason):
        """'link closed' closes the window's link; no reason opens it again."""
        if reason not in ('', 'link closed'):
            raise RuntimeError(f'the program cannot refuse for {reason!r}')
        self._command('link closed' if reason else 'link open')

    def set_link(self, state):
        """The window's own open or close."""
        if state not in ('open', 'closed'):
            raise RuntimeError(f'the program cannot set its link to {state!r}')
        self._command('link closed' if state == 'closed' else 'link open')

    def end_latest(self, outcome, message=''):
        """The program's actions end by themselves: this checks how the page's latest one did."""
        self._command(f'endlast {outcome}')

    def close(self):
        try:
            self.sock.close()
        except OSError:
            pass
