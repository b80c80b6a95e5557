// Shows the application's window as the server describes it and sends back what the person
// does. Each view becomes an absolutely placed element, kept by the view's id between trees so
// that focus, frames and selections survive updates. The application decides everything: typing
// and choices are sent, and the page shows them once the next tree arrives.
'use strict';

const windowEl = document.getElementById('window');
const keyboardEl = document.getElementById('keyboard');
const statusEl = document.getElementById('status');
const elements = new Map();  // view id -> element
let version = 0;
let tree = null;
let inputSeq = 0;  // numbers the typing sent; the tree says up to which one it has played
let sending = Promise.resolve();
let composing = null;  // the field being composed in, with its text and selection before

// Times are seconds since 2001-01-01 UTC in the application.
const EPOCH_2001 = 978307200;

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

function setImage(img, picture) {
  const src = imageUrl(picture.src);
  if (img.getAttribute('src') !== src) img.setAttribute('src', src);
}

// A picture filling its box; a stretchable one keeps its caps (in points of the picture) and
// stretches the one column and row after them, as the application draws it.
function showBackdrop(container, picture) {
  let b = container.querySelector(':scope > .backdrop');
  if (!picture) {
    if (b) b.remove();
    return;
  }
  if (!b) {
    b = container.insertBefore(document.createElement('div'), container.firstChild);
    b.className = 'backdrop';
  }
  const url = `url("${imageUrl(picture.src)}")`;
  const caps = picture.caps || [0, 0];
  const [left, top] = caps;
  const right = left > 0 && left + 1 <= picture.width ? picture.width - left - 1 : 0;
  const bottom = top > 0 && top + 1 <= picture.height ? picture.height - top - 1 : 0;
  const s = picture.scale || 1;
  const style = b.style;
  if (left + right + top + bottom === 0) {
    style.borderImage = '';
    style.borderWidth = '0';
    style.backgroundImage = url;
    return;
  }
  style.backgroundImage = '';
  style.borderWidth = `${top}px ${right}px ${bottom}px ${left}px`;
  style.borderImage = `${url} ${top * s} ${right * s} ${bottom * s} ${left * s} fill / ` +
      `${top}px ${right}px ${bottom}px ${left}px stretch`;
}

