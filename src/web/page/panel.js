// The operator panel: the wall as the window's grid shows it, sources,
// scenes, power and the journal, kept live over one WebSocket.
'use strict';

const TEXT = {
  zh: {
    token: '令牌', login: '登录', logout: '退出登录',
    wrongToken: '令牌不正确。', throttled: '错误次数过多，请一分钟后再试。',
    full: '会话已满（最多 16 个），请先在别处退出。', loginFailed: '登录失败：',
    selection: '选中：', none: '无', signal: '信号类型', channel: '矩阵输入通道', linkage: '矩阵联动',
    on: '开', off: '关', execute: '执行', powerOn: '电源开', powerOff: '电源关', scenes: '预案管理',
    recall: '调入预案', save: '保存预案', show: '查看预案', stop: '停止', journal: '操作记录',
    ok: '确定', cancel: '取消',
    askPowerOn: (wall) => (wall ? `打开整面墙“${wall}”的电源？` : '打开整面墙的电源？'),
    askPowerOff: (wall) => (wall ? `关闭整面墙“${wall}”的电源？` : '关闭整面墙的电源？'),
    askSave: (n, name) => `保存将覆盖预案 ${n}${name ? `“${name}”` : ''}，继续吗？`,
    idle: '空闲', waiting: (n) => `另有 ${n} 个等待`,
    time: (used, left) => `已用 ${used} 秒，约剩 ${left} 秒`,
    link: { open: '连接已打开', closed: '连接已关闭', connecting: '正在连接', lost: '连接中断',
            reconnecting: '正在重新连接', offline: '面板离线' },
    sent: '已发送：', done: '完成', stopped: '已停止', error: '出错', refused: '未执行',
    linkClosed: '连接未打开，没有发送任何命令。',
    unitOff: '关', unitStill: '静止',
  },
  en: {
    token: 'Token', login: 'Log in', logout: 'Log out',
    wrongToken: 'Wrong token.', throttled: 'Too many wrong tokens; try again in a minute.',
    full: 'Too many sessions (at most 16); log out elsewhere first.', loginFailed: 'Login failed: ',
    selection: 'Selected:', none: 'none', signal: 'Signal Type', channel: 'Matrix input', linkage: 'Matrix linkage',
    on: 'on', off: 'off', execute: 'Run', powerOn: 'Power On', powerOff: 'Power Off', scenes: 'Scene',
    recall: 'Recall', save: 'Save', show: 'Show', stop: 'Stop', journal: 'Action journal',
    ok: 'OK', cancel: 'Cancel',
    askPowerOn: (wall) => (wall ? `Switch the whole wall “${wall}” on?` : 'Switch the whole wall on?'),
    askPowerOff: (wall) => (wall ? `Switch the whole wall “${wall}” off?` : 'Switch the whole wall off?'),
    askSave: (n, name) => `Saving overwrites scene ${n}${name ? ` “${name}”` : ''}. Go on?`,
    idle: 'Idle', waiting: (n) => `${n} waiting`,
    time: (used, left) => `${used} s elapsed, about ${left} s left`,
    link: { open: 'Link open', closed: 'Link closed', connecting: 'Connecting', lost: 'Link lost',
            reconnecting: 'Reconnecting', offline: 'Panel offline' },
    sent: 'Sent: ', done: 'done', stopped: 'stopped', error: 'error', refused: 'refused',
    linkClosed: 'The link is closed: nothing was sent.',
    unitOff: 'off', unitStill: 'still',
  },
};

// --- the pairing's and the link's texts ---------------------------------------

