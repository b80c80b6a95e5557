// Shows the application's window as the program draws it and sends back what the person does.
// The window is the program's own picture; over it lie invisible boxes, one a view, kept by the
// view's id between trees: they carry the views' texts for assistive technology, the inputs that
// take the person's typing where a field is edited, and the frames of web pages, the one thing
// the program does not draw. The application decides everything: touches, typing and choices are
// sent, and the page shows them once the next tree and its picture arrive.
'use strict';

const windowEl = document.getElementById('window');
const screenEl = document.getElementById('screen');
const keyboardEl = document.getElementById('keyboard');
const coversEl = document.getElementById('covers');
const hideKeyboardEl = document.getElementById('hideKeyboard');
const statusEl = document.getElementById('status');
const elements = new Map();  // view id -> element
let version = 0;
let tree = null;
let inputSeq = 0;  // numbers the typing sent; the tree says up to which one it has played
let sending = Promise.resolve();
let composing = null;  // the field being composed in, with its text and selection before
let pictureWanted = '';

// Events go one after another, so the application gets them in the order they were made.
function post(event) {
  return fetch('input', {
    method: 'POST',
    headers: {'Content-Type': 'application/json'},
    body: JSON.stringify(event),
  });
}

function send(event) {
  sending = sending.then(() => post(event)).catch(() => setStatus('disconnected', true));
  return sending;
}

function setStatus(text, down) {
  statusEl.textContent = text;
  statusEl.classList.toggle('down', !!down);
}

function cssFont(f) {
  if (!f) return '';
  return `${f.italic ? 'italic ' : ''}${f.bold ? 'bold ' : ''}${f.size}px "DejaVu Sans", sans-serif`;
}

function imageUrl(key) {
  return `img/${key}.png`;
}

function placeBox(el, r) {
  const [x, y, w, h] = r;
  Object.assign(el.style, {left: `${x}px`, top: `${y}px`, width: `${w}px`, height: `${h}px`});
}

// The program's picture of the window, painted once its parts have loaded so that it never
// flickers: the whole picture, or the patches that turn the picture shown into the next one.
// `data-picture` names the picture shown.
let pictureShown = '';
let painting = Promise.resolve();

function showPicture(picture, width, height) {
  screenEl.style.width = `${width}px`;
  screenEl.style.height = `${height}px`;
  if (!picture || picture.src === pictureWanted) return;
  pictureWanted = picture.src;
  // One after another: a picture's patches go over the one before it.
  painting = painting.then(() => paint(picture)).catch(() => { pictureWanted = ''; });
}

function loadImage(src) {
  const image = new Image();
  image.src = imageUrl(src);
  return image.decode().then(() => image);
}

// The pictures this page loaded (whole or patches), which the browser's cache holds: a picture
// shown before is painted whole from there rather than fetched again in patches.
const picturesLoaded = new Set();

async function paint(picture) {
  const key = picture.src;
  const patched = !!picture.base && picture.base === pictureShown && !picturesLoaded.has(key);
  // A newer picture follows, whole or over this one.
  if (!patched && pictureWanted !== key) return;
  // A patch is a rectangle (w × h at x, y) of a picture that the frame's patches share, at sx, sy.
  const parts = patched ? picture.patches : [{src: key, x: 0, y: 0}];
  const sources = [...new Set(parts.map((p) => p.src))];
  let images;
  try {
    images = new Map(await Promise.all(sources.map(async (s) => [s, await loadImage(s)])));
    sources.forEach((s) => picturesLoaded.add(s));
  } catch {
    // A picture replaced before it was fetched: the next tree names a newer one.
    if (pictureWanted === key) pictureWanted = '';
    return;
  }
  if (!patched) {
    screenEl.width = images.get(key).naturalWidth;
    screenEl.height = images.get(key).naturalHeight;
  }
  const context = screenEl.getContext('2d');
  parts.forEach((p) => {
    const image = images.get(p.src);
    const w = p.w ?? image.naturalWidth, h = p.h ?? image.naturalHeight;
    const sx = p.sx ?? 0, sy = p.sy ?? 0;
    context.clearRect(p.x, p.y, w, h);
    context.drawImage(image, sx, sy, w, h, p.x, p.y, w, h);
  });
  pictureShown = key;
  windowEl.style.setProperty('--picture', `url("${imageUrl(key)}")`);
  windowEl.dataset.picture = key;
}

