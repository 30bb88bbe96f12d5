// The wall on the panel: the grid with its row and column headers, its
// size and zoom, and selecting units by finger, mouse and keyboard. Loaded
// after panel.js, whose state (view, page) and helpers it uses.
'use strict';

// --- the wall ---------------------------------------------------------------

function unitAt(c, r) {
  return view.wall.units.find((u) => u.c === c && u.r === r);
}

function unitCell(c, r) {
  return document.querySelector(`#wall [data-testid="unit-${c}-${r}"]`);
}

// A cell whose text changed flashes once.
function flashCell(cell) {
  cell.classList.remove('changed');
  void cell.offsetWidth;
  cell.classList.add('changed');
}

function updateWall(wall) {
  const before = new Map(view.wall.units.map((u) => [`${u.c}-${u.r}`, u.text]));
  view.wall = wall;
  renderWall();
  for (const u of wall.units) {
    const old = before.get(`${u.c}-${u.r}`);
    if (old !== undefined && old !== u.text) flashCell(unitCell(u.c, u.r));
  }
}

// Only the units that changed, on a wall of the same size: their cells are
// redrawn, the grid stays as it is.
function updateUnits(units) {
  const index = new Map(view.wall.units.map((u, k) => [`${u.c}-${u.r}`, k]));
  for (const u of units) {
    const k = index.get(`${u.c}-${u.r}`);
    if (k === undefined) continue;  // not on the wall the page holds
    const old = view.wall.units[k];
    view.wall.units[k] = u;
    const cell = unitCell(u.c, u.r);
    if (!cell) continue;
    showUnit(cell, u);
    if (old.text !== u.text) flashCell(cell);
  }
}

// The grid as rows (role=row) of a header and its units, laid out by one CSS
// grid: the rows themselves take no box (display: contents).
function buildWall(grid, rows, columns) {
  const heads = document.createElement('div');
  heads.setAttribute('role', 'row');
  heads.className = 'wall-row';
  const corner = document.createElement('div');
  corner.setAttribute('role', 'columnheader');
  corner.className = 'wall-corner';
  corner.innerHTML = '<span class="unseen-text" data-text="rowsColumns"></span>';
  heads.appendChild(corner);
  for (let c = 1; c <= columns; ++c) heads.appendChild(wallHeader('columnheader', 'column', c));
  grid.appendChild(heads);
  for (let r = 1; r <= rows; ++r) {
    const row = document.createElement('div');
    row.setAttribute('role', 'row');
    row.className = 'wall-row';
    row.appendChild(wallHeader('rowheader', 'row', r));
    for (let c = 1; c <= columns; ++c) {
      const cell = document.createElement('div');
      cell.className = 'unit';
      cell.dataset.testid = `unit-${c}-${r}`;
      cell.dataset.c = c;
      cell.dataset.r = r;
      cell.setAttribute('role', 'gridcell');
      cell.tabIndex = -1;
      cell.innerHTML = '<span class="where"></span><span class="text"></span><span class="mark" hidden></span>'
        + '<span class="flag" hidden></span>';
      cell.querySelector('.where').textContent = `${c}-${r}`;
      row.appendChild(cell);
    }
    grid.appendChild(row);
  }
}

// A header's button selects its whole row or column; reached by pointer (the
// keyboard has shift and the arrows, and "select all").
function wallHeader(role, kind, n) {
  const head = document.createElement('div');
  head.setAttribute('role', role);
  head.className = `wall-head ${kind}-head`;
  const button = document.createElement('button');
  button.type = 'button';
  button.tabIndex = -1;
  button.textContent = String(n);
  button.dataset.testid = `${kind}-${n}`;
  button.dataset.kind = kind;
  button.dataset.n = n;
  head.appendChild(button);
  return head;
}

function wallUnits() {
  return $('wall').querySelectorAll('.unit');
}