Object.assign(TEXT.zh, {
  linkOpen: '打开连接', linkClose: '关闭连接',
  askLinkClose: '关闭连接？正在执行和等待的操作将停止。',
  linkWhy: { closed: '连接未打开：按钮暂不可用，请先打开连接。', connecting: '正在连接：连接打开后按钮可用。',
             lost: '连接中断：请重新打开连接。', reconnecting: '连接中断：正在重新连接，连接恢复后按钮可用。',
             offline: '面板离线：按钮暂不可用。' },
  openHint: '请先打开连接。', openInWindow: '请先在主窗口打开连接。',
  retryIn: (n) => `（${n} 秒后重试）`,
  pairFailed: '配对码无效或已过期：请在主窗口点“新配对码”后再扫一次。',
  backEnded: '会话已结束（长时间未使用，或已在别处退出），请重新登录。',
  backRevoked: '此设备已在主窗口被撤销：请重新配对，或输入令牌。',
  backRestarted: '程序已重新启动，登录已失效，请重新登录。',
});
Object.assign(TEXT.en, {
  linkOpen: 'Open link', linkClose: 'Close link',
  askLinkClose: 'Close the link? What runs and what waits will stop.',
  linkWhy: { closed: 'The link is closed: the buttons wait until it is open.',
             connecting: 'Connecting: the buttons work once the link is open.',
             lost: 'The link was lost: open it again.',
             reconnecting: 'The link was lost and is being reopened: the buttons work once it is back.',
             offline: 'The panel is offline: the buttons wait.' },
  openHint: 'Open the link first.', openInWindow: 'Open the link in the main window first.',
  retryIn: (n) => ` (next try in ${n} s)`,
  pairFailed: 'The pairing code is wrong or has expired: click "New code" in the main window and scan again.',
  backEnded: 'The session ended (unused for a long time, or logged out elsewhere); log in again.',
  backRevoked: 'This device was revoked in the main window: pair it again, or enter the token.',
  backRestarted: 'The program was restarted and the login with it; log in again.',
});

// The wall's view, the phone's bar, the page's own state: kept apart from the
// table above so that each can grow on its own.
const VIEW_TEXT = {
  zh: {
    selectAll: '全选', zoomIn: '放大', zoomOut: '缩小', wallGrid: (name) => (name ? `电视墙“${name}”` : '电视墙'),
    selectRow: (n) => `选中第 ${n} 行`, selectColumn: (n) => `选中第 ${n} 列`, rowsColumns: '行 / 列',
    programGone: '与程序的连接已断开：显示的是断开前的状态，操作不可用。正在重新连接…',
    languageChoice: '语言',
  },
  en: {
    selectAll: 'Select all', zoomIn: 'Zoom in', zoomOut: 'Zoom out', wallGrid: (name) => (name ? `Wall “${name}”` : 'Wall'),
    selectRow: (n) => `Select row ${n}`, selectColumn: (n) => `Select column ${n}`, rowsColumns: 'Rows / columns',
    programGone: 'The program cannot be reached: this is how things stood before, and nothing can be done now. Reconnecting…',
    languageChoice: 'Language',
  },
};
Object.assign(TEXT.zh, VIEW_TEXT.zh);
Object.assign(TEXT.en, VIEW_TEXT.en);
// The login page's badge says nothing until something failed.
TEXT.zh.link.none = '';
TEXT.en.link.none = '';

const $ = (id) => document.getElementById(id);
// A browser that keeps nothing (private mode, storage off) still works.
function stored(key) { try { return localStorage.getItem(key); } catch (e) { return null; } }
function store(key, value) { try { localStorage.setItem(key, value); } catch (e) { /* kept for this page only */ } }
const view = {
  wall: { rows: 0, columns: 0, units: [] }, source: null, scenes: [], scene: 0,
  link: 'offline', progress: { busy: false }, progressAt: 0, journal: [], language: 0,
  linkDetail: { retryIn: 0, control: false },
};
const page = {
  csrf: '', socket: null, retry: 0, nextRef: 1, pending: new Map(), pingTimer: 0,
  anchor: null, corner: null, selection: null, dragging: false,
  languageChosen: stored('qv-language'), signalTouched: false, sceneTouched: false,
  noticeTimer: 0, instance: '', closeReason: '',
  noticeText: null, offline: false, focus: { c: 1, r: 1 }, zoom: 1,
};

function lang() {
  if (page.languageChosen === 'zh' || page.languageChosen === 'en') return page.languageChosen;
  return view.language === 0 ? 'zh' : 'en';
}
function t(key) { return TEXT[lang()][key]; }

// --- captions -------------------------------------------------------------

function applyLanguage() {
  document.documentElement.lang = lang() === 'zh' ? 'zh-CN' : 'en';
  for (const el of document.querySelectorAll('[data-text]')) el.textContent = t(el.dataset.text);
  for (const el of document.querySelectorAll('[data-label]')) el.setAttribute('aria-label', t(el.dataset.label));
  renderLanguageToggle();
  renderLink(); renderSource(); renderScenes(); renderWall(); renderSelection(); renderProgress(); renderJournal();
  renderWallName(); renderNotice(); renderOffline();
}