function part(el, cls, tag = 'div') {
  let p = el.querySelector(`:scope > .${cls}`);
  if (!p) {
    p = document.createElement(tag);
    p.className = cls;
    el.insertBefore(p, el.querySelector(':scope > .kids'));
  }
  return p;
}

function makeElement(node) {
  const el = document.createElement('div');
  el.className = 'v';
  el.dataset.kind = node.kind;
  const kids = document.createElement('div');
  kids.className = 'kids';
  el.appendChild(kids);
  return el;
}

function place(el, node, parentOrigin) {
  const [x, y, w, h] = node.frame;
  const s = el.style;
  s.left = `${x - parentOrigin[0]}px`;
  s.top = `${y - parentOrigin[1]}px`;
  s.width = `${w}px`;
  s.height = `${h}px`;
  s.display = node.hidden ? 'none' : '';
  el.classList.toggle('clip', !!node.clips);
  el.dataset.id = node.id;
  el.dataset.type = node.type;
  if (node.name) el.dataset.name = node.name; else delete el.dataset.name;
  if (node.tag) el.dataset.tag = node.tag; else delete el.dataset.tag;
  el.classList.toggle('scrolls', !!node.scrolls);
  el.classList.toggle('wheels', node.kind === 'picker' || node.kind === 'date');
}

// What the view says, for assistive technology: the picture holds the same text.
const roles = {button: 'button', switch: 'switch', segments: 'tablist', picker: 'listbox',
               date: 'listbox', progress: 'progressbar'};

function said(node) {
  if (node.kind === 'button') return node.title || '';
  if (node.kind === 'label' || node.kind === 'date') return node.text || '';
  if (node.kind === 'segments') return node.segments.map((s) => s.title || '').join(' | ');
  if (node.kind === 'picker') {
    return node.components.map((c) => c.rows[c.selected] ?? '').join(' ');
  }
  if (node.alert) return [node.alert.title, node.alert.message].filter(Boolean).join('\n');
  return '';
}

function describe(el, node) {
  const text = said(node);
  let span = el.querySelector(':scope > .said');
  if (!text) {
    if (span) span.remove();
  } else {
    if (!span) span = part(el, 'said', 'span');
    if (span.textContent !== text) span.textContent = text;
  }
  const role = roles[node.kind];
  if (role) el.setAttribute('role', role); else el.removeAttribute('role');
  if (node.kind === 'switch') el.setAttribute('aria-checked', String(!!node.on));
  if (node.enabled === false) el.setAttribute('aria-disabled', 'true');
  else el.removeAttribute('aria-disabled');
}

const inputModes = ['text', 'text', 'text', 'url', 'numeric', 'tel', 'text', 'email', 'decimal'];

// Typing is sent as the replacement of a range (UTF-16 units, as the browser counts). The field
// shows the edit at once and takes the application's text (what its delegate let through) from
// the first tree that has played the edit.
function replacementOf(input, e) {
  const value = input.value;
  let start = input.selectionStart ?? value.length;
  let end = input.selectionEnd ?? start;
  let text = '';
  const isLow = (i) => i >= 0 && i < value.length && /[\udc00-\udfff]/.test(value[i]);
  switch (e.inputType) {
    case 'insertText':
    case 'insertReplacementText':
    case 'insertFromPaste':
    case 'insertFromDrop':
      text = e.data ?? (e.dataTransfer ? e.dataTransfer.getData('text/plain') : '') ?? '';
      break;
    case 'insertLineBreak':
    case 'insertParagraph':
      if (input.tagName !== 'TEXTAREA') return null;
      text = '\n';
      break;
    default:
      if (!e.inputType.startsWith('delete')) return null;
      if (start === end) {
        if (e.inputType.endsWith('Forward')) {
          if (end >= value.length) return null;
          end += isLow(end + 1) ? 2 : 1;
        } else {
          if (start === 0) return null;
          start -= isLow(start - 1) ? 2 : 1;
        }
      }
  }
  return {start, length: end - start, text};
}