function renderWall() {
  const grid = $('wall');
  const { rows, columns } = view.wall;
  if (grid.dataset.size !== `${columns}x${rows}`) {
    grid.dataset.size = `${columns}x${rows}`;
    grid.replaceChildren();
    buildWall(grid, rows, columns);
    if (page.selection && (page.selection.right > columns || page.selection.bottom > rows)) page.selection = null;
    if (page.focus.c > columns || page.focus.r > rows) page.focus = { c: 1, r: 1 };
    sizeWall();
  }
  for (const el of grid.querySelectorAll('[data-text]')) el.textContent = t(el.dataset.text);
  for (const button of grid.querySelectorAll('.wall-head button')) {
    const n = Number(button.dataset.n);
    button.setAttribute('aria-label', button.dataset.kind === 'row' ? t('selectRow')(n) : t('selectColumn')(n));
  }
  for (const cell of wallUnits()) showUnit(cell, unitAt(Number(cell.dataset.c), Number(cell.dataset.r)) || {});
  renderSelection();
}

// The unit's face as the server drew it (the window's grid draws the same),
// in the page's language: text, a mark when the matrix was not switched or
// the source is not known, and why in the title.
function unitFace(u) {
  const face = u[lang()] || {};
  return { text: face.text !== undefined ? face.text : (u.text || ''), mark: face.mark || '', title: face.title || '' };
}

function showUnit(cell, u) {
  const face = unitFace(u);
  cell.querySelector('.text').textContent = face.text;
  const mark = cell.querySelector('.mark');
  mark.hidden = !face.mark;
  mark.textContent = face.mark;
  if (face.title) cell.title = face.title; else cell.removeAttribute('title');
  cell.dataset.source = u.source || '';
  cell.dataset.matrix = u.matrix || 'none';
  cell.dataset.power = u.power || 'unknown';
  cell.classList.toggle('off', !!u.off);
  cell.classList.toggle('frozen', !!u.frozen);
  const flag = cell.querySelector('.flag');
  flag.hidden = !u.off && !u.frozen;
  flag.textContent = u.off ? t('unitOff') : t('unitStill');
}

// --- the wall's size and zoom ----------------------------------------------------

// At zoom 1 the wall fits: units are 16:9, the wall takes the width it has
// and no more height than leaves the controls in reach. Zooming in grows the
// units up to a size every finger hits (at least 44 px either way); the view
// then scrolls, and two fingers pan and pinch. Text shows only where it can
// be read: from 11 px up, as many lines as fit.
const MIN_READABLE_PX = 11;
const FINGER_PX = 48;

function wallRoom() {
  const landscape = window.innerWidth >= 900 && window.innerWidth > window.innerHeight;
  return { width: $('wall-view').clientWidth,
           height: Math.max(120, landscape ? window.innerHeight - 300 : window.innerHeight * 0.5) };
}

function wallGap() {
  return wallRoom().width / view.wall.columns < 40 ? 2 : 3;
}

// Headers as thick as a finger beside units about as big; thin beside small ones.
function headFor(cellHeight) {
  return cellHeight >= 36 ? 44 : 22;
}

// The units' width at zoom 1, and the headers' thickness that goes with it.
function fitWall() {
  const { rows, columns } = view.wall;
  const { width, height } = wallRoom();
  const gap = wallGap();
  const fit = (head) => Math.max(14, Math.floor(Math.min((width - head - gap * columns) / columns,
                                                         ((height - head - gap * rows) / rows) * 16 / 9)));
  const thick = fit(44);
  return headFor(Math.floor(thick * 9 / 16)) === 44 ? { cellWidth: thick, head: 44 } : { cellWidth: fit(22), head: 22 };
}

function maxZoom() {
  return Math.max(2, Math.ceil(((FINGER_PX * 16) / 9 / fitWall().cellWidth) * 10) / 10);
}

