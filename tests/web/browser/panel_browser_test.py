#!/usr/bin/env python3
"""The web panel in a real browser: Debian's chromium, headless, driven
over WebDriver on loopback.

  panel_browser_test.py --host PROGRAM [--pictures DIR]
      starts the test host (the panel over the fake actions) and runs every check;
  panel_browser_test.py --url URL --token TOKEN [--steer ADDRESS:PORT] [--pictures DIR]
      drives a panel that already runs; checks that need to see behind it are
      skipped, unless the test that runs the program steers it at --steer;
  panel_browser_test.py --url URL --token TOKEN --pictures DIR --pictures-only
      logs in and saves pictures of the page at tablet and phone size, in
      Chinese and English.

Exit status 0 when every check passed, 1 when one failed, 77 when there is
no chromium or chromedriver here."""

import argparse
import http.client
import os
import socket
import ssl
import sys
import time
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from backends import ProgramBackend, TestHost  # noqa: E402
from panelpage import PanelPage  # noqa: E402
from webdriver import Browser, WebDriverError, find_browser, wait_for  # noqa: E402

# A sanitizer build of the program answers several times slower; the time
# limits a person sees stay those of the release build.
TIME_SCALE = float(os.environ.get('QV_TIME_SCALE', '1'))

# What one check leaves for a later one.
seen = {}

SIZES = [('tablet-portrait', 768, 1024, True), ('tablet-landscape', 1024, 768, True),
         ('phone', 390, 844, True), ('desktop', 1440, 900, False)]
REQUIRED_IDS = ['signal', 'channel', 'execute', 'scene', 'scene-recall', 'scene-save', 'scene-show',
                'power-on', 'power-off', 'stop', 'link-state', 'progress', 'journal', 'language']


class Skip(Exception):
    pass


def expect(condition, message):
    if not condition:
        raise AssertionError(message)


def needs(backend, method):
    if backend is None or not hasattr(backend, method):
        raise Skip(f'the backend cannot {method.replace("_", " ")}')
    return getattr(backend, method)


def wait_for_action(backend, action, timeout=3.0):
    taken = needs(backend, 'actions_taken')
    found = wait_for(lambda: action in taken(), timeout)
    expect(found, f'expected "{action}", the backend saw {taken()}')


def connect(url):
    """A socket to the panel's host, through TLS without checking the certificate under https."""
    parts = urllib.parse.urlsplit(url)
    port = parts.port or (443 if parts.scheme == 'https' else 80)
    sock = socket.create_connection((parts.hostname, port), timeout=5)
    if parts.scheme == 'https':
        context = ssl.create_default_context()
        context.check_hostname = False
        context.verify_mode = ssl.CERT_NONE
        sock = context.wrap_socket(sock, server_hostname=parts.hostname)
    return sock


def handshake_status(url, origin, cookie):
    """The status the panel answers a WebSocket handshake with, as a browser on `origin` would send it."""
    parts = urllib.parse.urlsplit(url)
    lines = ['GET /ws HTTP/1.1', f'Host: {parts.netloc}', 'Upgrade: websocket', 'Connection: Upgrade',
             'Sec-WebSocket-Version: 13', 'Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==']
    if origin:
        lines.append(f'Origin: {origin}')
    if cookie:
        lines.append(f'Cookie: qv_session={cookie}')
    with connect(url) as sock:
        sock.sendall(('\r\n'.join(lines) + '\r\n\r\n').encode())
        answer = b''
        while b'\r\n' not in answer:
            more = sock.recv(4096)
            if not more:
                break
            answer += more
    status = answer.split(b'\r\n', 1)[0].split(b' ')
    return int(status[1]) if len(status) > 1 and status[1].isdigit() else 0


def session_status(url, cookie):
    parts = urllib.parse.urlsplit(url)
    make = http.client.HTTPSConnection if parts.scheme == 'https' else http.client.HTTPConnection
    extra = {'context': ssl._create_unverified_context()} if parts.scheme == 'https' else {}
    connection = make(parts.hostname, parts.port, timeout=5, **extra)
    try:
        connection.request('GET', '/api/session', headers={'Cookie': f'qv_session={cookie}'})
        return connection.getresponse().status
    finally:
        connection.close()


def own_origin(url):
    parts = urllib.parse.urlsplit(url)
    return f'{parts.scheme}://{parts.netloc}'