// Both languages named, the active one pressed: it stands out, and a screen
// reader says which it is.
function renderLanguageToggle() {
  $('language-zh').setAttribute('aria-pressed', lang() === 'zh' ? 'true' : 'false');
  $('language-en').setAttribute('aria-pressed', lang() === 'en' ? 'true' : 'false');
}

function renderWallName() {
  const name = $('panel').hidden ? '' : wallName();
  $('wall-name').textContent = name;
  document.title = name ? `${name} · Quorvane` : 'Quorvane';
  $('wall').setAttribute('aria-label', t('wallGrid')(name));
}

for (const chosen of ['zh', 'en']) {
  $(`language-${chosen}`).addEventListener('click', () => {
    page.languageChosen = chosen;
    store('qv-language', chosen);
    applyLanguage();
  });
}

// --- login ----------------------------------------------------------------

async function api(path, options = {}) {
  const headers = { 'Content-Type': 'application/json' };
  if (page.csrf) headers['X-Quorvane-CSRF'] = page.csrf;
  const response = await fetch(path, { credentials: 'same-origin', headers, ...options });
  let body = {};
  try { body = await response.json(); } catch (e) { /* an empty answer */ }
  return { status: response.status, body };
}

// The login page raises no alarm of its own: the badge shows only when the
// program could not be reached. The logout button keeps its place (unseen),
// so that the header does not move when the panel comes.
function showLogin(message, unreachable = false) {
  closeSocket();
  page.csrf = '';
  setOffline(false);
  document.body.classList.remove('in-panel');
  $('panel').hidden = true;
  $('logout').classList.add('unseen');
  $('login').hidden = false;
  $('login-error').textContent = message || '';
  setLink(unreachable ? 'offline' : 'none');
  $('token').focus();
}

// The panel stays unseen until the program's first state: it then shows
// whole, with nothing moving under the operator's finger.
function showPanel(session) {
  page.csrf = session.csrf;
  if (session.instance) page.instance = session.instance;
  setLoginReason('');
  $('token').value = '';
  $('token').removeAttribute('aria-invalid');
  if (typeof session.language === 'number') view.language = session.language;
  $('login').hidden = true;
  $('panel').hidden = false;
  $('panel').classList.add('waiting');
  $('logout').classList.remove('unseen');
  document.body.classList.add('in-panel');
  applyLanguage();
  openSocket();
}

async function start() {
  applyLanguage();
  if (await pairFromAddress()) return;
  let session;
  try { session = await api('/api/session'); } catch (e) {
    showLogin(t('link').offline, true);
    return setTimeout(start, 3000);
  }
  if (session.status === 200) return showPanel(session.body);
  if (session.body.tokenRequired === false) return login('');
  showLogin();
}

async function login(token) {
  let r;
  try { r = await api('/api/login', { method: 'POST', body: JSON.stringify({ token }) }); } catch (e) {
    return showLogin(t('link').offline, true);
  }
  if (r.status === 200) return showPanel(r.body);
  const reasons = { 401: t('wrongToken'), 429: t('throttled'), 503: t('full') };
  showLogin(reasons[r.status] || t('loginFailed') + serverText(r.body.error || String(r.status), lang()));
  markWrongToken(r.status === 401);
}

$('login-form').addEventListener('submit', (event) => {
  event.preventDefault();
  login($('token').value);
});

$('logout').addEventListener('click', async () => {
  try { await api('/api/logout', { method: 'POST', body: '{}' }); } catch (e) { /* the session ends on its own */ }
  showLogin();
});

// --- the live connection ----------------------------------------------------

function openSocket() {
  closeSocket();
  const scheme = location.protocol === 'https:' ? 'wss:' : 'ws:';
  const socket = new WebSocket(`${scheme}//${location.host}/ws`);
  page.socket = socket;
  socket.onmessage = (event) => received(JSON.parse(event.data));
  socket.onopen = () => {
    page.retry = 0;
    // Browsers send no ping frames of their own: this keeps the connection.
    page.pingTimer = setInterval(() => send({ type: 'ping' }), 30000);
  };
  socket.onclose = (event) => {
    if (page.socket !== socket) return;
    page.closeReason = event.reason || '';
    clearInterval(page.pingTimer);
    page.socket = null;
    setLink('offline');
    setOffline(true);
    recover();
  };
}

