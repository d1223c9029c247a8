// The viewer part of the page: opens a DEF file (file input, drop, or openDef() from the build
// part), lists its groups and the chosen group's frames as `spritel inspect` does, plays the
// group on a canvas (def-viewer.js) and offers the group as a GIF, the contact sheet and the
// file taken apart into a zip. Everything it shows comes from the module's calls.
import { addTexts, applyTexts, onLanguageChange, t } from './i18n.js';
import { FramePlayer, ZOOMS, BACKGROUNDS } from './def-viewer.js';
import { offerDownload } from './downloads.js';
import { storedZip } from './zip.js';
import './viewer-texts.js';

let page;
let section;
let player;
const shown = { bytes: null, name: '', outline: null, group: -1, apart: null };
let pending = 0;   // calls under way; the section is aria-busy while there are any
let opening = 0;   // the latest open; an earlier one that answers later is dropped
let opened = 0;    // opens answered, shown or refused (data-opened, for whoever waits on one)
let drawing = 0;   // the same for a group's frames
const $ = (id) => section.querySelector(`#${id}`);

const markup = `
<div class="viewer-top">
  <label class="file-button"><input type="file" id="viewer-file" accept=".def,application/octet-stream">
    <span data-text="viewer.open"></span></label>
  <span class="viewer-drop-hint" data-text="viewer.dropHint"></span>
  <p id="viewer-summary" class="viewer-summary"></p>
</div>
<p id="viewer-error" class="error" role="alert" hidden></p>
<div id="viewer-body" class="viewer-body" hidden>
  <div class="viewer-lists">
    <table id="viewer-groups" class="viewer-table">
      <caption data-text="viewer.groups"></caption>
      <thead><tr><th data-text="viewer.group.position"></th><th data-text="viewer.group.number"></th><th data-text="viewer.group.frames"></th></tr></thead>
      <tbody></tbody>
    </table>
    <div class="viewer-scroll"><table id="viewer-frames" class="viewer-table">
      <caption data-text="viewer.frames"></caption>
      <thead><tr><th data-text="viewer.frame.name"></th><th data-text="viewer.frame.offset"></th><th data-text="viewer.frame.format"></th>
        <th data-text="viewer.frame.full"></th><th data-text="viewer.frame.box"></th><th data-text="viewer.frame.margins"></th>
        <th data-text="viewer.frame.data"></th></tr></thead>
      <tbody></tbody>
    </table></div>
    <section class="viewer-chosen" aria-labelledby="viewer-chosen-title">
      <h2 id="viewer-chosen-title" data-text="viewer.chosen"></h2>
      <dl id="viewer-facts" class="viewer-facts"></dl>
    </section>
  </div>
  <div class="viewer-picture">
    <div class="viewer-stage"><canvas id="viewer-canvas" role="img"></canvas></div>
    <div class="viewer-controls">
      <button type="button" id="viewer-previous" data-text="viewer.previous"></button>
      <button type="button" id="viewer-play"></button>
      <button type="button" id="viewer-next" data-text="viewer.next"></button>
      <label><span data-text="viewer.speed"></span> <input type="number" id="viewer-speed" min="1" max="60" value="10">
        <span data-text="viewer.fps"></span></label>
      <label><span data-text="viewer.zoom"></span> <select id="viewer-zoom">${ZOOMS.map((z) => `<option value="${z}">x${z}</option>`).join('')}</select></label>
      <label><span data-text="viewer.background"></span> <select id="viewer-background">${BACKGROUNDS.map((b) =>
        `<option value="${b}" data-text="viewer.background.${b}"></option>`).join('')}</select></label>
      <span id="viewer-position" class="viewer-position" aria-live="polite"></span>
    </div>
    <div class="viewer-legend">
      <label><input type="checkbox" id="viewer-mark" checked> <span data-text="viewer.mark"></span></label>
      <span id="viewer-swatches" class="viewer-swatches"></span>
    </div>
    <div class="viewer-downloads">
      <button type="button" id="viewer-gif" data-text="viewer.gif" data-title="viewer.gif.tip"></button>
      <button type="button" id="viewer-sheet" data-text="viewer.sheet" data-title="viewer.sheet.tip"></button>
      <span class="viewer-apart">
        <button type="button" id="viewer-apart" data-text="viewer.apart" data-title="viewer.apart.tip"></button>
        <label><span data-text="viewer.apart.format"></span> <select id="viewer-apart-format">
          <option value="png">PNG</option><option value="bmp">BMP</option></select></label>
      </span>
    </div>
    <div id="viewer-apart-result" class="viewer-apart-result" role="status"></div>
  </div>
</div>`;