function editable(el, node, tag) {
  const c = part(el, 'content');
  let input = c.querySelector('.field');
  if (!input) {
    input = c.appendChild(document.createElement(tag));
    input.className = 'field';
    input.addEventListener('beforeinput', (e) => {
      const id = Number(el.dataset.id);
      if (e.isComposing || e.inputType === 'insertCompositionText') return;
      const r = replacementOf(input, e);
      e.preventDefault();
      if (!r) return;
      const v = input.value;
      input.value = v.slice(0, r.start) + r.text + v.slice(r.start + r.length);
      const caret = r.start + r.text.length;
      input.setSelectionRange(caret, caret);
      el.dataset.seq = String(++inputSeq);
      send({type: 'text', view: id, start: r.start, length: r.length, text: r.text, before: v,
            seq: inputSeq});
    });
    // Composed characters (dead keys, input methods) are edited by the browser itself and sent
    // as one replacement of what was selected when the composition began.
    input.addEventListener('compositionstart', () => {
      composing = {input, before: input.value, start: input.selectionStart,
                   end: input.selectionEnd};
    });
    input.addEventListener('compositionend', (e) => {
      const c = composing;
      composing = null;
      if (!c || c.input !== input) return;
      el.dataset.seq = String(++inputSeq);
      send({type: 'text', view: Number(el.dataset.id), start: c.start, length: c.end - c.start,
            text: e.data || '', before: c.before, seq: inputSeq});
    });
    if (tag === 'input') {
      input.addEventListener('keydown', (e) => {
        if (e.key !== 'Enter') return;
        e.preventDefault();
        send({type: 'return', view: Number(el.dataset.id)});
      });
    }
  }
  input.style.font = cssFont(node.font);
  input.style.caretColor = node.color;
  input.style.textAlign = node.align;
  const focused = document.activeElement === input;
  const unplayed = Number(el.dataset.seq || 0) > (tree.input || 0);
  const busy = focused && (unplayed || (composing && composing.input === input));
  if (input.value !== node.text && !busy) {
    const caret = input.selectionStart;
    input.value = node.text;
    if (focused) {
      const pos = Math.min(caret, node.text.length);
      input.setSelectionRange(pos, pos);
    }
  }
  return input;
}

// The field's own input takes the typing. Its text is transparent: the program draws the text;
// the browser shows only its caret and selection, in the field's font where the program puts the
// text.
function showField(el, node) {
  const input = editable(el, node, 'input');
  input.type = node.secure ? 'password' : 'text';
  input.placeholder = node.placeholder;
  input.inputMode = inputModes[node.keyboard] || 'text';
  input.disabled = node.enabled === false;
  if (node.textRect) placeBox(input, node.textRect);
}

function showTextView(el, node) {
  const area = editable(el, node, 'textarea');
  area.readOnly = !node.editable;
}

function resolveLink(href, base) {
  try {
    return base ? new URL(href, base).href : new URL(href).href;
  } catch (e) {
    return href;
  }
}

// The page's own scripts never run (the frame is sandboxed without them); its links are
// caught here and handed to the application, whose web view asks its delegate. The page's style
// sheets and pictures come through the display ("base" and "src" of the node).
function showWeb(el, node) {
  const c = part(el, 'content');
  let frame = c.querySelector('iframe');
  let url = c.querySelector('.url');
  if (!node.html && !node.src) {
    if (frame) frame.remove();
    showWebAddress(c, url, node.url);
    return;
  }
  if (url) url.remove();
  if (!frame) frame = webFrame(c, el);
  el.dataset.base = node.html ? node.baseURL : node.url;
  if (node.src) {
    if (frame.getAttribute('src') !== node.src) {
      frame.removeAttribute('srcdoc');
      frame.setAttribute('src', node.src);
    }
    return;
  }
  const html = withBase(node.html, node.base);
  if (frame.hasAttribute('src')) frame.removeAttribute('src');
  el.dataset.inner = JSON.stringify(node.inner || {});
  if (frame.srcdoc !== html) {
    // The application's offset applies to the new page once it has loaded.
    el.dataset.scrollY = String(node.scrollY || 0);
    frame.srcdoc = html;
  } else {
    applyInner(frame, el);
  }
}

