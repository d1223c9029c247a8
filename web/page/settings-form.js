// The build settings as a form: one control per option of `spritel build --help`, drawn from the
// module's own table (names, kinds, values and help), so the page has no setting rules of its
// own. Values are the options' texts; the module reads them as the command line does.
import { addTexts, t, currentLanguage } from './i18n.js';

function items(option, texts) {
  return Object.fromEntries(texts.map((text, item) => [`build.item.${option}.${item}`, text]));
}

addTexts(
  {
    'build.setting.frame-type': 'Typ klatek',
    'build.setting.def-type': 'Formaty (typ pliku DEF)',
    'build.setting.creature-type': 'Typ stworzenia',
    'build.setting.shadow': 'Generuj Cień',
    'build.setting.border': 'Obramowanie (dla zaznacz. klatek)',
    'build.setting.size': 'Wymiary (szer.×wys.)',
    'build.setting.no-size': 'Własne wymiary każdej klatki',
    'build.setting.name-mask': 'Maska nazw klatek',
    'build.setting.palette-check': 'Stały kolor',
    'build.setting.offset-x': 'Położenie względem środka: X',
    'build.setting.offset-y': 'Położenie względem środka: Y',
    'build.help.frame-type': 'Rodzaj klatek: wybiera sposób kodowania i pasujący typ DEF',
    'build.help.def-type': 'Typ pliku DEF (zapisywany w jego nagłówku)',
    'build.help.creature-type': 'Typ stworzenia: skąd biorą się numery grup',
    'build.help.shadow': 'Dodaje klatkom cień',
    'build.help.border': 'Jasne obramowanie wokół klatek z zaznaczonym polem na liście',
    'build.help.size': 'Przycina lub powiększa każdą klatkę do wymiarów, np. 450x400; puste: bez zmiany',
    'build.help.no-size': 'Każda klatka zachowuje swoje wymiary',
    'build.help.name-mask': 'Maska nazw klatek: nazwa klatki w pliku DEF to maska i dwa znaki z nazwy pliku',
    'build.help.palette-check': 'Przed tworzeniem sprawdza, czy klatki mają paletę pierwszej klatki',
    'build.help.offset-x': 'Ręczne przesunięcie klatek w poziomie albo „auto”',
    'build.help.offset-y': 'Ręczne przesunięcie klatek w pionie albo „auto”',
    'build.unchosen': '(nie wybrano)',
    // The window's own item texts, by item number.
    ...items('def-type', ['$49 {Bohaterowie na Mapie}', '$48 {Nieznany)', '$47 (Budynki i przyciski)', '$46 {Nieznany)',
      '$45 {Tereny}', '$44 (Obiekty mapy)', '$43 (Obiekty mapy)', '$42 (Potwory)', '$41 {Obiekty mapy}', '$40 {Zaklęcia bitewne}']),
    ...items('frame-type', ['Przyciski, tła, potwory.', 'Drogi, cienie - Nieaktywne', 'Obiekty mapy', 'Tereny']),
    ...items('creature-type', ['Kapłań', '----------', 'Strzelec', 'Tytan', 'Duch', 'Zjawa', '----------', 'Golem', 'Diabeł',
      'Jednorożec', 'Zbrojny', '----------', 'Zielony Smok', '----------', 'Własny']),
    'build.item.creature-type.-1': 'bez numeracji stworzenia',
  },
  {
    'build.setting.frame-type': 'Frame type',
    'build.setting.def-type': 'DEF type',
    'build.setting.creature-type': 'Creature type',
    'build.setting.shadow': 'Generate shadows',
    'build.setting.border': 'Border (marked frames)',
    'build.setting.size': 'Canvas size (W×H)',
    'build.setting.no-size': 'Keep each frame\'s size',
    'build.setting.name-mask': 'Frame name mask',
    'build.setting.palette-check': 'Palette check',
    'build.setting.offset-x': 'Offset from the centre: X',
    'build.setting.offset-y': 'Offset from the centre: Y',
    'build.unchosen': '(none chosen)',
  });

// The English help is the command line's own; Polish has its own words, where the page has them.
function helpOf(option) {
  const key = `build.help.${option.name}`;
  return currentLanguage() === 'pl' && t(key) !== key ? t(key) : option.help;
}

export class SettingsForm {
  // `options`: the module's settingOptions(); `onChange(settings, changedOption)` after every edit.
  constructor(container, options, onChange) {
    this.container = container;
    this.options = options;
    this.onChange = onChange;
    this.values = {};
    this.draw();
  }

  // {option name: text or null} as openProject gives them.
  set(values) {
    this.values = { ...values };
    this.draw();
  }

  // What the module applies: every option with a text; a flag only when it is set.
  get() {
    const chosen = {};
    for (const option of this.options) {
      const value = this.values[option.name];
      if (value === null || value === undefined) continue;
      if (option.kind === 'value' && value === '' && option.name !== 'name-mask') continue;
      chosen[option.name] = value;
    }
    return chosen;
  }

  draw() {
    this.container.replaceChildren();
    for (const option of this.options) {
      const row = document.createElement('div');
      row.className = 'setting';
      const id = `setting-${option.name}`;
      const label = document.createElement('label');
      label.htmlFor = id;
      label.textContent = t(`build.setting.${option.name}`);
      const flag = document.createElement('code');
      flag.textContent = `--${option.name}`;
      const help = document.createElement('small');
      help.className = 'help';
      help.id = `${id}-help`;
      help.textContent = helpOf(option);
      const control = this.controlFor(option);
      control.id = id;
      control.dataset.option = option.name;
      control.setAttribute('aria-describedby', help.id);
      control.title = helpOf(option);
      if (option.kind === 'value') row.append(label, flag, control, help);
      else row.append(control, label, flag, help);
      this.container.append(row);
    }
  }

  controlFor(option) {
    const value = this.values[option.name];
    if (option.names.length > 0) {
      const select = document.createElement('select');
      if (value === null || value === undefined) select.add(new Option(t('build.unchosen'), ''));
      for (const name of option.names) {
        const key = `build.item.${option.name}.${name.item}`;
        const meaning = currentLanguage() === 'pl' && t(key) !== key ? t(key) : name.meaning;
        select.add(new Option(`${name.name}: ${meaning}`, name.name));
      }
      // A value given by number that has a name shows the name it stands for.
      const known = option.names.find((n) => n.name === value || String(n.item) === value);
      if (!known && value) select.add(new Option(value, value));
      select.value = known ? known.name : value ?? '';
      select.addEventListener('change', () => this.edit(option, select.value || null));
      return select;
    }
    const input = document.createElement('input');
    if (option.kind === 'value') {
      input.type = 'text';
      input.value = value ?? '';
      input.placeholder = option.valueName;
      input.addEventListener('change', () => this.edit(option, input.value));
    } else {
      input.type = 'checkbox';
      input.checked = option.kind === 'switch' ? value === 'true' : value === '';
      input.addEventListener('change', () =>
        this.edit(option, option.kind === 'switch' ? String(input.checked) : input.checked ? '' : null));
    }
    return input;
  }

  // The module applies the edited option last, so that it wins as the last option given would
  // (a frame type brings its DEF type, --size and --no-size replace each other), and answers with
  // the settings as it reads them, which set() then shows.
  edit(option, value) {
    this.values[option.name] = value;
    this.onChange(this.get(), option.name);
  }
}