function part(el, cls, tag = 'div') {
  let p = el.querySelector(`:scope > .${cls}`);
  if (!p) {
    p = document.createElement(tag);
    p.className = cls;
    const kids = el.querySelector(':scope > .kids');
    el.insertBefore(p, cls === 'paint' ? el.firstChild : kids);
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
  s.opacity = node.alpha ?? '';
  s.borderRadius = node.cornerRadius ? `${node.cornerRadius}px` : '';
  s.boxShadow = node.border ? `inset 0 0 0 ${node.border.width}px ${node.border.color}` : '';
  s.backgroundColor = '';
  s.backgroundImage = '';
  if (typeof node.background === 'string') {
    s.backgroundColor = node.background;
  } else if (node.background && node.background.pattern) {
    const p = node.background.pattern;
    s.backgroundImage = `url("${imageUrl(p.src)}")`;
    s.backgroundSize = `${p.width}px ${p.height}px`;
    s.backgroundRepeat = 'repeat';
  }
  el.classList.toggle('clip', !!node.clips);
  el.dataset.id = node.id;
  el.dataset.type = node.type;
  if (node.name) el.dataset.name = node.name; else delete el.dataset.name;
  if (node.tag) el.dataset.tag = node.tag; else delete el.dataset.tag;
  el.classList.toggle('scrolls', !!node.scrolls);
}

function paint(el, node) {
  const existing = el.querySelector(':scope > .paint');
  if (!node.drawing) {
    if (existing) existing.remove();
    return;
  }
  const img = existing || part(el, 'paint', 'img');
  img.alt = '';
  setImage(img, {src: node.drawing});
}

// Fills the span with the node's styled runs, or with its plain text.
function fillText(span, node, text) {
  if (node.runs) {
    span.textContent = '';
    for (const run of node.runs) {
      const r = span.appendChild(document.createElement('span'));
      r.textContent = run.text;
      if (run.font) r.style.font = cssFont(run.font);
      if (run.color) r.style.color = run.color;
    }
  } else if (span.textContent !== text) {
    span.textContent = text;
  }
}

function textSpan(container, node, text) {
  let span = container.firstElementChild;
  if (!span) span = container.appendChild(document.createElement('span'));
  fillText(span, node, text);
  return span;
}

const justify = {left: 'flex-start', center: 'center', right: 'flex-end'};

function showLabel(el, node) {
  const c = part(el, 'content');
  c.classList.add('text');
  const one = node.lines === 1;
  c.classList.toggle('one', one);
  c.classList.toggle('many', !one);
  c.style.font = cssFont(node.font);
  c.style.color = node.color;
  c.style.justifyContent = justify[node.align];
  c.style.textAlign = node.align;
  c.style.textShadow = node.shadow ? `${node.shadow.dx}px ${node.shadow.dy}px 0 ${node.shadow.color}` : '';
  c.style.opacity = node.enabled === false ? '0.5' : '';
  const span = textSpan(c, node, node.text ?? '');
  span.style.webkitLineClamp = node.lines > 1 ? String(node.lines) : '';
}

// Edge insets [top, left, bottom, right] move a button's picture or title.
function shift(insets) {
  if (!insets) return '';
  const [top, left, bottom, right] = insets;
  return `translate(${left - right}px, ${top - bottom}px)`;
}

const buttonJustify = ['center', 'flex-start', 'flex-end', 'stretch'];

function showButton(el, node) {
  const c = part(el, 'content');
  c.classList.add('button');
  c.style.justifyContent = buttonJustify[node.hAlign] || 'center';
  c.style.font = cssFont(node.font);
  c.style.color = node.titleColor;
  c.style.padding = node.insets ? node.insets.map((v) => `${v}px`).join(' ') : '';
  showBackdrop(c, node.backgroundImage);
  let img = c.querySelector(':scope > img');
  if (node.image) {
    if (!img) img = c.insertBefore(document.createElement('img'), c.querySelector(':scope > span'));
    img.alt = '';
    img.style.width = `${node.image.width}px`;
    img.style.height = `${node.image.height}px`;
    img.style.maxWidth = '100%';
    img.style.maxHeight = '100%';
    img.style.objectFit = 'contain';
    img.style.transform = shift(node.imageInsets);
    setImage(img, node.image);
  } else if (img) {
    img.remove();
  }
  let span = c.querySelector(':scope > span');
  if (!span) span = c.appendChild(document.createElement('span'));
  span.style.transform = shift(node.titleInsets);
  fillText(span, node, node.title);
}

const fits = ['fill', 'contain', 'cover', 'fill', 'none', 'none', 'none', 'none', 'none'];
const positions = ['center', 'center', 'center', 'center', 'center', 'top', 'bottom', 'left', 'right'];

function showImage(el, node) {
  const c = part(el, 'content');
  let img = c.querySelector('img');
  const stretches = node.image && node.image.caps;
  showBackdrop(c, stretches ? node.image : null);
  if (!node.image || stretches) {
    if (img) img.remove();
    return;
  }
  if (!img) {
    img = c.appendChild(document.createElement('img'));
    img.className = 'picture';
    img.alt = '';
  }
  img.style.objectFit = fits[node.contentMode] || 'fill';
  img.style.objectPosition = positions[node.contentMode] || 'center';
  setImage(img, node.image);
}

const inputModes = ['text', 'text', 'text', 'url', 'numeric', 'tel', 'text', 'email', 'decimal'];
const borders = ['', 'line', 'bezel', 'rounded'];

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
  input.style.color = node.color;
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

function showField(el, node) {
  const input = editable(el, node, 'input');
  input.type = node.secure ? 'password' : 'text';
  input.placeholder = node.placeholder;
  input.inputMode = inputModes[node.keyboard] || 'text';
  input.className = `field ${borders[node.borderStyle] || ''}`;
  input.disabled = node.enabled === false;
  placeFieldText(input, node);
}

// A field with side views keeps its text between them.
function placeFieldText(input, node) {
  const s = input.style;
  if (!node.textRect) {
    s.position = s.left = s.width = '';
    return;
  }
  s.position = 'absolute';
  s.left = `${node.textRect[0]}px`;
  s.width = `${node.textRect[2]}px`;
}

function showTextView(el, node) {
  const area = editable(el, node, 'textarea');
  area.readOnly = !node.editable;
}

function showSwitch(el, node) {
  const c = part(el, 'content');
  c.classList.add('switch');
  c.classList.toggle('on', node.on);
  c.style.background = node.on ? node.onTint : '';
}

function showSegments(el, node) {
  const c = part(el, 'content');
  // Segments drawn with pictures (background by state, divider by the two neighbours) have
  // no outline of their own.
  const pictured = node.segments.some((seg) => seg.backgroundImage);
  c.style.border = pictured ? '' : `1px solid ${node.tint}`;
  c.style.borderRadius = pictured ? '' : '4px';
  c.style.overflow = 'hidden';
  while (c.children.length > node.segments.length) c.lastChild.remove();
  node.segments.forEach((seg, i) => {
    let s = c.children[i];
    if (!s) s = c.appendChild(document.createElement('div'));
    s.className = `segment${seg.enabled ? '' : ' off'}`;
    const [x, y, w, h] = seg.frame;
    Object.assign(s.style, {left: `${x}px`, top: `${y}px`, width: `${w}px`, height: `${h}px`});
    const chosen = i === node.selectedIndex;
    if (pictured) {
      const layers = [];
      if (seg.divider) {
        layers.push(`url("${imageUrl(seg.divider.src)}") left / ${seg.divider.width}px 100% ` +
            'no-repeat');
      }
      if (seg.backgroundImage) {
        layers.push(`url("${imageUrl(seg.backgroundImage.src)}") 0 0 / 100% 100% no-repeat`);
      }
      s.style.background = layers.join(', ');
      s.style.borderLeft = '';
    } else {
      s.style.background = chosen ? node.tint : '';
      s.style.borderLeft = i ? `1px solid ${node.tint}` : '';
    }
    s.style.color = seg.titleColor ?? (chosen ? '#fff' : node.tint);
    if (seg.image) {
      s.textContent = '';
      const img = s.appendChild(document.createElement('img'));
      img.alt = '';
      setImage(img, seg.image);
    } else if (s.textContent !== (seg.title ?? '')) {
      s.textContent = seg.title ?? '';
    }
  });
}

function showPicker(el, node) {
  const c = part(el, 'content');
  c.classList.add('picker');
  while (c.children.length > node.components.length) c.lastChild.remove();
  node.components.forEach((comp, i) => {
    let select = c.children[i];
    if (!select) {
      select = c.appendChild(document.createElement('select'));
      select.size = 5;
      select.addEventListener('change', () => {
        send({type: 'pick', view: Number(el.dataset.id), component: i, row: select.selectedIndex});
      });
    }
    const titles = comp.rows;
    if (select.options.length !== titles.length ||
        titles.some((t, r) => select.options[r].text !== t)) {
      select.textContent = '';
      for (const t of titles) select.appendChild(new Option(t));
    }
    if (select.selectedIndex !== comp.selected) select.selectedIndex = comp.selected;
  });
}

function pad(n) {
  return String(n).padStart(2, '0');
}

// Date pickers show the application's date in this computer's time zone, as the phone would.
function showDate(el, node) {
  const c = part(el, 'content');
  c.classList.add('date');
  let input = c.querySelector('input');
  const types = ['time', 'date', 'datetime-local', 'time'];
  if (!input) {
    input = c.appendChild(document.createElement('input'));
    input.addEventListener('change', () => {
      const mode = Number(el.dataset.mode);
      let seconds;
      if (mode === 3) {
        const [h, m] = input.value.split(':').map(Number);
        seconds = (h * 60 + m) * 60;
      } else {
        const shown = new Date((Number(el.dataset.date) + EPOCH_2001) * 1000);
        let d;
        if (mode === 0) {
          const [h, m] = input.value.split(':').map(Number);
          d = new Date(shown);
          d.setHours(h, m, 0, 0);
        } else if (mode === 1) {
          const [y, mo, day] = input.value.split('-').map(Number);
          d = new Date(shown);
          d.setFullYear(y, mo - 1, day);
        } else {
          d = new Date(input.value);
        }
        seconds = d.getTime() / 1000 - EPOCH_2001;
      }
      if (Number.isFinite(seconds)) send({type: 'date', view: Number(el.dataset.id), date: seconds});
    });
  }
  input.type = types[node.mode] || 'datetime-local';
  el.dataset.mode = node.mode;
  el.dataset.date = node.date;
  let value;
  if (node.mode === 3) {
    const minutes = Math.floor(node.countDownDuration / 60);
    value = `${pad(Math.floor(minutes / 60))}:${pad(minutes % 60)}`;
  } else {
    const d = new Date((node.date + EPOCH_2001) * 1000);
    const date = `${d.getFullYear()}-${pad(d.getMonth() + 1)}-${pad(d.getDate())}`;
    const time = `${pad(d.getHours())}:${pad(d.getMinutes())}`;
    value = node.mode === 0 ? time : node.mode === 1 ? date : `${date}T${time}`;
  }
  if (document.activeElement !== input && input.value !== value) input.value = value;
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

function showSpinner(el, node) {
  const c = part(el, 'content');
  let s = c.querySelector('.spinner');
  if (!node.animating) {
    if (s) s.remove();
    return;
  }
  if (!s) s = c.appendChild(document.createElement('div'));
  s.className = `spinner${node.large ? ' large' : ''}`;
  s.style.color = node.color;
}

function showProgress(el, node) {
  const c = part(el, 'content');
  c.style.background = node.track;
  c.style.borderRadius = '2px';
  let bar = c.querySelector('.bar');
  if (!bar) bar = c.appendChild(document.createElement('div'));
  bar.className = 'bar';
  bar.style.height = '100%';
  bar.style.borderRadius = '2px';
  bar.style.width = `${Math.round(node.progress * 100)}%`;
  bar.style.background = node.tint;
}

const shows = {
  label: showLabel,
  button: showButton,
  image: showImage,
  field: showField,
  textview: showTextView,
  switch: showSwitch,
  segments: showSegments,
  picker: showPicker,
  date: showDate,
  web: showWeb,
  spinner: showSpinner,
  progress: showProgress,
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
  paint(el, node);
  const show = shows[node.kind];
  if (show) show(el, node);
  if (node.alert) el.title = [node.alert.title, node.alert.message].filter(Boolean).join('\n');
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

function render(t) {
  tree = t;
  const {width, height} = t.screen;
  windowEl.style.width = `${width}px`;
  windowEl.style.height = `${height}px`;
  const seen = new Set();
  const rootEl = update(t.root, [t.root.frame[0], t.root.frame[1]], seen);
  if (windowEl.firstChild !== rootEl) windowEl.replaceChildren(rootEl);
  for (const [id, el] of elements) {
    if (!seen.has(id)) {
      el.remove();
      elements.delete(id);
    }
  }
  showOpened(t.opened || []);
  showDevices(t.devices || []);
  showSounds(t.sounds || []);
  keyboardEl.hidden = !t.keyboard.visible;
  keyboardEl.style.width = `${width}px`;
  keyboardEl.style.height = `${t.keyboard.height}px`;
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

// Window points of a pointer event.
function windowPoint(e) {
  const r = windowEl.getBoundingClientRect();
  return {x: e.clientX - r.left, y: e.clientY - r.top};
}

function viewIdAt(target, cls) {
  const el = target.closest(cls ? `.v.${cls}` : '.v');
  return el ? Number(el.dataset.id) : null;
}

// ---- Fingers: the pointer is played on the application as a finger, phase by phase, and the
// application decides what it was (a tap, a long press, a drag, a swipe). The page's own
// controls (picker lists, date inputs, web pages) keep the pointer to themselves.
let finger = null;  // {id, last} while the pointer is down on the window
let queuedMove = null;  // a move not sent yet: later moves only update it

function nativeTarget(e) {
  return e.target.closest('select, .date, iframe');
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
windowEl.addEventListener('wheel', (e) => {
  const view = viewIdAt(e.target, 'scrolls');
  if (view === null) return;
  e.preventDefault();
  send({type: 'scroll', view, dx: e.deltaX, dy: e.deltaY});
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
    answer.hidden = r.ok;
    answer.textContent = r.ok ? '' : await r.text();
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