function sizeWall() {
  const grid = $('wall');
  const { rows, columns } = view.wall;
  if (!rows || !columns) return;
  page.zoom = Math.min(Math.max(page.zoom, 1), maxZoom());
  const fit = fitWall();
  const cellWidth = Math.floor(fit.cellWidth * page.zoom);
  const cellHeight = Math.max(10, Math.floor(cellWidth * 9 / 16));
  const gap = wallGap();
  const head = page.zoom > 1 ? headFor(cellHeight) : fit.head;
  const font = Math.min(16, Math.max(MIN_READABLE_PX, Math.round(cellHeight * 0.3)));
  const lines = Math.floor((cellHeight - 4) / (font * 1.15));
  grid.style.gap = `${gap}px`;
  grid.style.gridTemplateColumns = `${head}px repeat(${columns}, ${cellWidth}px)`;
  grid.style.gridTemplateRows = `${head}px`;
  grid.style.gridAutoRows = `${cellHeight}px`;
  grid.style.setProperty('--unit-font', `${font}px`);
  grid.style.setProperty('--head-font', `${cellHeight >= 20 ? 13 : MIN_READABLE_PX}px`);
  grid.style.setProperty('--unit-lines', String(Math.max(lines, 1)));
  grid.classList.toggle('small', cellWidth < 64 || cellHeight < 36);
  grid.classList.toggle('tiny', lines < 1 || cellWidth < 32);
  $('wall-view').classList.toggle('zoomed', page.zoom > 1);
  $('wall-view').style.maxHeight = page.zoom > 1 ? `${Math.round(wallRoom().height + 40)}px` : '';
  $('zoom-level').textContent = `${Math.round(page.zoom * 100)}%`;
  $('zoom-out').disabled = page.zoom <= 1;
  $('zoom-in').disabled = page.zoom >= maxZoom();
}
window.addEventListener('resize', sizeWall);
// The room can change without the window doing so: a page scroll bar that
// comes or goes, the panel's columns rearranged.
let wallRoomWidth = 0;
new ResizeObserver(() => {
  const width = $('wall-view').clientWidth;
  if (width !== wallRoomWidth) {
    wallRoomWidth = width;
    sizeWall();
  }
}).observe(document.querySelector('.wall-area'));

// Keeps the point at (x, y) inside the view where it was.
function setZoom(zoom, x, y) {
  const box = $('wall-view');
  const rect = box.getBoundingClientRect();
  const px = x === undefined ? box.clientWidth / 2 : x - rect.left;
  const py = y === undefined ? box.clientHeight / 2 : y - rect.top;
  const before = $('wall').getBoundingClientRect();
  const fx = (box.scrollLeft + px) / Math.max(before.width, 1);
  const fy = (box.scrollTop + py) / Math.max(before.height, 1);
  page.zoom = zoom;
  sizeWall();
  const after = $('wall').getBoundingClientRect();
  box.scrollLeft = fx * after.width - px;
  box.scrollTop = fy * after.height - py;
}
$('zoom-in').addEventListener('click', () => setZoom(Math.min(maxZoom(), page.zoom * 1.5)));
$('zoom-out').addEventListener('click', () => setZoom(page.zoom <= 1.5 ? 1 : page.zoom / 1.5));

// --- selecting units -----------------------------------------------------------

function cellFromPoint(x, y) {
  const el = document.elementFromPoint(x, y);
  const cell = el && el.closest('.unit');
  return cell && $('wall').contains(cell) ? { c: Number(cell.dataset.c), r: Number(cell.dataset.r) } : null;
}

function setSelection(a, b) {
  page.selection = { left: Math.min(a.c, b.c), top: Math.min(a.r, b.r),
                     right: Math.max(a.c, b.c), bottom: Math.max(a.r, b.r) };
  renderSelection();
}

function selectionText() {
  const s = page.selection;
  return s ? `${s.left},${s.top}:${s.right},${s.bottom}` : '';
}

function renderSelection() {
  const s = page.selection;
  for (const cell of wallUnits()) {
    const c = Number(cell.dataset.c);
    const r = Number(cell.dataset.r);
    const selected = !!s && c >= s.left && c <= s.right && r >= s.top && r <= s.bottom;
    cell.classList.toggle('selected', selected);
    cell.setAttribute('aria-selected', selected ? 'true' : 'false');
    cell.tabIndex = c === page.focus.c && r === page.focus.r ? 0 : -1;
  }
  $('selection').textContent = s ? selectionText() : t('none');
  $('execute').disabled = !s || page.offline;
}

function selectAll() {
  const { rows, columns } = view.wall;
  if (!rows || !columns) return;
  page.anchor = { c: 1, r: 1 };
  setSelection(page.anchor, { c: columns, r: rows });
}
$('select-all').addEventListener('click', selectAll);

$('wall').addEventListener('click', (event) => {
  const button = event.target.closest('.wall-head button');
  if (!button) return;
  const n = Number(button.dataset.n);
  const { rows, columns } = view.wall;
  if (button.dataset.kind === 'row') {
    page.anchor = { c: 1, r: n };
    setSelection(page.anchor, { c: columns, r: n });
  } else {
    page.anchor = { c: n, r: 1 };
    setSelection(page.anchor, { c: n, r: rows });
  }
});

