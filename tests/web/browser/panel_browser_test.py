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

from accessibility import (ARROW_DOWN, ARROW_RIGHT, CONTROL, ENTER, SHIFT, axe_source,  # noqa: E402
                           serious_violations)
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
    expect(page.element_attribute('token', 'aria-invalid') is None, 'the right token is still marked wrong')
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
    page.mark_cells()
    started = time.monotonic()
    text = window_execute('3,2:3,2', 'HDMI', 7)
    expect(text and text != before, f'the window\'s grid reads {text!r}, the page had {before!r}')
    shown = wait_for(lambda: page.unit_text(3, 2) == text, timeout=1.0 * TIME_SCALE, interval=0.01)
    elapsed = time.monotonic() - started
    expect(shown and elapsed <= 1.0, f'unit 3,2 reads {page.unit_text(3, 2)!r} after {elapsed:.2f} s, want {text!r}')
    expect(page.cells_kept(), 'the grid was built again for one unit')
    expect('unit-3-2' in page.flashed_units(), f'flashed: {page.flashed_units()}')
    print(f'    the page showed the window\'s execute {elapsed * 1000:.0f} ms after the press')


def pushed_update_shows_within_a_second(page, token, backend):
    show = needs(backend, 'show_unit_text')
    page.mark_cells()
    started = time.monotonic()
    show(3, 2, 'HDMI 7')
    shown = wait_for(lambda: page.unit_text(3, 2) == 'HDMI 7', timeout=1.0 * TIME_SCALE, interval=0.01)
    elapsed = time.monotonic() - started
    expect(shown, f'unit 3,2 reads {page.unit_text(3, 2)!r} after {elapsed:.2f} s')
    print(f'    the grid showed the update after {elapsed * 1000:.0f} ms')
    # Only that cell is redrawn, and it flashes; the grid is not built again.
    expect(page.cells_kept(), 'the grid was built again for one unit')
    flashed = page.flashed_units()
    expect(flashed == ['unit-3-2'], f'flashed: {flashed}')
    if hasattr(backend, 'show_unit_matrix'):
        backend.show_unit_matrix(3, 2, 'not-switched')
        expect(wait_for(lambda: page.unit_matrix(3, 2) == 'not-switched', timeout=1.0 * TIME_SCALE, interval=0.01),
               f'unit 3,2 carries matrix {page.unit_matrix(3, 2)!r}')
        expect(page.cells_kept(), 'the grid was built again for one unit\'s matrix')
        expect(page.unit_text(3, 2) == 'HDMI 7', f'unit 3,2 reads {page.unit_text(3, 2)!r}')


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
    page.toggle_language()
    expect(wait_for(lambda: page.text('execute') != first), 'the captions did not change')
    expect({first, page.text('execute')} == {'执行', 'Run'}, f'captions {first!r}, {page.text("execute")!r}')
    page.toggle_language()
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
        if page.wall_cut():
            problems.append(f'{name}: the wall does not show whole')
        if pictures and name != 'desktop':
            for language in ('zh', 'en'):
                page.set_language(language)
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
        if page.wall_cut():
            problems.append(f'{name}: the 15 x 15 wall does not show whole')
        if pictures and name in ('tablet-landscape', 'phone'):
            page.browser.picture(os.path.join(pictures, f'panel-{name}-15x15.png'), whole_page=False)
    page.drag_select((15, 15), (14, 13))
    expect(page.text('selection') == '14,13:15,15', f'selection reads {page.text("selection")!r}')
    page.browser.emulate(1024, 768, True)
    expect(not problems, '; '.join(problems))


# --- tablets and phones: large walls, the keyboard, both languages, accessibility ---

def login_page_raises_no_alarm(page, token, backend):
    page.open()
    expect(wait_for(lambda: page.visible('login')), 'no login page')
    time.sleep(0.3)
    expect(not page.visible('link-state') and not page.text('link-state'),
           f'the login page says {page.text("link-state")!r} before anything failed')
    expect(not page.text('login-error'), f'the login page says {page.text("login-error")!r} before anything failed')
    source = axe_source()
    if source:
        found = serious_violations(page.browser, source)
        expect(not found, f'the login page: {found}')