function closeSocket() {
  clearInterval(page.pingTimer);
  if (page.socket) {
    const s = page.socket;
    page.socket = null;
    s.close();
  }
}

// A closed connection is either a session that ended (back to the login) or
// the network (try again, waiting longer each time).
async function recover() {
  let session;
  try { session = await api('/api/session'); } catch (e) { session = { status: 0, body: {} }; }
  if (session.status === 401) {
    if (session.body.tokenRequired === false) return login('');
    showLogin();
    return setLoginReason(whyBackAtLogin(session.body));
  }
  if (session.status === 200) {
    page.csrf = session.body.csrf;
    if (session.body.instance) page.instance = session.body.instance;
  }
  const wait = Math.min(10000, 500 * 2 ** page.retry++);
  setTimeout(() => { if (!page.socket && !$('panel').hidden) openSocket(); }, wait);
}

function send(message) {
  if (page.socket && page.socket.readyState === WebSocket.OPEN) {
    page.socket.send(JSON.stringify(message));
    return true;
  }
  return false;
}

function received(m) {
  switch (m.type) {
    case 'state':
      Object.assign(view, { wall: m.wall, source: m.source, scenes: m.scenes, link: m.link,
                            journal: m.journal.slice().reverse(), language: m.language });
      if (m.linkDetail) view.linkDetail = m.linkDetail;
      if (m.scene) view.scene = m.scene;
      setProgress(m.progress);
      setOffline(false);
      $('panel').classList.remove('waiting');
      applyLanguage();
      sizeWall();
      break;
    case 'wall': updateWall(m); renderWallName(); break;
    case 'units': updateUnits(m.units); break;
    case 'source': view.source = m; renderSource(); break;
    case 'scenes': view.scenes = m.names; renderScenes(); break;
    case 'sceneChosen': view.scene = m.n; page.sceneTouched = false; renderScenes(); break;
    case 'link': view.linkDetail = m; setLink(m.state); break;
    case 'linkAnswer': linkAnswered(m); break;
    case 'progress': setProgress(m); break;
    case 'journal':
      view.journal = m.append.slice().reverse().concat(view.journal).slice(0, 20);
      renderJournal();
      break;
    case 'language': view.language = m.language; applyLanguage(); break;
    case 'queued': break;
    case 'refused': actionRefused(m); break;
    case 'ended': actionEnded(m); break;
    case 'error':
      notice('error', () => `${t('error')}: ${serverText(m.error, lang())}`);
      page.pending.delete(m.ref);
      break;
    default: break;
  }
}

// --- sources, scenes, power ---------------------------------------------------

function renderSource() {
  const s = view.source;
  if (!s) return;
  const signal = $('signal');
  const wanted = page.signalTouched ? signal.value : s.signalType;
  signal.replaceChildren(...s.signalTypes.map((name) => new Option(name, name)));
  const match = s.signalTypes.find((name) => name.toLowerCase() === (wanted || '').toLowerCase());
  signal.value = match || s.signalTypes[0] || '';
  renderChannels(page.signalTouched ? null : s.channel);
  $('linkage').textContent = s.linkage ? t('on') : t('off');
}

function renderChannels(choose) {
  const s = view.source;
  const channel = $('channel');
  const keep = choose || Number(channel.value) || 1;
  const index = s.signalTypes.indexOf($('signal').value);
  const entries = (s.channelsByType && s.channelsByType[index]) || s.channels || [];
  channel.replaceChildren(...entries.map((entry, k) => {
    const n = k + 1;
    return new Option(entry === String(n) ? entry : `${n}  ${entry}`, String(n));
  }));
  channel.value = String(Math.min(Math.max(keep, 1), Math.max(entries.length, 1)));
}

$('signal').addEventListener('change', () => { page.signalTouched = true; renderChannels(null); });
$('channel').addEventListener('change', () => { page.signalTouched = true; });