// The elements the application changed since the page loaded (its only script, run here: the
// frame itself runs none).
function applyInner(frame, el) {
  const doc = frame.contentDocument;
  if (!doc || !el.dataset.inner) return;
  const inner = JSON.parse(el.dataset.inner);
  for (const id of Object.keys(inner)) {
    const target = doc.getElementById(id);
    if (target && target.innerHTML !== inner[id]) target.innerHTML = inner[id];
  }
}

function webFrame(c, el) {
  const frame = c.appendChild(document.createElement('iframe'));
  frame.className = 'page';
  frame.setAttribute('sandbox', 'allow-same-origin');
  frame.addEventListener('load', () => {
    const doc = frame.contentDocument;
    if (!doc) return;
    applyInner(frame, el);
    const y = Number(el.dataset.scrollY || 0);
    if (y > 0 && frame.contentWindow) frame.contentWindow.scrollTo(0, y);
    doc.addEventListener('click', (e) => {
      const a = e.target.closest && e.target.closest('a[href]');
      if (!a) return;
      e.preventDefault();
      const scrollY = frame.contentWindow ? Math.max(0, frame.contentWindow.scrollY) : 0;
      send({type: 'link', view: Number(el.dataset.id), scrollY,
            url: resolveLink(a.getAttribute('href'), el.dataset.base)});
    });
  });
  return frame;
}

// Relative addresses of an HTML text resolve in its served base folder.
function withBase(html, base) {
  if (!base) return html;
  const tag = document.createElement('base');
  tag.setAttribute('href', base);
  return tag.outerHTML + html;
}

function isWebAddress(url) {
  return /^https?:\/\//i.test(url || '');
}

// A page of the web is not fetched here: its address opens in a new tab of the browser.
function showWebAddress(c, url, address) {
  if (url && (url.tagName === 'A') !== isWebAddress(address)) {
    url.remove();
    url = null;
  }
  if (!url) url = c.appendChild(document.createElement(isWebAddress(address) ? 'a' : 'div'));
  url.className = 'url';
  url.textContent = address;
  if (url.tagName === 'A') {
    url.href = address;
    url.target = '_blank';
    url.rel = 'noopener noreferrer';
  }
}

const shows = {
  field: showField,
  textview: showTextView,
  web: showWeb,
};

function update(node, parentOrigin, seen) {
  let el = elements.get(node.id);
  if (!el || el.dataset.kind !== node.kind) {
    if (el) el.remove();
    el = makeElement(node);
    elements.set(node.id, el);
  }
  seen.add(node.id);
  place(el, node, parentOrigin);
  if (node.hidden) return el;
  describe(el, node);
  const show = shows[node.kind];
  if (show) show(el, node);
  const kids = el.querySelector(':scope > .kids');
  const origin = node.origin || [0, 0];
  (node.children || []).forEach((child, i) => {
    const childEl = update(child, origin, seen);
    if (kids.children[i] !== childEl) kids.insertBefore(childEl, kids.children[i] || null);
  });
  const count = (node.children || []).length;
  while (kids.children.length > count) kids.lastChild.remove();
  return el;
}

function editingNode(node) {
  if (node.hidden) return null;
  if (node.editing) return node;
  for (const child of node.children || []) {
    const found = editingNode(child);
    if (found) return found;
  }
  return null;
}

// The program draws the keyboard's panel; the page keeps the pointer off the views under it and
// gives its hide button a place to be pressed.
function showKeyboard(k) {
  keyboardEl.hidden = !k.visible;
  if (!k.visible) return;
  placeBox(keyboardEl, k.frame);
  const [x, y, w, h] = k.hide;
  placeBox(hideKeyboardEl, [x - k.frame[0], y - k.frame[1], w, h]);
}

// Where the program draws over a web page (an alert, a popover, the keyboard's panel), its
// picture is laid again over the page's frame; where it only dims the page, its tint is.
function showCovers(covers, width, height) {
  while (coversEl.children.length > covers.length) coversEl.lastChild.remove();
  while (coversEl.children.length < covers.length) coversEl.appendChild(document.createElement('div'));
  covers.forEach((c, i) => {
    const el = coversEl.children[i];
    const [x, y] = c.frame;
    placeBox(el, c.frame);
    el.classList.toggle('tint', !!c.tint);
    el.style.backgroundColor = c.tint || '';
    el.style.backgroundSize = `${width}px ${height}px`;
    el.style.backgroundPosition = `${-x}px ${-y}px`;
  });
}

