"""A small W3C WebDriver client for Debian's chromium and chromedriver,
on the Python standard library alone."""

import base64
import http.client
import json
import os
import shutil
import socket
import subprocess
import tempfile
import time

ELEMENT = 'element-6066-11e4-a52e-4f735466cecf'  # the W3C name of an element reference


class WebDriverError(RuntimeError):
    pass


def free_port():
    with socket.socket() as s:
        s.bind(('127.0.0.1', 0))
        return s.getsockname()[1]


def element_arg(element):
    return {ELEMENT: element}


def find_browser():
    """(chromedriver, chromium) paths, or None when either is missing."""
    driver = shutil.which('chromedriver') or '/usr/bin/chromedriver'
    browser = shutil.which('chromium') or '/usr/bin/chromium'
    if os.access(driver, os.X_OK) and os.access(browser, os.X_OK):
        return driver, browser
    return None


class Browser:
    """One headless chromium with a fresh profile, driven over WebDriver."""

    def __init__(self, driver, browser, timeout=30):
        self.port = free_port()
        self.profile = tempfile.mkdtemp(prefix='qv-chromium-')
        self.service = subprocess.Popen([driver, f'--port={self.port}'],
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.session = None
        deadline = time.monotonic() + timeout
        while True:
            try:
                if self._call('GET', '/status')['value'].get('ready'):
                    break
            except OSError:
                pass
            if time.monotonic() > deadline:
                self.quit()
                raise WebDriverError('chromedriver did not start')
            time.sleep(0.1)
        args = ['--headless=new', '--no-sandbox', '--disable-gpu', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', '--no-first-run', '--disable-dev-shm-usage',
                '--disable-extensions', '--force-device-scale-factor=1', '--window-size=1024,768',
                f'--user-data-dir={self.profile}']
        capabilities = {'capabilities': {'alwaysMatch': {
            'browserName': 'chrome',
            'goog:chromeOptions': {'binary': browser, 'args': args}}}}
        self.session = self._call('POST', '/session', capabilities)['value']['sessionId']

    def _call(self, method, path, body=None):
        connection = http.client.HTTPConnection('127.0.0.1', self.port, timeout=60)
        try:
            payload = None if body is None else json.dumps(body)
            headers = {'Content-Type': 'application/json'} if payload is not None else {}
            connection.request(method, path, payload, headers)
            answer = json.loads(connection.getresponse().read() or b'{}')
        finally:
            connection.close()
        value = answer.get('value')
        if isinstance(value, dict) and 'error' in value:
            raise WebDriverError(f"{value['error']}: {value.get('message', '')[:300]}")
        return answer

    def command(self, method, path, body=None):
        return self._call(method, f'/session/{self.session}{path}', body).get('value')

    def quit(self):
        try:
            if self.session:
                self._call('DELETE', f'/session/{self.session}')
        except (OSError, WebDriverError):
            pass
        self.service.terminate()
        try:
            self.service.wait(10)
        except subprocess.TimeoutExpired:
            self.service.kill()
        shutil.rmtree(self.profile, ignore_errors=True)

    # --- pages and elements ---------------------------------------------------

    def get(self, url):
        self.command('POST', '/url', {'url': url})

    def find(self, css):
        return self.command('POST', '/element', {'using': 'css selector', 'value': css})[ELEMENT]

    def find_all(self, css):
        return [e[ELEMENT] for e in self.command('POST', '/elements', {'using': 'css selector', 'value': css})]

    def click(self, element):
        self.command('POST', f'/element/{element}/click', {})

    def type(self, element, text):
        self.command('POST', f'/element/{element}/clear', {})
        self.command('POST', f'/element/{element}/value', {'text': text})

    def text(self, element):
        return self.command('GET', f'/element/{element}/text')

    def displayed(self, element):
        return self.command('GET', f'/element/{element}/displayed')

    def script(self, source, *args):
        """Runs source as a function body; elements go in as element_arg(id)."""
        return self.command('POST', '/execute/sync', {'script': source, 'args': list(args)})

    def script_async(self, source, *args):
        """Runs source as a function body whose last argument is the callback to call with the answer."""
        return self.command('POST', '/execute/async', {'script': source, 'args': list(args)})

    def keys(self, *strokes):
        """Key strokes to the focused element: each a key (W3C key value), or a tuple of keys held together."""
        actions = []
        for stroke in strokes:
            held = stroke if isinstance(stroke, tuple) else (stroke,)
            actions += [{'type': 'keyDown', 'value': k} for k in held]
            actions += [{'type': 'keyUp', 'value': k} for k in reversed(held)]
        self.command('POST', '/actions', {'actions': [{'type': 'key', 'id': 'keyboard', 'actions': actions}]})
        self.command('DELETE', '/actions')

    def pinch(self, center, spread_from, spread_to, steps=6):
        """Two fingers around center (x, y in the viewport), from spread_from px apart to spread_to."""
        x, y = center
        fingers = []
        for side in (-1, 1):
            moves = [{'type': 'pointerMove', 'duration': 0, 'x': int(x + side * spread_from / 2), 'y': int(y)},
                     {'type': 'pointerDown', 'button': 0}]
            for k in range(1, steps + 1):
                spread = spread_from + (spread_to - spread_from) * k / steps
                moves.append({'type': 'pointerMove', 'duration': 40, 'x': int(x + side * spread / 2), 'y': int(y)})
            moves.append({'type': 'pointerUp', 'button': 0})
            fingers.append({'type': 'pointer', 'id': f'finger{side}', 'parameters': {'pointerType': 'touch'},
                            'actions': moves})
        self.command('POST', '/actions', {'actions': fingers})
        self.command('DELETE', '/actions')

    def drag(self, start, end, pointer='touch', steps=4):
        """Presses on one element, moves over to another and lets go there."""
        moves = [{'type': 'pointerMove', 'duration': 0, 'origin': {ELEMENT: start}, 'x': 0, 'y': 0},
                 {'type': 'pointerDown', 'button': 0}]
        moves += [{'type': 'pointerMove', 'duration': 40, 'origin': {ELEMENT: end}, 'x': 0, 'y': 0}] * steps
        moves += [{'type': 'pointerUp', 'button': 0}]
        self.command('POST', '/actions', {'actions': [
            {'type': 'pointer', 'id': 'finger', 'parameters': {'pointerType': pointer}, 'actions': moves}]})
        self.command('DELETE', '/actions')

    # --- Chrome's own protocol: device size, pictures -----------------------------

    def cdp(self, name, params=None):
        return self.command('POST', '/goog/cdp/execute', {'cmd': name, 'params': params or {}})

    def emulate(self, width, height, mobile):
        self.cdp('Emulation.setDeviceMetricsOverride',
                 {'width': width, 'height': height, 'deviceScaleFactor': 1, 'mobile': mobile})
        self.cdp('Emulation.setTouchEmulationEnabled', {'enabled': mobile, 'maxTouchPoints': 5})

    def picture(self, path, whole_page=True):
        """Saves a PNG of the viewport, or of the whole page at its width."""
        params = {'format': 'png'}
        if whole_page:
            size = self.cdp('Page.getLayoutMetrics')['cssContentSize']
            params.update(captureBeyondViewport=True,
                          clip={'x': 0, 'y': 0, 'width': size['width'], 'height': size['height'], 'scale': 1})
        data = self.cdp('Page.captureScreenshot', params)['data']
        with open(path, 'wb') as f:
            f.write(base64.b64decode(data))


def wait_for(condition, timeout=3.0, interval=0.02):
    """Polls until condition() is truthy; returns its value, or None at the timeout."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            return None
        time.sleep(interval)