function renderScenes() {
  const scene = $('scene');
  const keep = page.sceneTouched ? Number(scene.value) : (view.scene || Number(scene.value) || 1);
  scene.replaceChildren(...view.scenes.map((name, k) => new Option(`${k + 1}  ${name}`, String(k + 1))));
  scene.value = String(keep);
}
$('scene').addEventListener('change', () => { page.sceneTouched = true; });

// label() names the action in the page's language of the moment: a notice
// follows the language toggle.
function act(message, label) {
  const ref = page.nextRef++;
  if (!send({ ...message, ref })) return notice('refused', () => `${label()}: ${t('link').offline}`);
  page.pending.set(ref, label);
  notice('sent', () => t('sent') + label());
}

$('execute').addEventListener('click', () => {
  const signal = $('signal').value;
  const channel = Number($('channel').value);
  const selection = selectionText();
  act({ type: 'execute', selection, signal, channel }, () => `${t('execute')} ${selection} ${signal} ${channel}`);
});
for (const [id, op, key] of [['scene-recall', 'recall', 'recall'], ['scene-save', 'save', 'save'],
                             ['scene-show', 'show', 'show']]) {
  $(id).addEventListener('click', () => {
    const n = Number($('scene').value);
    const send = () => act({ type: 'scene', op, n }, () => `${t(key)} ${n}`);
    // A save overwrites what the units and the matrices keep under that number.
    if (op === 'save') ask(t('askSave')(n, (view.scenes[n - 1] || '').trim()), true, send);
    else send();
  });
}
const wallName = () => (view.wall.name || '').trim();
$('power-on').addEventListener('click', () =>
  ask(t('askPowerOn')(wallName()), false, () => act({ type: 'power', on: true }, () => t('powerOn'))));
$('power-off').addEventListener('click', () =>
  ask(t('askPowerOff')(wallName()), true, () => act({ type: 'power', on: false }, () => t('powerOff'))));
$('stop').addEventListener('click', () => send({ type: 'stop' }));

// --- confirmation -----------------------------------------------------------

let confirmed = null;
function ask(question, dangerous, then) {
  confirmed = then;
  $('confirm-text').textContent = question;
  $('confirm').className = dangerous ? 'danger' : 'primary';
  $('confirm-layer').hidden = false;
  $('confirm-cancel').focus();
}
function answer(yes) {
  $('confirm-layer').hidden = true;
  const then = confirmed;
  confirmed = null;
  if (yes && then) then();
}
$('confirm').addEventListener('click', () => answer(true));
$('confirm-cancel').addEventListener('click', () => answer(false));
document.addEventListener('keydown', (event) => {
  if (event.key === 'Escape' && !$('confirm-layer').hidden) answer(false);
});

// --- results, progress, link, journal --------------------------------------------

// text is a function of the language of the moment (a plain string stays as it is).
function notice(kind, text) {
  const el = $('notice');
  el.dataset.kind = kind;
  page.noticeText = typeof text === 'function' ? text : () => text;
  renderNotice();
  el.hidden = false;
  clearTimeout(page.noticeTimer);
  page.noticeTimer = setTimeout(() => { el.hidden = true; }, 15000);
}

function renderNotice() {
  if (page.noticeText) $('notice').textContent = page.noticeText();
}

function actionRefused(m) {
  const label = page.pending.get(m.ref) || (() => '');
  page.pending.delete(m.ref);
  if (m.error === 'link closed') return notice('refused', () => `${label()}: ${t('linkClosed')}${openHint()}`);
  notice('refused', () => `${label()}: ${t('refused')}: ${serverText(m.error, lang())}`);
}

function actionEnded(m) {
  const label = page.pending.get(m.ref) || (() => '');
  page.pending.delete(m.ref);
  notice(m.outcome, () => {
    const outcome = t(m.outcome) || m.outcome;
    return m.message ? `${label()}: ${outcome}: ${serverText(m.message, lang())}` : `${label()}: ${outcome}`;
  });
}

function setLink(state) {
  view.link = state;
  renderLink();
}
function renderLink() {
  const badge = $('link-state');
  badge.dataset.state = view.link;
  badge.textContent = t('link')[view.link] || view.link;
  renderLinkControl();
}

// The program gone (its connection closed and not yet back): what the page
// shows is how things stood, greyed, and nothing on it acts.
function setOffline(on) {
  page.offline = on;
  renderOffline();
}