// The device is shown whole in the browser's window ("Fit", the default): the browser scales
// the window down where the page lacks the room, the program's picture and the boxes over it
// alike, and the pointer's places are turned back into window points through the same scale.
// "1:1" shows a point of the device as a pixel of the page. The choice is kept by the browser.
const deviceEl = document.getElementById('device');
const zoomKey = 'kvtrainer.display.zoom';
let zoom = localStorage.getItem(zoomKey) === '1:1' ? '1:1' : 'fit';
let windowScale = 1;

// A window as narrow as a phone's browser stacks the page (display.css): the device on top,
// fitted to the width, the Devices panel below it.
const narrow = window.matchMedia('(max-width: 700px)');

// The largest scale, up to 1, at which the device and its frame fit beside the Devices panel
// below the bars (in a narrow window: the window's width), or 1 at "1:1".
function fittingScale(width, height) {
  if (zoom === '1:1') return 1;
  const main = document.querySelector('main');
  const room = getComputedStyle(main);
  const frame = getComputedStyle(deviceEl);
  const around = (style, a, b) => parseFloat(style[a]) + parseFloat(style[b]);
  const devices = document.getElementById('devices');
  const beside =
      devices.hidden || narrow.matches ? 0 : devices.offsetWidth + parseFloat(room.columnGap);
  const top = main.getBoundingClientRect().top + window.scrollY;
  const w = document.documentElement.clientWidth - around(room, 'paddingLeft', 'paddingRight') -
      beside - around(frame, 'paddingLeft', 'paddingRight');
  if (narrow.matches) return Math.max(0.1, Math.min(1, w / width));
  const h = document.documentElement.clientHeight - top -
      around(room, 'paddingTop', 'paddingBottom') - around(frame, 'paddingTop', 'paddingBottom');
  return Math.max(0.1, Math.min(1, w / width, h / height));
}

function fitDevice() {
  if (!tree) return;
  const {width, height} = tree.screen;
  windowScale = fittingScale(width, height);
  windowEl.style.transform = windowScale === 1 ? '' : `scale(${windowScale})`;
  const frame = getComputedStyle(deviceEl);
  deviceEl.style.width = `${width * windowScale + parseFloat(frame.paddingLeft) +
                            parseFloat(frame.paddingRight)}px`;
  deviceEl.style.height = `${height * windowScale + parseFloat(frame.paddingTop) +
                             parseFloat(frame.paddingBottom)}px`;
  for (const b of document.querySelectorAll('[data-zoom]'))
    b.setAttribute('aria-pressed', String(b.dataset.zoom === zoom));
}

for (const b of document.querySelectorAll('[data-zoom]')) {
  b.addEventListener('click', () => {
    zoom = b.dataset.zoom;
    localStorage.setItem(zoomKey, zoom);
    fitDevice();
  });
}
window.addEventListener('resize', fitDevice);

// The bar's fold in a narrow window: the button shows or hides the rest of the bar and the
// Devices panel.
const barEl = document.getElementById('bar');
const moreEl = document.getElementById('more');
moreEl.addEventListener('click', () => {
  const folded = barEl.classList.toggle('folded');
  moreEl.setAttribute('aria-expanded', String(!folded));
  fitDevice();
});

function render(t) {
  tree = t;
  const {width, height} = t.screen;
  windowEl.style.width = `${width}px`;
  windowEl.style.height = `${height}px`;
  showPicture(t.picture, width, height);
  const seen = new Set();
  const rootEl = update(t.root, [t.root.frame[0], t.root.frame[1]], seen);
  if (screenEl.nextSibling !== rootEl) windowEl.insertBefore(rootEl, screenEl.nextSibling);
  for (const [id, el] of elements) {
    if (!seen.has(id)) {
      el.remove();
      elements.delete(id);
    }
  }
  showOpened(t.opened || []);
  showDevices(t.devices || []);
  showSounds(t.sounds || []);
  showKeyboard(t.keyboard);
  showCovers(t.covers || [], width, height);
  fitDevice();
  // The application's first responder has the browser's focus, and only it.
  const editing = editingNode(t.root);
  const target = editing && elements.get(editing.id)?.querySelector('.field');
  if (target && document.activeElement !== target) {
    target.focus();
    const end = target.value.length;
    target.setSelectionRange(end, end);
  } else if (!target && document.activeElement?.classList.contains('field')) {
    document.activeElement.blur();
  }
}