export function init(root, shell) {
  section = root;
  page = shell;
  section.innerHTML = markup;
  section.setAttribute('aria-busy', 'false');
  player = new FramePlayer($('viewer-canvas'), showPlayerState);

  $('viewer-file').addEventListener('change', async (event) => {
    const [file] = event.target.files;
    event.target.value = ''; // choosing the same file again opens it again
    if (file) await openFile(file);
  });
  section.addEventListener('dragover', (event) => {
    if (!event.dataTransfer?.types.includes('Files')) return;
    event.preventDefault();
    section.classList.add('viewer-dropping');
  });
  section.addEventListener('dragleave', (event) => {
    if (!section.contains(event.relatedTarget)) section.classList.remove('viewer-dropping');
  });
  section.addEventListener('drop', async (event) => {
    event.preventDefault();
    section.classList.remove('viewer-dropping');
    const files = [...(event.dataTransfer?.files ?? [])];
    if (files.length !== 1) showError(t('viewer.dropOne'));
    else await openFile(files[0]);
  });

  $('viewer-previous').addEventListener('click', () => player.previous());
  $('viewer-next').addEventListener('click', () => player.next());
  $('viewer-play').addEventListener('click', () => player.setPlaying(!player.playing));
  $('viewer-speed').addEventListener('change', () => player.setSpeed(speed()));
  $('viewer-zoom').addEventListener('change', (event) => player.setZoom(Number(event.target.value)));
  $('viewer-zoom').value = String(player.zoom);
  $('viewer-background').addEventListener('change', (event) => player.setBackground(event.target.value));
  $('viewer-mark').addEventListener('change', () => chooseGroup(shown.group, player.index));
  $('viewer-gif').addEventListener('click', saveGif);
  $('viewer-sheet').addEventListener('click', saveSheet);
  $('viewer-apart').addEventListener('click', takeApart);
  document.addEventListener('keydown', keyPressed);
  listKeys($('viewer-groups'), (row) => chooseGroup(row));
  listKeys($('viewer-frames'), (row) => player.show(row));

  call('specialIndexColours').then(drawLegend);
  onLanguageChange(redraw);
  redraw();
}

// Opens `bytes` as the DEF file `name` and shows the viewer. A file that cannot be shown gives
// one message and leaves what was shown. Resolves to whether it was shown.
export async function openDef(bytes, name = 'frames.def') {
  try {
    return await show(bytes, name);
  } finally {
    section.dataset.opened = String(++opened);
  }
}

async function show(bytes, name) {
  page.showTab('viewer-page');
  const mine = ++opening;
  busy(t('viewer.reading', name));
  const outline = await call('inspect', [bytes]);
  if (mine !== opening) return false;
  if (!outline.ok) return refuse(name, `${name}: ${outline.error}`);
  const first = outline.groups.length === 0 ? { ok: true, frames: [] }
    : await call('groupFrames', [bytes, { name, group: 0, markSpecial: markSpecial() }]);
  if (mine !== opening) return false;
  if (!first.ok) return refuse(name, first.error);
  Object.assign(shown, { bytes, name, outline, group: 0 });
  showError('');
  $('viewer-body').hidden = false;
  shown.apart = null;
  drawApartReport();
  drawGroups();
  showGroup(0, first.frames, 0);
  redraw();
  busy('');
  return true;
}

async function openFile(file) {
  return openDef(new Uint8Array(await track(file.arrayBuffer())), file.name);
}

// A call of the module, the section marked busy until it answers. A call the build part's cancel
// cut short (it restarts the worker) answers as a failure that says so.
function call(name, args = []) {
  return track(page.client.call(name, args))
    .then((answer) => (answer?.cancelled ? { ok: false, error: t('viewer.restarted') } : answer));
}

function track(promise) {
  section.setAttribute('aria-busy', String(++pending > 0));
  return promise.finally(() => section.setAttribute('aria-busy', String(--pending > 0)));
}

function refuse(name, message) {
  void name;
  busy('');
  showError(shown.bytes ? `${message}\n${t('viewer.stillShown', shown.name)}` : message);
  return false;
}

async function chooseGroup(group, frame = 0) {
  if (!shown.outline || !shown.outline.groups[group]) return;
  const mine = ++drawing;
  const answer = await call('groupFrames', [shown.bytes, { name: shown.name, group, markSpecial: markSpecial() }]);
  if (mine !== drawing) return;
  if (!answer.ok) { showError(answer.error); return; }
  showError('');
  showGroup(group, answer.frames, frame);
}

function showGroup(group, frames, frame) {
  shown.group = group;
  for (const [i, row] of [...$('viewer-groups').tBodies[0].rows].entries()) row.setAttribute('aria-selected', String(i === group));
  drawFrames();
  player.setFrames(frames, frame);
}