function renderOffline() {
  document.body.classList.toggle('offline', page.offline);
  $('offline').hidden = !page.offline;
  $('offline').textContent = page.offline ? t('programGone') : '';
  $('panel').inert = page.offline;
  $('panel').setAttribute('aria-busy', page.offline ? 'true' : 'false');
  renderSelection();
  renderProgress();
}

function setProgress(p) {
  view.progress = p;
  view.progressAt = performance.now();
  renderProgress();
}

function renderProgress() {
  const p = view.progress || {};
  $('progress').dataset.busy = p.busy ? '1' : '0';
  $('stop').disabled = !p.busy || page.offline;
  if (!p.busy) {
    $('progress-action').textContent = t('idle');
    $('progress-time').textContent = '';
    $('progress-fill').style.width = '0';
    return;
  }
  const left = Math.max(0, p.msLeft - (performance.now() - view.progressAt));
  const total = Math.max(p.msTotal, 1);
  const waiting = p.queued ? ` · ${t('waiting')(p.queued)}` : '';
  $('progress-action').textContent = `${journalActionText(p.action, lang())} (${originWord(p.origin, lang())})${waiting}`;
  $('progress-time').textContent = t('time')(Math.floor((total - left) / 1000), Math.ceil(left / 1000));
  $('progress-fill').style.width = `${Math.min(100, (100 * (total - left)) / total)}%`;
}
// With the program gone the time left is not known: the countdown holds where it was.
setInterval(() => { if (!page.offline && view.progress && view.progress.busy) renderProgress(); }, 250);

function renderJournal() {
  const list = $('journal');
  list.replaceChildren(...view.journal.map((e) => {
    const li = document.createElement('li');
    const time = document.createElement('span');
    time.className = 'time';
    time.textContent = e.time.slice(11);
    time.title = e.time;
    const origin = document.createElement('span');
    origin.className = 'origin';
    origin.textContent = originWord(e.origin, lang());
    const action = document.createElement('span');
    action.textContent = journalActionText(e.action, lang());
    const outcome = document.createElement('span');
    outcome.className = /^(error|refused|stopped)/.test(e.outcome) ? 'outcome bad' : 'outcome';
    outcome.textContent = outcomeText(e.outcome, lang());
    li.append(time, origin, action, outcome);
    return li;
  }));
}

// --- the link from the page ----------------------------------------------------

// The actions that send to the wall wait for an open link; tapping one says why.
const WALL_ACTIONS = ['execute', 'power-on', 'power-off', 'scene-recall', 'scene-save', 'scene-show'];
const linkBlocks = () => view.link !== 'open';
const openHint = () => (view.linkDetail.control ? t('openHint') : t('openInWindow'));

function renderLinkControl() {
  const state = view.link;
  const d = view.linkDetail || {};
  const retry = state === 'reconnecting' && d.retryIn > 0 ? t('retryIn')(d.retryIn) : '';
  $('link-detail').textContent = (t('link')[state] || state) + retry;
  $('link-open').hidden = !d.control;
  $('link-close').hidden = !d.control;
  $('link-open').disabled = ['open', 'connecting', 'offline'].includes(state);
  $('link-close').disabled = ['closed', 'offline'].includes(state);
  const blocked = linkBlocks();
  const why = (t('linkWhy')[state] || '') + (state === 'closed' && !d.control ? ` ${t('openInWindow')}` : '');
  $('link-reason').textContent = blocked ? why : '';
  $('link-reason').hidden = !blocked;
  for (const id of WALL_ACTIONS) {
    if (blocked) {
      $(id).setAttribute('aria-disabled', 'true');
      $(id).setAttribute('aria-describedby', 'link-reason');
    } else {
      $(id).removeAttribute('aria-disabled');
      $(id).removeAttribute('aria-describedby');
    }
  }
}

// Ahead of the buttons' own handlers: nothing is sent or asked while the link is not open.
for (const id of WALL_ACTIONS) {
  $(id).addEventListener('click', (event) => {
    if (!linkBlocks()) return;
    event.stopImmediatePropagation();
    const closed = view.link === 'closed' || view.link === 'lost';
    const state = view.link;
    notice('refused', () => `${t($(id).dataset.text)}: ${closed ? t('linkClosed') + openHint() : t('linkWhy')[state] || ''}`);
  }, true);
}

