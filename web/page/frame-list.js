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
    this.list.setAttribute('aria-label', t('build.list.label'));
    container.append(this.list);
  }

  // entries: [{text, checked, separator}]; groups: the number shown at each separator, in order.
  show(entries, groups, missing = []) {
    this.entries = entries;
    this.groups = groups;
    this.missing = new Set(missing);
    this.draw();
  }

  draw() {
    const focusedIndex = this.focused;
    const hadFocus = this.list.contains(document.activeElement);
    this.list.replaceChildren();
    this.list.setAttribute('aria-label', t('build.list.label'));
    if (this.entries.length === 0) {
      const empty = document.createElement('li');
      empty.className = 'empty';
      empty.textContent = t('build.list.empty');
      this.list.append(empty);
      return;
    }
    let group = 0;
    this.entries.forEach((entry, index) => {
      const row = document.createElement('li');
      row.className = entry.separator ? 'row separator' : 'row';
      row.tabIndex = 0;
      row.draggable = true;
      row.dataset.index = String(index);
      const position = document.createElement('span');
      position.className = 'position';
      position.textContent = String(index + 1);
      const check = document.createElement('input');
      check.type = 'checkbox';
      check.checked = entry.checked;
      check.title = t('build.list.check');
      check.setAttribute('aria-label', `${t('build.list.check')} ${index + 1}`);
      check.addEventListener('change', () => this.edit(() => { entry.checked = check.checked; }, index));
      const text = document.createElement('span');
      text.className = 'text';
      if (entry.separator) {
        const number = this.groups[group++];
        text.textContent = number === undefined ? t('build.list.groupUnknown') : t('build.list.group', number);
      } else {
        text.textContent = entry.text;
        if (this.missing.has(entry.text)) {
          row.classList.add('missing');
          row.title = `${t('build.list.missing')}: ${entry.text}`;
        }
      }
      const up = this.button('↑', 'build.list.up', () => this.move(index, index - 1));
      const down = this.button('↓', 'build.list.down', () => this.move(index, index + 1));
      const remove = this.button('✕', 'build.list.remove', () => this.remove(index));
      row.append(position, check, text, up, down, remove);
      row.addEventListener('focus', () => { this.focused = index; });
      row.addEventListener('keydown', (event) => this.key(event, index));
      this.dragHandlers(row, index);
      this.list.append(row);
    });
    if (focusedIndex !== null && focusedIndex < this.entries.length && hadFocus)
      this.list.children[focusedIndex].focus();
  }

  button(symbol, key, action) {
    const button = document.createElement('button');
    button.type = 'button';
    button.textContent = symbol;
    button.title = t(key);
    button.setAttribute('aria-label', t(key));
    button.addEventListener('click', (event) => { event.stopPropagation(); action(); });
    return button;
  }

  key(event, index) {
    if (event.target !== event.currentTarget) return;
    if (event.altKey && (event.key === 'ArrowUp' || event.key === 'ArrowDown')) {
      event.preventDefault();
      this.move(index, event.key === 'ArrowUp' ? index - 1 : index + 1);
    } else if (event.key === 'Delete') {
      event.preventDefault();
      this.remove(index);
    } else if (event.key === 'ArrowUp' || event.key === 'ArrowDown') {
      event.preventDefault();
      const next = this.list.children[event.key === 'ArrowUp' ? index - 1 : index + 1];
      next?.focus();
    } else if (event.key === ' ') {
      event.preventDefault();
      this.edit(() => { this.entries[index].checked = !this.entries[index].checked; }, index);
    }
  }

  dragHandlers(row, index) {
    row.addEventListener('dragstart', (event) => {
      event.dataTransfer.setData('application/x-spritel-row', String(index));
      event.dataTransfer.effectAllowed = 'move';
      row.classList.add('dragged');
    });
    row.addEventListener('dragend', () => row.classList.remove('dragged'));
    row.addEventListener('dragover', (event) => {
      if (!event.dataTransfer.types.includes('application/x-spritel-row')) return;
      event.preventDefault();
      row.classList.add('drop-target');
    });
    row.addEventListener('dragleave', () => row.classList.remove('drop-target'));
    row.addEventListener('drop', (event) => {
      const from = event.dataTransfer.getData('application/x-spritel-row');
      if (from === '') return;
      event.preventDefault();
      event.stopPropagation();
      this.move(Number(from), index);
    });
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