function drawGroups() {
  const body = $('viewer-groups').tBodies[0];
  body.replaceChildren(...shown.outline.groups.map((group, i) =>
    row([String(i + 1), String(group.number), String(group.frames.length)], i === shown.group)));
}

function drawFrames() {
  const frames = shown.outline.groups[shown.group]?.frames ?? [];
  $('viewer-frames').tBodies[0].replaceChildren(...frames.map((f, i) => row([
    f.name, String(f.offset), String(f.format), size(f.fullWidth, f.fullHeight), size(f.width, f.height),
    `${f.leftMargin}, ${f.topMargin}`, String(f.dataSize)], i === player.index)));
}

function row(cells, selected) {
  const tr = document.createElement('tr');
  tr.tabIndex = 0;
  tr.setAttribute('aria-selected', String(selected));
  for (const text of cells) tr.insertCell().textContent = text;
  return tr;
}

// Rows of a table chosen by click, Enter or Space; Up and Down move the choice.
function listKeys(table, choose) {
  const indexOf = (tr) => [...table.tBodies[0].rows].indexOf(tr);
  table.addEventListener('click', (event) => {
    const tr = event.target.closest('tbody tr');
    if (tr) choose(indexOf(tr));
  });
  table.addEventListener('keydown', (event) => {
    const tr = event.target.closest('tbody tr');
    if (!tr) return;
    const rows = table.tBodies[0].rows;
    let to = null;
    if (event.key === 'ArrowDown') to = Math.min(indexOf(tr) + 1, rows.length - 1);
    else if (event.key === 'ArrowUp') to = Math.max(indexOf(tr) - 1, 0);
    else if (event.key === 'Enter' || event.key === ' ') to = indexOf(tr);
    if (to === null) return;
    event.preventDefault();
    event.stopPropagation();
    rows[to].focus();
    choose(to);
  });
}

// The window's keys: Space plays or pauses, Left and Right step, Home and End go to the first
// and last frame, + and - zoom; not while a text field or list has the key.
function keyPressed(event) {
  if (!shown.outline || section.hidden || event.ctrlKey || event.altKey || event.metaKey) return;
  const inside = event.target.closest?.('main > section');
  if ((inside && inside !== section) || event.target.closest?.('input, select, textarea, header')) return;
  const onButton = event.target.closest?.('button');
  const zoomStep = (step) => {
    const next = ZOOMS[Math.min(Math.max(ZOOMS.indexOf(player.zoom) + step, 0), ZOOMS.length - 1)];
    player.setZoom(next);
    $('viewer-zoom').value = String(next);
  };
  const actions = {
    ' ': () => player.setPlaying(!player.playing),
    ArrowRight: () => player.next(),
    ArrowLeft: () => player.previous(),
    Home: () => player.first(),
    End: () => player.last(),
    '+': () => zoomStep(1),
    '=': () => zoomStep(1),
    '-': () => zoomStep(-1),
  };
  const action = actions[event.key];
  if (!action || (onButton && event.key === ' ')) return;
  event.preventDefault();
  action();
}

// What changes with the frame shown: the frame list's choice, the position, the facts, the
// buttons.
function showPlayerState() {
  const rows = $('viewer-frames').tBodies[0].rows;
  for (const [i, tr] of [...rows].entries()) tr.setAttribute('aria-selected', String(i === player.index));
  rows[player.index]?.scrollIntoView?.({ block: 'nearest' });
  const count = player.count;
  $('viewer-position').textContent = count ? t('viewer.position', player.index + 1, count) : '';
  $('viewer-play').textContent = t(player.playing ? 'viewer.pause' : 'viewer.play');
  for (const id of ['viewer-previous', 'viewer-next']) $(id).disabled = count < 2;
  $('viewer-play').disabled = count < 2 && !player.playing;
  $('viewer-gif').disabled = count === 0;
  drawFacts();
}

function drawFacts() {
  const frame = shown.outline?.groups[shown.group]?.frames[player.index];
  const facts = $('viewer-facts');
  facts.replaceChildren();
  if (!frame) return;
  $('viewer-canvas').setAttribute('aria-label', t('viewer.canvasLabel', frame.name, player.index + 1, player.count));
  const fact = (key, value) => {
    const dt = document.createElement('dt');
    dt.textContent = t(key);
    const dd = document.createElement('dd');
    dd.textContent = value;
    facts.append(dt, dd);
  };
  fact('viewer.frame.name', frame.name);
  fact('viewer.frame.offset', String(frame.offset));
  fact('viewer.frame.format', String(frame.format));
  fact('viewer.frame.full', size(frame.fullWidth, frame.fullHeight));
  fact('viewer.frame.box', size(frame.width, frame.height));
  fact('viewer.frame.margins', `${frame.leftMargin}, ${frame.topMargin}`);
  fact('viewer.frame.data', String(frame.dataSize));
  fact('viewer.frame.notes', frame.notes.length ? frame.notes.join('; ') : t('viewer.frame.noNotes'));
}