function linkCommand(op) {
  const ref = page.nextRef++;
  const label = () => t(op === 'open' ? 'linkOpen' : 'linkClose');
  if (!send({ type: 'link', op, ref })) return notice('refused', () => `${label()}: ${t('link').offline}`);
  page.pending.set(ref, label);
  notice('sent', () => t('sent') + label());
}
function linkAnswered(m) {
  const label = page.pending.get(m.ref) || (() => '');
  page.pending.delete(m.ref);
  if (m.error) notice('refused', () => `${label()}: ${t('refused')}: ${serverText(m.error, lang())}`);
}
$('link-open').addEventListener('click', () => linkCommand('open'));
$('link-close').addEventListener('click', () => ask(t('askLinkClose'), true, () => linkCommand('close')));

// --- pairing, and why the page is back at its login -------------------------------

// The window's QR code opens the page with #pair=CODE: the code logs this
// device in with a session of its own, and leaves the address at once.
async function pairFromAddress() {
  const match = /^#pair=([A-Za-z0-9-]+)$/.exec(location.hash);
  if (!match) return false;
  history.replaceState(null, '', location.pathname + location.search);
  let r;
  try {
    r = await api('/api/pair', { method: 'POST', body: JSON.stringify({ code: match[1] }) });
  } catch (e) {
    showLogin(t('link').offline, true);
    return true;
  }
  if (r.status === 200) {
    showPanel(r.body);
    return true;
  }
  // The address kept from an earlier pairing: the device's session stands.
  if (r.status === 401) {
    const session = await api('/api/session').catch(() => ({ status: 0 }));
    if (session.status === 200) {
      showPanel(session.body);
      return true;
    }
  }
  showLogin(r.status === 429 ? t('throttled') : '');
  setLoginReason(t('pairFailed'));
  return true;
}

// The page already open when the code's address is: the browser only moves to its fragment.
window.addEventListener('hashchange', () => { pairFromAddress(); });

function setLoginReason(text) {
  $('login-reason').textContent = text;
  $('login-reason').hidden = !text;
}

function whyBackAtLogin(answer) {
  if (page.closeReason === 'session revoked') return t('backRevoked');
  if (answer.instance && page.instance && answer.instance !== page.instance) return t('backRestarted');
  return t('backEnded');
}

// A wrong token stays in the field, marked, to be corrected rather than typed again.
function markWrongToken(wrong) {
  const field = $('token');
  if (!wrong) return field.removeAttribute('aria-invalid');
  field.setAttribute('aria-invalid', 'true');
  field.setAttribute('aria-describedby', 'login-error');
  field.select();
}
$('token').addEventListener('input', () => $('token').removeAttribute('aria-invalid'));


// --- the phone's bar ----------------------------------------------------------------

// On a phone the run button, the stop button and the last result stay at the
// bottom of the screen: the bar's buttons stand for the panel's own, and show
// what these show.
function mirrorIntoPhoneBar() {
  $('phone-execute').disabled = $('execute').disabled;
  $('phone-stop').disabled = $('stop').disabled;
  // The link's wait for being open, as the panel's own button shows it.
  for (const attribute of ['aria-disabled', 'aria-describedby']) {
    const value = $('execute').getAttribute(attribute);
    if (value === null) $('phone-execute').removeAttribute(attribute);
    else $('phone-execute').setAttribute(attribute, value);
  }
  if (!$('notice').hidden || $('notice').textContent) {
    $('phone-result').textContent = $('notice').textContent;
    $('phone-result').dataset.kind = $('notice').dataset.kind || '';
  }
}
new MutationObserver(mirrorIntoPhoneBar).observe($('execute'),
                                                { attributes: true, attributeFilter: ['disabled', 'aria-disabled'] });
new MutationObserver(mirrorIntoPhoneBar).observe($('stop'), { attributes: true, attributeFilter: ['disabled'] });
new MutationObserver(mirrorIntoPhoneBar).observe($('notice'), { childList: true, characterData: true, subtree: true });
$('phone-execute').addEventListener('click', () => $('execute').click());
$('phone-stop').addEventListener('click', () => $('stop').click());

// Every script of the page has run by then: the wall's comes after this one.
document.addEventListener('DOMContentLoaded', start);