def session_cookie(page):
    return page.browser.command('GET', '/cookie/qv_session')['value']


# --- the checks, in the order they run: each starts where the last one left off ---

def wrong_token_is_refused(page, token, backend):
    page.open()
    expect(wait_for(lambda: page.visible('login')), 'no login page')
    page.log_in('not-' + token)
    expect(wait_for(lambda: page.text('login-error')), 'no message for a wrong token')
    expect(page.text('login-error') in ('令牌不正确。', 'Wrong token.'), page.text('login-error'))
    expect(not page.visible('execute'), 'the panel showed after a wrong token')
    # Kept, marked, to be corrected rather than typed again.
    expect(page.value('token') == 'not-' + token, f'the field holds {page.value("token")!r}')
    marked = page.browser.script('return document.getElementById("token").getAttribute("aria-invalid");')
    expect(marked == 'true', f'the wrong token is not marked: {marked!r}')


def log_in(page, token, backend):
    page.log_in(token)
    expect(page.wait_for_panel(), 'the panel did not show after the login')
    missing = [i for i in REQUIRED_IDS if not page.browser.find_all(f'[data-testid="{i}"]')]
    expect(not missing, f'no element for {missing}')
    expect(page.browser.find_all('[data-testid="confirm"]'), 'no confirmation button')
    expect(not page.visible('token'), 'the token field is still shown')


def drag_select_and_run(page, token, backend):
    page.drag_select((1, 1), (2, 2))
    expect(page.text('selection') == '1,1:2,2', f'selection reads {page.text("selection")!r}')
    selected = page.selected_units()
    expect(selected == ['unit-1-1', 'unit-1-2', 'unit-2-1', 'unit-2-2'], f'highlighted: {selected}')
    if hasattr(backend, 'forget_actions'):
        backend.forget_actions()
    if hasattr(backend, 'mark_frames'):
        backend.mark_frames()
    page.choose('signal', 'RGB')
    page.choose('channel', '1')
    page.click('execute')
    wait_for_action(backend, 'execute 1,1:2,2 RGB 1 web')
    if hasattr(backend, 'frames'):
        seen['page frames'] = backend.frames()


def window_sends_the_same_frames(page, token, backend):
    window_execute = needs(backend, 'window_execute')
    from_page = seen.get('page frames')
    expect(from_page, f'the page\'s execute sent nothing: {from_page}')
    backend.mark_frames()
    window_execute('1,1:2,2', 'RGB', 1)
    from_window = backend.frames()
    expect(from_window == from_page, f'the page sent {from_page}, the window {from_window}')
    print(f'    both sent {" | ".join(from_page)}')


def drag_with_a_mouse_too(page, token, backend):
    page.drag_select((3, 1), (2, 3), pointer='mouse')
    expect(page.text('selection') == '2,1:3,3', f'selection reads {page.text("selection")!r}')
    page.drag_select((1, 1), (1, 1), pointer='mouse')
    expect(page.text('selection') == '1,1:1,1', 'a tap selects one unit')


def result_shows_as_a_notice(page, token, backend):
    needs(backend, 'end_latest')('done')
    expect(wait_for(lambda: page.visible('notice') and ('完成' in page.text('notice') or 'done' in page.text('notice'))),
           f'notice: {page.text("notice")!r}')


def recall_a_scene(page, token, backend):
    if hasattr(backend, 'mark_frames'):
        backend.mark_frames()
    page.choose('scene', '3')
    page.click('scene-recall')
    wait_for_action(backend, 'scene recall 3 web')
    if hasattr(backend, 'frames'):
        frames = backend.frames()
        expect(frames == ['wall D5 11 FF A1 03 AA'], f'the wall got {frames}')


def recall_shows_in_the_cells(page, token, backend):
    needs(backend, 'frames')  # the program's own engine knows what it sent
    def attributes():
        return page.browser.script(
            'const c = document.querySelector(`[data-testid="unit-1-1"]`);'
            'return c ? [c.dataset.source, c.dataset.matrix, c.dataset.power, c.title] : null;') or [None] * 4
    shown = wait_for(lambda: attributes()[0] == 'scene 3', timeout=1.0 * TIME_SCALE, interval=0.01)
    source, matrix, power, title = attributes()
    expect(shown and matrix == 'unknown' and power in ('on', 'off', 'unknown') and title,
           f'unit 1-1 carries source {source!r}, matrix {matrix!r}, power {power!r}, title {title!r}')