// One pointer drags a block: touch, pen or mouse alike. A second finger turns
// the gesture into a pinch: the drag's selection is undone, and the two
// fingers zoom and pan the view.
const pinch = { pointers: new Map(), start: null, selectionBefore: null };

function pinchSpan() {
  const [a, b] = [...pinch.pointers.values()];
  return { distance: Math.hypot(a.x - b.x, a.y - b.y), x: (a.x + b.x) / 2, y: (a.y + b.y) / 2 };
}

$('wall').addEventListener('pointerdown', (event) => {
  if (event.pointerType === 'touch') pinch.pointers.set(event.pointerId, { x: event.clientX, y: event.clientY });
  if (pinch.pointers.size === 2) {
    page.dragging = false;
    page.selection = pinch.selectionBefore;
    renderSelection();
    const box = $('wall-view');
    pinch.start = { ...pinchSpan(), zoom: page.zoom, left: box.scrollLeft, top: box.scrollTop };
    return;
  }
  const at = cellFromPoint(event.clientX, event.clientY);
  if (!at || (event.pointerType === 'mouse' && event.button !== 0)) return;
  event.preventDefault();
  pinch.selectionBefore = page.selection;
  page.dragging = true;
  page.anchor = at;
  page.focus = at;
  $('wall').setPointerCapture(event.pointerId);
  setSelection(at, at);
});
$('wall').addEventListener('pointermove', (event) => {
  if (pinch.pointers.has(event.pointerId)) pinch.pointers.set(event.pointerId, { x: event.clientX, y: event.clientY });
  if (pinch.start && pinch.pointers.size >= 2) {
    const now = pinchSpan();
    const zoom = Math.min(maxZoom(), Math.max(1, pinch.start.zoom * (now.distance / Math.max(pinch.start.distance, 1))));
    if (Math.abs(zoom - page.zoom) > 0.01) setZoom(zoom, now.x, now.y);
    const box = $('wall-view');
    box.scrollLeft -= now.x - (pinch.last || pinch.start).x;
    box.scrollTop -= now.y - (pinch.last || pinch.start).y;
    pinch.last = now;
    return;
  }
  if (!page.dragging) return;
  const at = cellFromPoint(event.clientX, event.clientY);
  if (at) {
    page.focus = at;
    setSelection(page.anchor, at);
  }
});
for (const type of ['pointerup', 'pointercancel']) {
  $('wall').addEventListener(type, (event) => {
    pinch.pointers.delete(event.pointerId);
    if (pinch.pointers.size < 2) {
      pinch.start = null;
      pinch.last = null;
    }
    page.dragging = false;
  });
}

// The keyboard: the arrows move (shift extends the block from where it
// started), Home and End go to the row's ends, Ctrl+A selects all, Enter runs.
$('wall').addEventListener('keydown', (event) => {
  const { rows, columns } = view.wall;
  if (!rows || !columns || !event.target.closest('.unit')) return;
  const moves = { ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, -1], ArrowDown: [0, 1] };
  let to = null;
  if (moves[event.key]) {
    const [dc, dr] = moves[event.key];
    to = { c: Math.min(columns, Math.max(1, page.focus.c + dc)), r: Math.min(rows, Math.max(1, page.focus.r + dr)) };
  } else if (event.key === 'Home' || event.key === 'End') {
    to = { c: event.key === 'Home' ? 1 : columns, r: page.focus.r };
  } else if (event.key === 'a' && (event.ctrlKey || event.metaKey)) {
    event.preventDefault();
    return selectAll();
  } else if (event.key === ' ') {
    event.preventDefault();
    page.anchor = page.focus;
    return setSelection(page.focus, page.focus);
  } else if (event.key === 'Enter') {
    event.preventDefault();
    if (!$('execute').disabled) $('execute').click();
    return;
  } else {
    return;
  }
  event.preventDefault();
  if (!event.shiftKey || !page.anchor) page.anchor = to;
  page.focus = to;
  setSelection(page.anchor, to);
  const cell = unitCell(to.c, to.r);
  cell.focus({ preventScroll: true });
  cell.scrollIntoView({ block: 'nearest', inline: 'nearest' });
});
$('wall').addEventListener('focusin', (event) => {
  const cell = event.target.closest('.unit');
  if (cell) page.focus = { c: Number(cell.dataset.c), r: Number(cell.dataset.r) };
});
