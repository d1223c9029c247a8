// The frame list as the window shows it: rows numbered from 1, separators with the number of the
// group they close (the module's numbers), a check mark per row. Rows move by drag or, focused,
// by Alt+Up/Down and the ↑/↓ buttons; Delete removes the focused row. The list holds entries
// only; every rule about them (groups, numbers, the DefList) is the module's.
import { addTexts, t } from './i18n.js';

addTexts(
  {
    'build.list.group': 'grupa {0}',
    'build.list.groupUnknown': 'grupa ?',
    'build.list.up': 'W górę',
    'build.list.down': 'W dół',
    'build.list.remove': 'Wytnij Plik',
    'build.list.check': 'Zaznaczenie (obramowanie)',
    'build.list.empty': 'Lista klatek jest pusta: upuść tu pliki albo wybierz je powyżej.',
    'build.list.missing': 'Brak pliku',
    'build.list.label': 'Lista klatek',
  },
  {
    'build.list.group': 'group {0}',
    'build.list.groupUnknown': 'group ?',
    'build.list.up': 'Up',
    'build.list.down': 'Down',
    'build.list.remove': 'Remove',
    'build.list.check': 'Check mark (border)',
    'build.list.empty': 'The frame list is empty: drop files here or choose them above.',
    'build.list.missing': 'Missing file',
    'build.list.label': 'Frame list',
  });

// One row's markup, cloned for every row: thousands of rows cost one clone each, and the list
// listens for all of them (clicks, marks, keys, drags) in one place.
function rowTemplate() {
  const row = document.createElement('li');
  row.className = 'row';
  row.tabIndex = 0;
  row.draggable = true;
  row.innerHTML = '<span class="position"></span><input type="checkbox"><span class="text"></span>'
    + '<button type="button" data-action="up">↑</button><button type="button" data-action="down">↓</button>'
    + '<button type="button" data-action="remove">✕</button>';
  for (const [action, key] of [['up', 'build.list.up'], ['down', 'build.list.down'], ['remove', 'build.list.remove']]) {
    const button = row.querySelector(`[data-action="${action}"]`);
    button.title = t(key);
    button.setAttribute('aria-label', t(key));
  }
  row.querySelector('input').title = t('build.list.check');
  return row;
}

const indexOf = (element) => Number(element.closest('li.row')?.dataset.index ?? -1);

export class FrameList {
  // `onChange(entries)` after every edit by the user.
  constructor(container, onChange) {
    this.container = container;
    this.onChange = onChange;
    this.entries = [];
    this.groups = [];
    this.missing = new Set();
    this.focused = null;
    this.list = document.createElement('ol');
    this.list.className = 'frame-list';
    container.append(this.list);
    this.listen();
  }

  // entries: [{text, checked, separator}]; groups: the number shown at each separator, in order.
  show(entries, groups, missing = []) {
    this.entries = entries;
    this.groups = groups;
    this.missing = new Set(missing);
    this.draw();
  }

  draw() {
    this.relabelling = null; // a relabel under way stops: the rows are drawn anew
    const focusedIndex = this.focused;
    const hadFocus = this.list.contains(document.activeElement);
    this.list.setAttribute('aria-label', t('build.list.label'));
    if (this.entries.length === 0) {
      const empty = document.createElement('li');
      empty.className = 'empty';
      empty.textContent = t('build.list.empty');
      this.list.replaceChildren(empty);
      return;
    }
    const template = rowTemplate();
    const checkLabel = t('build.list.check');
    const rows = document.createDocumentFragment();
    let group = 0;
    this.entries.forEach((entry, index) => {
      const row = template.cloneNode(true);
      row.dataset.index = String(index);
      const [position, check, text] = row.children;
      position.textContent = String(index + 1);
      check.checked = entry.checked;
      check.setAttribute('aria-label', `${checkLabel} ${index + 1}`);
      if (entry.separator) {
        row.classList.add('separator');
        const number = this.groups[group++];
        text.textContent = number === undefined ? t('build.list.groupUnknown') : t('build.list.group', number);
      } else {
        text.textContent = entry.text;
        if (this.missing.has(entry.text)) {
          row.classList.add('missing');
          row.title = `${t('build.list.missing')}: ${entry.text}`;
        }
      }
      rows.append(row);
    });
    this.list.replaceChildren(rows);
    if (focusedIndex !== null && focusedIndex < this.entries.length && hadFocus)
      this.list.children[focusedIndex].focus();
  }