def panel_comes_without_layout_shift(page, token, backend):
    # Logged in already: the page goes straight to the panel, which must not
    # jump about under the finger as the wall's state arrives.
    page.open()
    expect(page.wait_for_panel(), 'the panel did not come back for the session')
    time.sleep(0.5)
    shift = page.browser.script_async(
        'const done = arguments[arguments.length - 1]; let sum = 0;'
        'new PerformanceObserver(list => { for (const e of list.getEntries()) if (!e.hadRecentInput) sum += e.value; })'
        '  .observe({ type: "layout-shift", buffered: true });'
        'setTimeout(() => done(sum), 200);')
    expect(shift < 0.01, f'the page shifted by {shift:.3f} as it came')


def wall_size(page):
    return (len(page.browser.find_all('[data-testid^="column-"]')), len(page.browser.find_all('[data-testid^="row-"]')))


def headers_select_rows_columns_and_all(page, token, backend):
    columns, rows = wall_size(page)
    expect(columns > 1 and rows > 1, f'headers for {columns} columns and {rows} rows')
    grid_rows = page.browser.script(
        'return [...document.querySelectorAll("#wall > [role=row]")].map(r => r.querySelectorAll("[role=gridcell]").length);')
    expect(grid_rows == [0] + [columns] * rows, f'the grid\'s rows hold {grid_rows} units')
    for testid, want in ((f'column-{columns}', f'{columns},1:{columns},{rows}'), ('row-2', f'1,2:{columns},2'),
                         ('select-all', f'1,1:{columns},{rows}')):
        page.click(testid)
        expect(page.text('selection') == want, f'{testid}: the selection reads {page.text("selection")!r}, want {want}')
    selected = page.browser.script('return document.querySelectorAll("[role=gridcell][aria-selected=true]").length;')
    expect(selected == rows * columns, f'{selected} units say they are selected, want all {rows * columns}')


def keyboard_moves_extends_and_runs(page, token, backend):
    page.drag_select((1, 1), (1, 1))
    page.browser.script('document.querySelector(\'[data-testid="unit-1-1"]\').focus();')
    page.browser.keys(ARROW_RIGHT)
    expect(page.text('selection') == '2,1:2,1', f'→ selects {page.text("selection")!r}')
    page.browser.keys((SHIFT, ARROW_DOWN), (SHIFT, ARROW_RIGHT))
    expect(page.text('selection') == '2,1:3,2', f'shift extends to {page.text("selection")!r}')
    focused = page.browser.script('return document.activeElement.dataset.testid;')
    expect(focused == 'unit-3-2', f'the focus is on {focused}')
    tab_stops = page.browser.script('return document.querySelectorAll("#wall [tabindex=\'0\']").length;')
    expect(tab_stops == 1, f'the grid has {tab_stops} tab stops, want one')
    if hasattr(backend, 'forget_actions'):
        backend.forget_actions()
    page.choose('signal', 'RGB')
    page.choose('channel', '1')
    page.browser.script('document.querySelector(\'[data-testid="unit-3-2"]\').focus();')
    page.browser.keys(ENTER)
    wait_for_action(backend, 'execute 2,1:3,2 RGB 1 web')
    columns, rows = wall_size(page)
    page.browser.script('document.querySelector(\'[data-testid="unit-3-2"]\').focus();')
    page.browser.keys((CONTROL, 'a'))
    expect(page.text('selection') == f'1,1:{columns},{rows}', f'ctrl+A selects {page.text("selection")!r}')


def both_languages_everywhere(page, token, backend):
    add_journal = needs(backend, 'add_journal')
    add_journal('web', 'power off', 'refused: link closed')
    latest_entry = 'const li = document.querySelector("#journal li"); return li ? li.innerText : "";'
    expect(wait_for(lambda: any(w in page.browser.script(latest_entry) for w in ('电源关', 'power off')),
                    timeout=2.0 * TIME_SCALE), 'the journal\'s new entry did not come')
    for language, scene_words in (('zh', ['预案管理', '调入预案', '保存预案', '查看预案']),
                                  ('en', ['Scene', 'Recall', 'Save', 'Show'])):
        page.set_language(language)
        pressed = [page.element_attribute(f'language-{k}', 'aria-pressed') for k in ('zh', 'en')]
        expect(pressed == (['true', 'false'] if language == 'zh' else ['false', 'true']),
               f'{language}: the language buttons say aria-pressed={pressed}')
        words = page.browser.script('return ["scene-recall", "scene-save", "scene-show"].map(id =>'
                                    ' document.querySelector(`[data-testid="${id}"]`).textContent);')
        heading = page.browser.script('return document.getElementById("scenes-title").textContent;')
        expect([heading] + words == scene_words, f'{language}: the scene controls read {[heading] + words}')
        name = page.text('wall-name')
        expect(name and name in page.browser.script('return document.title;'),
               f'{language}: the wall\'s name {name!r} is not in the header and the title')
        latest = page.browser.script(latest_entry)
        if language == 'zh':
            expect('电源关' in latest and '未执行' in latest and '连接未打开' in latest and 'refused' not in latest,
                   f'the journal reads {latest!r}')
        else:
            expect('power off' in latest and 'refused: link closed' in latest, f'the journal reads {latest!r}')
    # A notice on the page follows the toggle.
    refuse = needs(backend, 'refuse_actions')
    page.drag_select((1, 1), (1, 1))
    refuse('link closed')
    try:
        page.set_language('zh')
        page.click('execute')
        expect(wait_for(lambda: '连接未打开' in page.text('notice')), f'notice: {page.text("notice")!r}')
        page.set_language('en')
        expect(wait_for(lambda: 'link is closed' in page.text('notice') and '执行' not in page.text('notice')),
               f'after the toggle the notice reads {page.text("notice")!r}')
    finally:
        refuse('')