def window_execute_shows_within_a_second(page, token, backend):
    window_execute = needs(backend, 'window_execute')
    before = page.unit_text(3, 2)
    started = time.monotonic()
    text = window_execute('3,2:3,2', 'HDMI', 7)
    expect(text and text != before, f'the window\'s grid reads {text!r}, the page had {before!r}')
    shown = wait_for(lambda: page.unit_text(3, 2) == text, timeout=1.0 * TIME_SCALE, interval=0.01)
    elapsed = time.monotonic() - started
    expect(shown and elapsed <= 1.0, f'unit 3,2 reads {page.unit_text(3, 2)!r} after {elapsed:.2f} s, want {text!r}')
    print(f'    the page showed the window\'s execute {elapsed * 1000:.0f} ms after the press')


def pushed_update_shows_within_a_second(page, token, backend):
    show = needs(backend, 'show_unit_text')
    started = time.monotonic()
    show(3, 2, 'HDMI 7')
    shown = wait_for(lambda: page.unit_text(3, 2) == 'HDMI 7', timeout=1.0 * TIME_SCALE, interval=0.01)
    elapsed = time.monotonic() - started
    expect(shown, f'unit 3,2 reads {page.unit_text(3, 2)!r} after {elapsed:.2f} s')
    print(f'    the grid showed the update after {elapsed * 1000:.0f} ms')


def power_off_asks_first(page, token, backend):
    taken = needs(backend, 'actions_taken')
    before = list(taken())
    page.click('power-on')
    expect(wait_for(lambda: page.visible('confirm')), 'power on did not ask')
    page.click('confirm-cancel')
    expect(wait_for(lambda: not page.visible('confirm')), 'the question stayed')
    page.click('power-off')
    expect(wait_for(lambda: page.visible('confirm')), 'power off did not ask')
    question = page.text('confirm-text')
    expect('“' in question and '”' in question, f'the question names no wall: {question!r}')
    time.sleep(0.2)
    expect(taken() == before, f'an action went before the answer: {taken()[len(before):]}')
    page.click('confirm')
    wait_for_action(backend, 'power off web')
    expect('power on web' not in taken()[len(before):], 'the cancelled power on went out')


def scene_save_asks_first(page, token, backend):
    taken = needs(backend, 'actions_taken')
    before = list(taken())
    page.choose('scene', '3')
    page.click('scene-save')
    expect(wait_for(lambda: page.visible('confirm')), 'saving scene 3 did not ask')
    question = page.text('confirm-text')
    expect(' 3' in question, f'the question names no scene 3: {question!r}')
    page.click('confirm-cancel')
    expect(wait_for(lambda: not page.visible('confirm')), 'the question stayed')
    time.sleep(0.2)
    expect(taken() == before, f'the declined save went out: {taken()[len(before):]}')
    page.click('scene-save')
    expect(wait_for(lambda: page.visible('confirm')), 'the second save did not ask')
    page.click('confirm')
    wait_for_action(backend, 'scene save 3 web')


def closed_link_is_said_plainly(page, token, backend):
    refuse = needs(backend, 'refuse_actions')
    refuse('link closed')
    try:
        page.click('execute')
        expect(wait_for(lambda: '连接未打开' in page.text('notice') or 'link is closed' in page.text('notice')),
               f'notice: {page.text("notice")!r}')
    finally:
        refuse('')


# --- the link from the page ------------------------------------------------------

def wall_actions_wait(page):
    return page.browser.script('return ["execute", "power-on", "power-off", "scene-recall", "scene-save", "scene-show"]'
                               '.filter(id => document.getElementById(id).getAttribute("aria-disabled") === "true");')


