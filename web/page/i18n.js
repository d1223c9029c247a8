// The page's texts in Polish and English. Each part of the page adds its own texts; elements
// name theirs with data-text (content), data-title (tooltip) or data-placeholder. The browser's
// language picks at first, the switch in the header changes it and the choice is kept.
const texts = { pl: {}, en: {} };
const listeners = [];
const stored = 'spritel-language';

function firstLanguage() {
  const kept = localStorage.getItem(stored);
  if (kept === 'pl' || kept === 'en') return kept;
  const wanted = navigator.languages?.length ? navigator.languages : [navigator.language];
  return wanted.some((tag) => /^pl\b/i.test(tag ?? '')) ? 'pl' : 'en';
}

let language = firstLanguage();

export function addTexts(polish, english) {
  Object.assign(texts.pl, polish);
  Object.assign(texts.en, english);
}

// The text of `key`, with {0}, {1} ... replaced by `values`.
export function t(key, ...values) {
  const text = texts[language][key] ?? texts.en[key] ?? key;
  return text.replace(/\{(\d+)\}/g, (whole, n) => (values[n] === undefined ? whole : String(values[n])));
}

export function currentLanguage() { return language; }

export function applyTexts(root = document) {
  for (const element of root.querySelectorAll('[data-text]')) element.textContent = t(element.dataset.text);
  for (const element of root.querySelectorAll('[data-title]')) element.title = t(element.dataset.title);
  for (const element of root.querySelectorAll('[data-placeholder]')) element.placeholder = t(element.dataset.placeholder);
}

export function setLanguage(chosen) {
  if (chosen !== 'pl' && chosen !== 'en') return;
  language = chosen;
  localStorage.setItem(stored, chosen);
  document.documentElement.lang = chosen;
  applyTexts();
  for (const listener of listeners) listener(chosen);
}

// For what a part draws itself (lists, reports): called after every change of language.
export function onLanguageChange(listener) { listeners.push(listener); }

addTexts(
  {
    'tab.build': 'Zbuduj DEF',
    'tab.viewer': 'Otwórz DEF',
    language: 'Język',
    privacy: 'Wszystko dzieje się w tej przeglądarce: żaden plik nie opuszcza komputera.',
    'status.loading': 'Wczytywanie modułu…',
    'status.ready': 'Spritel {0} jest gotowy.',
    'status.failed': 'Nie udało się wczytać modułu: {0}',
  },
  {
    'tab.build': 'Build a DEF',
    'tab.viewer': 'Open a DEF',
    language: 'Language',
    privacy: 'Everything happens in this browser: no file leaves the computer.',
    'status.loading': 'Loading the module…',
    'status.ready': 'Spritel {0} is ready.',
    'status.failed': 'The module failed to load: {0}',
  });