// Window points of a pointer event: the window's box on the page is scaled.
function windowPoint(e) {
  const r = windowEl.getBoundingClientRect();
  return {x: (e.clientX - r.left) / windowScale, y: (e.clientY - r.top) / windowScale};
}

// ---- Fingers: the pointer is played on the application as a finger, phase by phase, and the
// application decides what it was (a tap, a long press, a drag, a swipe). Web pages and the
// keyboard's panel keep the pointer to themselves.
let finger = null;  // {id, last} while the pointer is down on the window
let queuedMove = null;  // a move not sent yet: later moves only update it

function nativeTarget(e) {
  return e.target.closest('iframe, a.url, #keyboard');
}

function sendMove(p) {
  if (queuedMove) {
    queuedMove.x = p.x;
    queuedMove.y = p.y;
    return;
  }
  const move = queuedMove = {type: 'touch', phase: 'moved', x: p.x, y: p.y};
  sending = sending.then(() => {
    queuedMove = null;
    return post(move);
  }).catch(() => setStatus('disconnected', true));
}

function lift(e, phase) {
  if (!finger || e.pointerId !== finger.id) return;
  const p = phase === 'ended' ? windowPoint(e) : finger.last;
  finger = null;
  send({type: 'touch', phase, x: p.x, y: p.y});
}

windowEl.addEventListener('pointerdown', (e) => {
  if (e.button !== 0 || nativeTarget(e)) return;
  if (finger) lift({pointerId: finger.id}, 'cancelled');
  finger = {id: e.pointerId, last: windowPoint(e)};
  windowEl.setPointerCapture(e.pointerId);
  send({type: 'touch', phase: 'began', x: finger.last.x, y: finger.last.y});
});
windowEl.addEventListener('pointermove', (e) => {
  if (!finger || e.pointerId !== finger.id) return;
  const p = windowPoint(e);
  if (Math.abs(p.x - finger.last.x) < 1 && Math.abs(p.y - finger.last.y) < 1) return;
  finger.last = p;
  sendMove(p);
});
windowEl.addEventListener('pointerup', (e) => lift(e, 'ended'));
windowEl.addEventListener('pointercancel', (e) => lift(e, 'cancelled'));
// The wheel scrolls the scroll view under the pointer, or turns the picker's wheel there.
windowEl.addEventListener('wheel', (e) => {
  const el = e.target.closest('.v.wheels, .v.scrolls');
  if (!el) return;
  e.preventDefault();
  const p = windowPoint(e);
  send({type: 'scroll', view: Number(el.dataset.id), dx: e.deltaX / windowScale,
        dy: e.deltaY / windowScale, x: p.x, y: p.y});
}, {passive: false});

document.getElementById('hideKeyboard').addEventListener('click', () => {
  send({type: 'endEditing'});
});
for (const b of document.querySelectorAll('[data-orientation]')) {
  b.addEventListener('click', () => send({type: 'rotate', orientation: Number(b.dataset.orientation)}));
}

// Addresses the program opened outside itself: web and mail addresses as links.
let openedShown = '';
function showOpened(urls) {
  const key = JSON.stringify(urls);
  if (key === openedShown) return;
  openedShown = key;
  const box = document.getElementById('opened');
  box.replaceChildren();
  box.hidden = urls.length === 0;
  if (!urls.length) return;
  box.append('Opened: ');
  for (const u of urls) {
    const link = isWebAddress(u) || /^mailto:/i.test(u);
    const item = box.appendChild(document.createElement(link ? 'a' : 'span'));
    item.textContent = u;
    if (link) {
      item.href = u;
      item.target = '_blank';
      item.rel = 'noopener noreferrer';
    }
  }
}