def link_opens_and_closes_from_the_page(page, token, backend, pictures=None):
    set_link = needs(backend, 'set_link')
    taken = needs(backend, 'actions_taken')
    set_link('closed')
    try:
        expect(wait_for(lambda: page.visible('link-reason')), 'no reason while the link is closed')
        waiting = wall_actions_wait(page)
        expect(len(waiting) == 6, f'the buttons that wait: {waiting}')
        if pictures:
            page.browser.picture(os.path.join(pictures, 'panel-link-closed.png'), whole_page=False)
        before = list(taken())
        page.click('power-off')
        time.sleep(0.2)
        expect(not page.visible('confirm'), 'power off asked although the link is closed')
        expect('连接未打开' in page.text('notice') or 'link is closed' in page.text('notice'),
               f'notice: {page.text("notice")!r}')
        expect(taken() == before, f'something went out: {taken()[len(before):]}')

        page.click('link-open')
        wait_for_action(backend, 'link open web', timeout=5.0 * TIME_SCALE)
        expect(wait_for(lambda: page.element_attribute('link-state', 'data-state') == 'open', 5.0),
               f'the badge reads {page.text("link-state")!r}')
        expect(wait_for(lambda: not wall_actions_wait(page)), f'still waiting: {wall_actions_wait(page)}')
        expect(not page.visible('link-reason'), 'the reason stayed')

        before = list(taken())
        page.click('link-close')
        expect(wait_for(lambda: page.visible('confirm')), 'closing the link did not ask')
        page.click('confirm-cancel')
        time.sleep(0.2)
        expect(taken() == before, f'the declined close went out: {taken()[len(before):]}')
        page.click('link-close')
        expect(wait_for(lambda: page.visible('confirm')), 'the second close did not ask')
        page.click('confirm')
        wait_for_action(backend, 'link close web')
        expect(wait_for(lambda: page.element_attribute('link-state', 'data-state') == 'closed'), 'the link stayed open')
    finally:
        set_link('open')
    expect(wait_for(lambda: not wall_actions_wait(page), 5.0), 'the buttons still wait after the link opened')


def reconnect_countdown_is_shown(page, token, backend):
    retry = needs(backend, 'retry')
    retry(9)
    try:
        expect(wait_for(lambda: '9' in page.text('link-detail')), f'the state reads {page.text("link-detail")!r}')
        expect(page.visible('link-reason'), 'no reason while reconnecting')
        expect(not page.browser.script('return document.getElementById("link-open").disabled;'),
               'the link cannot be opened while it reconnects')
    finally:
        backend.set_link('open')


def language_toggles(page, token, backend):
    first = page.text('execute')
    page.click('language')
    expect(wait_for(lambda: page.text('execute') != first), 'the captions did not change')
    expect({first, page.text('execute')} == {'执行', 'Run'}, f'captions {first!r}, {page.text("execute")!r}')
    page.click('language')
    expect(wait_for(lambda: page.text('execute') == first), 'the toggle did not come back')


def cross_origin_websocket_is_refused(page, token, backend):
    cookie = session_cookie(page)
    url = page.url
    expect(handshake_status(url, own_origin(url), cookie) == 101, 'the page\'s own handshake was refused')
    for origin in ('http://evil.example', own_origin(url).replace('127.0.0.1', 'localhost'), ''):
        status = handshake_status(url, origin, cookie)
        expect(status == 403, f'origin {origin!r}: {status}')


def overlong_message_is_refused(page, token, backend):
    page.browser.script('''
        const probe = window.qvProbe = { errors: [], code: 0 };
        const socket = new WebSocket(`${location.protocol === 'https:' ? 'wss:' : 'ws:'}//${location.host}/ws`);
        socket.onopen = () => { socket.send('x'.repeat(100)); };
        socket.onmessage = e => {
          const m = JSON.parse(e.data);
          if (m.type !== 'error') return;
          probe.errors.push(m.error);
          socket.send('x'.repeat(16 * 1024 + 1));
        };
        socket.onclose = e => { probe.code = e.code; };''')
    closed = wait_for(lambda: page.browser.script('return window.qvProbe.code;'), timeout=5.0)
    probe = page.browser.script('return window.qvProbe;')
    expect(probe['errors'] == ['not a JSON object'], f'a short bad message: {probe["errors"]}')
    expect(closed == 1009, f'the long message closed the socket with {closed}')
    expect(page.visible('execute') and page.visible('link-state'), 'the page itself went')


def sizes_and_pictures(page, token, backend, pictures):
    problems = []
    for name, width, height, mobile in SIZES:
        page.browser.emulate(width, height, mobile)
        time.sleep(0.3)
        small = page.small_touch_targets()
        if small:
            problems.append(f'{name}: controls under 44 px: {small}')
        if page.overflowing(width):
            problems.append(f'{name}: the page scrolls sideways')
        if pictures and name != 'desktop':
            for language in ('zh', 'en'):
                if (page.text('execute') == '执行') != (language == 'zh'):
                    page.click('language')
                    wait_for(lambda: (page.text('execute') == '执行') == (language == 'zh'))
                time.sleep(0.3)
                page.browser.picture(os.path.join(pictures, f'panel-{name}-{language}.png'))
    expect(not problems, '; '.join(problems))


