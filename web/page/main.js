// Starts the page: the language, the tabs, the module's worker, and the two parts.
import { applyTexts, setLanguage, currentLanguage, t } from './i18n.js';
import { ModuleClient } from './module-client.js';
import * as buildPage from './build-page.js';
import * as viewerPage from './viewer-page.js';

const status = document.getElementById('status');
const languageSwitch = document.getElementById('language');
languageSwitch.value = currentLanguage();
languageSwitch.addEventListener('change', () => setLanguage(languageSwitch.value));
document.documentElement.lang = currentLanguage();

function showTab(name) {
  for (const button of document.querySelectorAll('#tabs button')) {
    const chosen = button.dataset.tab === name;
    button.setAttribute('aria-selected', String(chosen));
    document.getElementById(button.dataset.tab).hidden = !chosen;
  }
}
for (const button of document.querySelectorAll('#tabs button'))
  button.addEventListener('click', () => showTab(button.dataset.tab));

const client = new ModuleClient();
const page = { client, showTab, status: (text, isError = false) => { status.textContent = text; status.classList.toggle('error', isError); } };
buildPage.init(document.getElementById('build-page'), page);
viewerPage.init(document.getElementById('viewer-page'), page);
applyTexts();
showTab('build-page');

page.status(t('status.loading'));
client.call('version').then((answer) =>
  typeof answer === 'string' ? page.status(t('status.ready', answer)) : page.status(t('status.failed', answer.error), true));
// For the browser tests and the curious: the same worker the page uses.
window.spritelPage = page;