  // After a change of language: the same rows with the texts of the new one, a slice of rows per
  // frame the browser draws, so that relabelling thousands of rows never holds the page up.
  relabel() {
    if (this.entries.length === 0 || this.list.children.length !== this.entries.length) {
      this.draw();
      return;
    }
    this.list.setAttribute('aria-label', t('build.list.label'));
    const labels = { up: t('build.list.up'), down: t('build.list.down'), remove: t('build.list.remove') };
    const checkLabel = t('build.list.check');
    const missingLabel = t('build.list.missing');
    const entries = this.entries;
    const groupOfRow = [];
    let group = 0;
    for (const entry of entries) groupOfRow.push(entry.separator ? group++ : -1);
    const relabelling = (this.relabelling = {});
    const slice = (start) => {
      if (relabelling !== this.relabelling) return; // a later draw or relabel took over
      const end = Math.min(start + 250, entries.length);
      for (let index = start; index < end; ++index) {
        const entry = entries[index];
        const row = this.list.children[index];
        const [, check, text, ...buttons] = row.children;
        check.title = checkLabel;
        check.setAttribute('aria-label', `${checkLabel} ${index + 1}`);
        for (const button of buttons) {
          button.title = labels[button.dataset.action];
          button.setAttribute('aria-label', labels[button.dataset.action]);
        }
        if (entry.separator) {
          const number = this.groups[groupOfRow[index]];
          text.textContent = number === undefined ? t('build.list.groupUnknown') : t('build.list.group', number);
        } else if (row.classList.contains('missing')) {
          row.title = `${missingLabel}: ${entry.text}`;
        }
      }
      if (end < entries.length) requestAnimationFrame(() => slice(end));
    };
    slice(0);
  }

  listen() {
    const list = this.list;
    list.addEventListener('click', (event) => {
      const button = event.target.closest('button[data-action]');
      if (!button) return;
      const index = indexOf(button);
      if (button.dataset.action === 'remove') this.remove(index);
      else this.move(index, button.dataset.action === 'up' ? index - 1 : index + 1);
    });
    list.addEventListener('change', (event) => {
      if (event.target.type !== 'checkbox') return;
      const index = indexOf(event.target);
      this.edit(() => { this.entries[index].checked = event.target.checked; }, index);
    });
    list.addEventListener('focusin', (event) => {
      const index = indexOf(event.target);
      if (index >= 0) this.focused = index;
    });
    list.addEventListener('keydown', (event) => {
      if (!event.target.matches('li.row')) return;
      this.key(event, indexOf(event.target));
    });
    list.addEventListener('dragstart', (event) => {
      const row = event.target.closest?.('li.row');
      if (!row) return;
      event.dataTransfer.setData('application/x-spritel-row', row.dataset.index);
      event.dataTransfer.effectAllowed = 'move';
      row.classList.add('dragged');
    });
    list.addEventListener('dragend', (event) => event.target.closest?.('li.row')?.classList.remove('dragged'));
    list.addEventListener('dragover', (event) => {
      const row = event.target.closest?.('li.row');
      if (!row || !event.dataTransfer.types.includes('application/x-spritel-row')) return;
      event.preventDefault();
      row.classList.add('drop-target');
    });
    list.addEventListener('dragleave', (event) => event.target.closest?.('li.row')?.classList.remove('drop-target'));
    list.addEventListener('drop', (event) => {
      const row = event.target.closest?.('li.row');
      const from = event.dataTransfer.getData('application/x-spritel-row');
      if (!row || from === '') return;
      event.preventDefault();
      event.stopPropagation();
      this.move(Number(from), Number(row.dataset.index));
    });
  }

  key(event, index) {
    if (event.altKey && (event.key === 'ArrowUp' || event.key === 'ArrowDown')) {
      event.preventDefault();
      this.move(index, event.key === 'ArrowUp' ? index - 1 : index + 1);
    } else if (event.key === 'Delete') {
      event.preventDefault();
      this.remove(index);
    } else if (event.key === 'ArrowUp' || event.key === 'ArrowDown') {
      event.preventDefault();
      this.list.children[event.key === 'ArrowUp' ? index - 1 : index + 1]?.focus();
    } else if (event.key === ' ') {
      event.preventDefault();
      this.edit(() => { this.entries[index].checked = !this.entries[index].checked; }, index);
    }
  }

  // The row at `from` now stands at `to`; the rows between move by one. A check mark goes with its
  // row's text here: the user moves the row, mark and all.
  move(from, to) {
    if (to < 0 || to >= this.entries.length || from === to) return;
    this.edit(() => {
      const [row] = this.entries.splice(from, 1);
      this.entries.splice(to, 0, row);
    }, to);
  }

  remove(index) {
    this.edit(() => { this.entries.splice(index, 1); }, Math.min(index, this.entries.length - 2));
  }

  edit(change, focusAfter) {
    change();
    this.focused = focusAfter >= 0 ? focusAfter : null;
    this.onChange(this.entries);
  }
}