def largest_wall_fits(page, token, backend, pictures):
    needs(backend, 'set_wall')(15, 15)
    expect(wait_for(lambda: page.browser.find_all('[data-testid="unit-15-15"]')), 'no 15 x 15 grid')
    problems = []
    for name, width, height, mobile in SIZES:
        page.browser.emulate(width, height, mobile)
        time.sleep(0.3)
        if page.overflowing(width):
            problems.append(f'{name}: the page scrolls sideways')
        if pictures and name in ('tablet-landscape', 'phone'):
            page.browser.picture(os.path.join(pictures, f'panel-{name}-15x15.png'), whole_page=False)
    page.drag_select((15, 15), (14, 13))
    expect(page.text('selection') == '14,13:15,15', f'selection reads {page.text("selection")!r}')
    page.browser.emulate(1024, 768, True)
    expect(not problems, '; '.join(problems))


def logout_ends_the_session(page, token, backend):
    cookie = session_cookie(page)
    page.click('logout')
    expect(wait_for(lambda: page.visible('token')), 'no login page after logging out')
    page.open()
    expect(wait_for(lambda: page.visible('token')), 'the session outlived the logout')
    # The old cookie, kept by someone: refused everywhere, the page back at its login.
    expect(session_status(page.url, cookie) == 401, 'a stale session was taken')
    expect(handshake_status(page.url, own_origin(page.url), cookie) == 401, 'a stale session opened a WebSocket')
    page.browser.command('POST', '/cookie', {'cookie': {'name': 'qv_session', 'value': cookie, 'path': '/',
                                                        'httpOnly': True}})
    page.open()
    expect(wait_for(lambda: page.visible('token')), 'a stale session showed the panel')
    expect(not page.visible('execute'), 'a stale session showed the panel')


# --- pairing, and why the page is back at its login -------------------------------------

def login_says_the_program_restarted(page, token, backend, pictures=None):
    restart = needs(backend, 'restart')
    page.open()
    expect(wait_for(lambda: page.visible('token')), 'no login page')
    page.log_in(token)
    expect(page.wait_for_panel(), 'the panel did not show after the login')
    restart()
    expect(wait_for(lambda: page.visible('login-reason'), 15.0), 'the page did not go back to its login')
    reason = page.text('login-reason')
    expect('重新启动' in reason or 'restarted' in reason, f'the login says {reason!r}')
    if pictures:
        page.browser.picture(os.path.join(pictures, 'panel-login-restarted.png'), whole_page=False)


def tablet_pairs_by_its_code(page, token, backend):
    pair = needs(backend, 'pair')
    address = pair()
    expect('#pair=' in address, f'the QR code holds {address!r}')
    page.browser.command('DELETE', '/cookie')
    page.browser.get(address)
    expect(page.wait_for_panel(10.0), 'the code did not log the tablet in')
    expect(not page.visible('token'), 'the token was asked for')
    expect('#pair' not in page.browser.script('return location.href;'), 'the code stayed in the address')
    cookie = page.browser.command('GET', '/cookie/qv_session')
    expect(cookie.get('expiry'), f'the cookie ends with the browser: {cookie}')
    # The same address again, the code spent: the device's session stands.
    page.open()
    expect(page.wait_for_panel(10.0), 'the paired tablet lost its session on a reload')
    page.browser.get(address)
    time.sleep(0.5)
    expect(page.visible('execute') and not page.visible('token'), 'the spent code logged the tablet out')
    # A restart keeps the device's session.
    backend.restart()
    time.sleep(1.0)
    page.open()
    expect(page.wait_for_panel(10.0), 'the paired tablet had to log in again after a restart')
    expect(wait_for(lambda: page.element_attribute('link-state', 'data-state') == 'open', 5.0), 'no live connection')
    # Revoked in the window: back at the login at once, told why.
    backend.revoke('Tablet 1')
    expect(wait_for(lambda: page.visible('login-reason'), 10.0), 'the revoked tablet stayed in')
    reason = page.text('login-reason')
    expect('撤销' in reason or 'revoked' in reason, f'the login says {reason!r}')
    page.open()
    expect(wait_for(lambda: page.visible('token')), 'the revoked cookie was taken')