def accessible_at_tablet_and_phone_in_both_languages(page, token, backend):
    source = axe_source()
    if not source:
        raise Skip('axe-core is not installed (npm ci in tests/web/browser)')
    problems = []
    for name, width, height in PICTURE_SIZES:
        page.browser.emulate(width, height, True)
        for language in ('zh', 'en'):
            page.set_language(language)
            time.sleep(0.2)
            found = serious_violations(page.browser, source)
            if found:
                problems.append(f'{name} {language}: {found}')
    page.browser.emulate(1024, 768, True)
    expect(not problems, '; '.join(problems))


def phone_bar_keeps_run_stop_and_result_in_reach(page, token, backend):
    page.browser.emulate(390, 844, True)
    try:
        page.browser.script('window.scrollTo(0, 0);')
        page.drag_select((1, 1), (1, 1))
        in_reach = page.browser.script(
            'return ["phone-execute", "phone-stop", "phone-result"].filter(id => {'
            '  const r = document.querySelector(`[data-testid="${id}"]`).getBoundingClientRect();'
            '  return !(r.height > 0 && r.top >= 0 && r.bottom <= window.innerHeight); });')
        expect(not in_reach, f'below the fold on a phone: {in_reach}')
        if hasattr(backend, 'forget_actions'):
            backend.forget_actions()
        page.click('phone-execute')
        wait_for_action(backend, 'execute 1,1:1,1 RGB 1 web')
        needs(backend, 'end_latest')('done')
        expect(wait_for(lambda: '完成' in page.text('phone-result') or 'done' in page.text('phone-result')),
               f'the bar\'s result reads {page.text("phone-result")!r}')
        show_progress = needs(backend, 'show_progress')
        show_progress(20000, 30000, 'execute 1,1:2,2 RGB 1')
        expect(wait_for(lambda: page.browser.script(
            'return !document.querySelector(\'[data-testid="phone-stop"]\').disabled;')), 'the bar\'s stop stays off')
        page.click('phone-stop')
        wait_for_action(backend, 'stop web')
    finally:
        if hasattr(backend, 'show_progress'):
            backend._command('idle')
        page.browser.emulate(1024, 768, True)