function drawLegend(colours) {
  if (!Array.isArray(colours)) return;
  $('viewer-swatches').replaceChildren(...colours.map((colour, index) => {
    const item = document.createElement('span');
    item.className = 'viewer-swatch';
    const box = document.createElement('span');
    box.className = index === 0 ? 'viewer-swatch-box viewer-transparent' : 'viewer-swatch-box';
    if (index > 0) box.style.background = `rgb(${colour[0]} ${colour[1]} ${colour[2]})`;
    const label = document.createElement('span');
    if (index === 0) label.dataset.text = 'viewer.transparent';
    label.textContent = index === 0 ? t('viewer.transparent') : String(index);
    item.append(box, label);
    return item;
  }));
}

function redraw() {
  applyTexts(section);
  if (!shown.outline) {
    $('viewer-summary').textContent = t('viewer.none');
  } else {
    const o = shown.outline;
    $('viewer-summary').textContent = t('viewer.summary', shown.name, o.fileSize, o.typeCode.toString(16).padStart(2, '0'),
      size(o.width, o.height), o.groups.length, o.frameRecords);
  }
  showPlayerState();
  drawApartReport();
}

const stem = () => shown.name.replace(/\.[^.]*$/, '') || 'frames';
const size = (width, height) => `${width} x ${height}`;
const speed = () => Math.min(60, Math.max(1, Math.round(Number($('viewer-speed').value) || 10)));
const markSpecial = () => $('viewer-mark').checked;

function showError(message) {
  const line = $('viewer-error');
  line.textContent = message;
  line.hidden = message === '';
}

function busy(text) { page.status(text); }

async function saveGif() {
  const number = shown.outline.groups[shown.group].number;
  busy(t('viewer.making', `${stem()}-group${number}.gif`));
  const answer = await call('groupGif', [shown.bytes, { name: shown.name, group: number, fps: speed() }]);
  busy('');
  if (!answer.ok) { showError(answer.error); return; }
  offerDownload(answer.gif, `${stem()}-group${number}.gif`, 'image/gif');
}

async function saveSheet() {
  busy(t('viewer.making', `${stem()}-sheet.png`));
  const answer = await call('contactSheet', [shown.bytes, { name: shown.name }]);
  busy('');
  if (!answer.ok) { showError(answer.error); return; }
  offerDownload(answer.png, `${stem()}-sheet.png`, 'image/png');
}

// extract() into a zip: the pictures and the DefList (or the listing) in a folder named after
// the DEF, as `spritel extract` writes them into the folder it is given.
async function takeApart() {
  const format = $('viewer-apart-format').value;
  busy(t('viewer.making', `${stem()}.zip`));
  const answer = await call('extract', [shown.bytes, { name: shown.name, format }]);
  busy('');
  if (!answer.ok) { showError(answer.error); return; }
  let zip;
  try {
    zip = storedZip(Object.entries(answer.files).map(([name, bytes]) => ({ name: `${stem()}/${name}`, bytes })));
  } catch (error) {
    showError(`${stem()}.zip: ${error.message}`);
    return;
  }
  offerDownload(zip, `${stem()}.zip`, 'application/zip');
  shown.apart = answer;
  drawApartReport();
}

// What the last "take apart" gave: the archive's contents, or why it holds pictures only.
function drawApartReport() {
  const answer = shown.apart;
  if (!answer) { $('viewer-apart-result').replaceChildren(); return; }
  const lines = answer.picturesOnly
    ? [t('viewer.apart.picturesOnly', `${stem()}.zip`, answer.pictures, answer.entries, `${stem()}/${answer.project}`),
      t('viewer.apart.reason', answer.picturesOnlyReason)]
    : [t('viewer.apart.done', `${stem()}.zip`, answer.pictures, answer.entries, `${stem()}/${answer.project}`),
      ...(answer.sharesRecords ? [t('viewer.apart.shares')] : []),
      ...(answer.rebuildDifferences.length
        ? [t('viewer.apart.differs', answer.rebuildDifferences.length), ...answer.rebuildDifferences] : [])];
  $('viewer-apart-result').replaceChildren(...lines.map((text) => Object.assign(document.createElement('p'), { textContent: text })));
}