CHECKS = [wrong_token_is_refused, log_in, drag_select_and_run, window_sends_the_same_frames, drag_with_a_mouse_too,
          result_shows_as_a_notice, recall_a_scene, recall_shows_in_the_cells, pushed_update_shows_within_a_second,
          window_execute_shows_within_a_second, power_off_asks_first, scene_save_asks_first,
          closed_link_is_said_plainly, link_opens_and_closes_from_the_page, reconnect_countdown_is_shown,
          language_toggles,
          cross_origin_websocket_is_refused, overlong_message_is_refused, sizes_and_pictures, largest_wall_fits,
          logout_ends_the_session, login_says_the_program_restarted, tablet_pairs_by_its_code]
WITH_PICTURES = (sizes_and_pictures, largest_wall_fits, link_opens_and_closes_from_the_page,
                 login_says_the_program_restarted)
PICTURE_SIZES = [('tablet', 768, 1024), ('phone', 390, 844)]


def pictures_only(page, token, pictures):
    """Pictures of the page at tablet and phone size, in Chinese and English."""
    page.open()
    expect(wait_for(lambda: page.visible('login') or page.visible('execute'), timeout=10.0), 'no page')
    if page.visible('token'):
        page.log_in(token)
    expect(page.wait_for_panel(), 'the panel did not show after the login')
    saved = []
    for name, width, height in PICTURE_SIZES:
        page.browser.emulate(width, height, True)
        for language in ('zh', 'en'):
            if (page.text('execute') == '执行') != (language == 'zh'):
                page.click('language')
                wait_for(lambda: (page.text('execute') == '执行') == (language == 'zh'))
            time.sleep(0.3)
            path = os.path.join(pictures, f'panel-{name}-{language}.png')
            page.browser.picture(path)
            saved.append(path)
    page.click('logout')
    return saved


def run(url, token, backend, pictures, only_pictures=False):
    found = find_browser()
    if not found:
        print('no chromium or chromedriver here: skipped')
        return 77
    if pictures:
        os.makedirs(pictures, exist_ok=True)
    browser = Browser(*found)
    failed = 0
    try:
        browser.emulate(1024, 768, True)
        page = PanelPage(browser, url)
        if only_pictures:
            try:
                for path in pictures_only(page, token, pictures):
                    print(path)
            except (AssertionError, WebDriverError) as why:
                print(f'FAILED  pictures: {why}')
                return 1
            return 0
        for check in CHECKS:
            try:
                if check in WITH_PICTURES:
                    check(page, token, backend, pictures)
                else:
                    check(page, token, backend)
                print(f'ok      {check.__name__}')
            except Skip as why:
                print(f'skipped {check.__name__}: {why}')
            except (AssertionError, WebDriverError, RuntimeError) as why:
                failed += 1
                print(f'FAILED  {check.__name__}: {why}')
    finally:
        browser.quit()
    if pictures:
        print(f'pictures of the page are in {pictures}')
    return 1 if failed else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('--host', help='the test host program (qv_web_testhost)')
    parser.add_argument('--url', help="a running panel's address")
    parser.add_argument('--token', help="that panel's token")
    parser.add_argument('--steer', help="where the test that runs the program takes its commands (ADDRESS:PORT)")
    parser.add_argument('--pictures', help='save pictures of the page here')
    parser.add_argument('--pictures-only', action='store_true', help='only log in and save the pictures')
    args = parser.parse_args()
    if bool(args.host) == bool(args.url):
        parser.error('give either --host or --url (with --token)')
    if args.pictures_only and not (args.url and args.pictures):
        parser.error('--pictures-only needs --url and --pictures')
    if args.url:
        backend = ProgramBackend(args.steer) if args.steer else None
        try:
            return run(args.url, args.token or '', backend, args.pictures, args.pictures_only)
        finally:
            if backend:
                backend.close()
    if not find_browser():
        print('no chromium or chromedriver here: skipped')
        return 77
    host = TestHost(args.host)
    try:
        return run(host.url, host.token, host, args.pictures)
    finally:
        host.close()


if __name__ == '__main__':
    sys.exit(main())