// The stand-in hardware's feeds: each offers a file to load, buttons, and what is in range with
// buttons of its own. A refused request shows the program's answer (a file's faulty line).
let devicesShown = '';
function deviceRequest(feed, request) {
  const answer = document.getElementById('deviceAnswer');
  sending = sending.then(async () => {
    const r = await post({type: 'device', feed, ...request});
    const said = r.ok ? '' : (await r.text()).trim();
    answer.hidden = r.ok;
    answer.textContent = said || `The program refused the request (HTTP ${r.status}).`;
  }).catch(() => setStatus('disconnected', true));
}
function deviceButtons(box, feed, buttons) {
  for (const b of buttons || []) {
    const button = box.appendChild(document.createElement('button'));
    button.type = 'button';
    button.textContent = b.label;
    button.addEventListener('click', () => deviceRequest(feed, b.request));
  }
}
function showDevices(feeds) {
  const key = JSON.stringify(feeds);
  if (key === devicesShown) return;
  devicesShown = key;
  document.getElementById('devices').hidden = feeds.length === 0;
  const box = document.getElementById('feeds');
  box.replaceChildren();
  for (const f of feeds) {
    box.appendChild(document.createElement('h3')).textContent = f.title;
    const row = box.appendChild(document.createElement('div'));
    row.className = 'row';
    if (f.file) {
      const label = row.appendChild(document.createElement('label'));
      label.textContent = `${f.file.label}: `;
      const input = label.appendChild(document.createElement('input'));
      input.type = 'file';
      input.addEventListener('change', async () => {
        const file = input.files[0];
        if (!file) return;
        deviceRequest(f.feed, {action: f.file.action, name: file.name, text: await file.text()});
        input.value = '';
      });
    }
    if (f.input) {
      const label = row.appendChild(document.createElement('label'));
      label.textContent = `${f.input.label}: `;
      const input = label.appendChild(document.createElement('input'));
      input.type = 'text';
      input.placeholder = f.input.placeholder || '';
      const send = row.appendChild(document.createElement('button'));
      send.type = 'button';
      send.textContent = f.input.button;
      send.addEventListener('click', () => {
        deviceRequest(f.feed, {action: f.input.action, text: input.value});
      });
    }
    deviceButtons(row, f.feed, f.buttons);
    for (const item of f.items || []) {
      const line = box.appendChild(document.createElement('div'));
      line.className = 'item';
      line.appendChild(document.createElement('span')).textContent = item.text;
      deviceButtons(line, f.feed, item.buttons);
    }
  }
}

// The sounds the program played last (there is no speaker): file and time.
let soundsShown = '';
function showSounds(sounds) {
  const key = JSON.stringify(sounds);
  if (key === soundsShown) return;
  soundsShown = key;
  const box = document.getElementById('sounds');
  box.replaceChildren();
  box.hidden = sounds.length === 0;
  if (!sounds.length) return;
  box.append('Sounds: ');
  // Times count seconds from 2001-01-01 UTC.
  const epoch = Date.UTC(2001, 0, 1);
  for (const s of sounds) {
    const item = box.appendChild(document.createElement('span'));
    item.textContent = `${s.file} ${new Date(epoch + s.time * 1000).toLocaleTimeString()}`;
  }
}

// An address handed to the program from outside, as a sign-in redirect or a received file.
document.getElementById('incoming').addEventListener('submit', (e) => {
  e.preventDefault();
  const input = e.target.elements.url;
  if (input.value.trim()) send({type: 'url', url: input.value.trim()});
  input.value = '';
});

function sleep(ms) {
  return new Promise((resolve) => setTimeout(resolve, ms));
}

async function poll() {
  for (;;) {
    try {
      const r = await fetch(`tree?since=${version}`, {cache: 'no-store'});
      if (r.status === 403) {
        setStatus('refused', true);
        return;
      }
      if (r.ok) {
        const t = await r.json();
        if (t.version !== version) {
          version = t.version;
          render(t);
        }
        setStatus(`live · ${t.version}`);
      } else {
        await sleep(500);
      }
    } catch (e) {
      setStatus('disconnected', true);
      await sleep(1000);
    }
  }
}

poll();