def large_wall_zooms_to_finger_size(page, token, backend):
    needs(backend, 'set_wall')  # the 15 x 15 wall of largest_wall_fits
    columns, rows = wall_size(page)
    expect((columns, rows) == (15, 15), f'a {columns} x {rows} wall, want the 15 x 15 one')
    problems = []
    for name, width, height, mobile in SIZES:
        page.browser.emulate(width, height, mobile)
        time.sleep(0.2)
        unreadable = page.unreadable_unit_text()
        if unreadable:
            problems.append(f'{name}: text too small or cut: {unreadable[:3]}')
    page.browser.emulate(390, 844, True)
    try:
        time.sleep(0.2)
        page.click('row-15')
        expect(page.text('selection') == '1,15:15,15', f'row 15 selects {page.text("selection")!r}')
        while page.browser.script('return !document.getElementById("zoom-in").disabled;'):
            page.click('zoom-in')
        sizes = page.browser.script(
            'const box = e => e.getBoundingClientRect();'
            'return { unit: [box(document.querySelector(\'[data-testid="unit-8-8"]\')).width,'
            '                box(document.querySelector(\'[data-testid="unit-8-8"]\')).height],'
            '         head: [box(document.querySelector(\'[data-testid="column-8"]\')).height,'
            '                box(document.querySelector(\'[data-testid="row-8"]\')).width],'
            '         pans: document.getElementById("wall-view").scrollWidth > document.getElementById("wall-view").clientWidth };')
        expect(min(sizes['unit']) >= 44 and min(sizes['head']) >= 44,
               f'zoomed in all the way, units are {sizes["unit"]} and headers {sizes["head"]} px')
        expect(sizes['pans'], 'the zoomed wall does not scroll')
        unreadable = page.unreadable_unit_text()
        expect(not unreadable, f'zoomed: text too small or cut: {unreadable[:3]}')
        expect(not page.overflowing(390), 'the zoomed wall widens the page')
        while page.browser.script('return !document.getElementById("zoom-out").disabled;'):
            page.click('zoom-out')
        # Two fingers spread apart on the wall zoom it, and leave the selection as it was.
        before = page.text('selection')
        center = page.browser.script(
            'const r = document.getElementById("wall").getBoundingClientRect();'
            'return [r.left + r.width / 2, r.top + r.height / 2];')
        page.browser.pinch(center, 40, 200)
        zoom = page.text('zoom-level')
        expect(zoom != '100%', f'a pinch left the zoom at {zoom}')
        expect(page.text('selection') == before, f'a pinch changed the selection to {page.text("selection")!r}')
    finally:
        page.browser.emulate(1024, 768, True)
    expect(not problems, '; '.join(problems))


def program_gone_greys_the_page(page, token, backend):
    gone = needs(backend, 'program_gone')
    page.open()
    expect(wait_for(lambda: page.visible('token') or page.visible('execute')), 'no page')
    if page.visible('token'):
        page.log_in(token)
    expect(page.wait_for_panel(), 'the panel did not show after the login')
    busy = hasattr(backend, 'show_progress')
    if busy:
        backend.show_progress(60000, 90000, 'execute 1,1:2,2 RGB 1')
        expect(wait_for(lambda: page.text('progress').count('execute') or '执行' in page.text('progress')),
               'no action under way to watch')
    gone()
    try:
        expect(wait_for(lambda: page.visible('offline'), timeout=5.0), 'nothing says the program is gone')
        state = page.browser.script(
            'return { grey: getComputedStyle(document.getElementById("panel")).filter,'
            '         inert: document.getElementById("panel").inert,'
            '         enabled: ["execute", "power-on", "power-off", "scene-recall", "stop", "phone-execute"]'
            '           .filter(id => { const b = document.querySelector(`[data-testid="${id}"]`);'
            '                           return !b.disabled && !b.closest("[inert]") && !b.closest(".phone-bar"); }) };')
        expect('grayscale' in state['grey'] and state['inert'], f'the panel is not greyed: {state}')
        expect(page.text('offline'), 'the banner is empty')
        if busy:
            # Nobody knows how far it got: the time left holds rather than counting on.
            before = page.browser.script('return document.getElementById("progress-time").textContent;')
            time.sleep(1.3)
            after = page.browser.script('return document.getElementById("progress-time").textContent;')
            expect(before == after, f'the time went on from {before!r} to {after!r} with the program gone')
    finally:
        needs(backend, 'restart')()
    # Back without the session (what the login then says is login_says_the_program_restarted's).
    expect(wait_for(lambda: page.visible('token'), timeout=15.0), 'the page did not return to the login')
    expect(not page.visible('offline'), 'the banner stayed at the login')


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


CHECKS = [login_page_raises_no_alarm, wrong_token_is_refused, log_in, panel_comes_without_layout_shift,
          drag_select_and_run, window_sends_the_same_frames, drag_with_a_mouse_too,
          result_shows_as_a_notice, recall_a_scene, recall_shows_in_the_cells, pushed_update_shows_within_a_second,
          window_execute_shows_within_a_second, power_off_asks_first, scene_save_asks_first,
          closed_link_is_said_plainly, link_opens_and_closes_from_the_page, reconnect_countdown_is_shown,
          language_toggles, headers_select_rows_columns_and_all, keyboard_moves_extends_and_runs,
          both_languages_everywhere, accessible_at_tablet_and_phone_in_both_languages,
          phone_bar_keeps_run_stop_and_result_in_reach,
          cross_origin_websocket_is_refused, overlong_message_is_refused, sizes_and_pictures, largest_wall_fits,
          large_wall_zooms_to_finger_size, logout_ends_the_session, login_says_the_program_restarted,
          program_gone_greys_the_page, tablet_pairs_by_its_code]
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
            page.set_language(language)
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
