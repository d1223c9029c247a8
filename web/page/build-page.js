// The build part of the page: a project from the user's files (a DefList with its frames, or
// frames alone), its frame list and settings, the check, and the build in the module's worker
// with progress, cancel and the DEF to download. The project lives in the module's terms: the
// module opens it, numbers its groups, writes its DefList and builds that DefList.
import { t, applyTexts, onLanguageChange } from './i18n.js';
import './build-texts.js';
import { FrameList } from './frame-list.js';
import { SettingsForm } from './settings-form.js';
import { filesOfDrop, filesOfInput } from './project-files.js';
import { openDef } from './viewer-page.js';
import { offerDownload } from './downloads.js';

const markup = `
<div class="build-columns">
  <div class="build-left">
    <fieldset class="project-files">
      <legend data-text="build.files.title"></legend>
      <div class="file-buttons">
        <label class="file-button"><input type="file" multiple id="build-files"><span data-text="build.files.pick"></span></label>
        <label class="file-button"><input type="file" webkitdirectory multiple id="build-folder"><span data-text="build.files.folder"></span></label>
      </div>
      <p class="drop-hint" data-text="build.files.drop"></p>
    </fieldset>
    <fieldset class="build-options">
      <legend data-text="build.options.title"></legend>
      <label class="def-path"><span data-text="build.defPath"></span> <input type="text" id="build-def-path"></label>
      <label><input type="checkbox" data-build="quantize"> <span data-text="build.option.quantize"></span> <code>--quantize</code></label>
      <label><input type="checkbox" data-build="dither"> <span data-text="build.option.dither"></span> <code>--dither</code></label>
      <label><input type="checkbox" data-build="shadowFromAlpha"> <span data-text="build.option.shadow-from-alpha"></span> <code>--shadow-from-alpha</code></label>
      <label><input type="checkbox" data-build="shareFrames"> <span data-text="build.option.share-frames"></span> <code>--share-frames</code></label>
      <label><span data-text="build.option.check"></span> <code>--check</code> <input type="text" id="build-checked" placeholder="1,3-4"></label>
      <div class="actions">
        <button type="button" class="build" data-text="build.build"></button>
        <button type="button" class="cancel" data-text="build.cancel" hidden></button>
        <button type="button" class="check" data-text="build.check"></button>
        <button type="button" class="save-list" data-text="build.saveList"></button>
      </div>
      <progress class="build-progress" max="1" value="0" hidden></progress>
      <p class="progress-text" aria-live="polite"></p>
      <div class="question" hidden>
        <p data-text="build.paletteQuestion"></p>
        <button type="button" class="anyway" data-text="build.anyway"></button>
        <button type="button" class="dont" data-text="build.dontBuild"></button>
      </div>
      <div class="result" aria-live="polite"></div>
    </fieldset>
    <fieldset>
      <legend data-text="build.settings.title"></legend>
      <div class="settings"></div>
    </fieldset>
  </div>
  <div class="build-right">
    <div class="list-tools">
      <h2 data-text="build.list.title"></h2>
      <button type="button" class="add-separator" data-text="build.list.separator"></button>
      <button type="button" class="new-list" data-text="build.list.new"></button>
    </div>
    <div class="list-box"></div>
  </div>
</div>`;

const encoder = new TextEncoder();

// "1 group", "5 groups": a text with one form, or "one|more" forms.
function counted(key, n) {
  const forms = t(key, n).split('|');
  return forms[n === 1 || forms.length === 1 ? 0 : 1];
}

export function init(section, page) {
  section.innerHTML = markup;
  applyTexts(section);
  const $ = (selector) => section.querySelector(selector);
  const result = $('.result');
  const progress = $('.build-progress');
  const progressText = $('.progress-text');
  let defUrl = null;

  // The project: every file given (name -> bytes), the DefList's name and bytes as given, and
  // the entries, group numbers and settings the module read; `edited` once the user changed it.
  const project = { list: '', original: null, edited: false, entries: [], groupNumbers: [],
    settings: {}, defPath: '', missing: [], text: '', ready: Promise.resolve(true) };

  const frameList = new FrameList($('.list-box'), () => changed());
  let settingsForm = null;
  page.client.call('settingOptions').then((options) => {
    settingsForm = new SettingsForm($('.settings'), options, (settings, option) => changed({ settings, option }));
  });

  // After every edit: the module writes the DefList and numbers the groups; the form shows the
  // settings as it read them.
  // `project.ready` settles once the module has answered for the last edit, so that a build
  // started right after one builds what the user sees.
  function changed({ settings = settingsForm?.get() ?? project.settings, option } = {}) {
    project.edited = true;
    project.settings = settings;
    project.ready = project.ready.then(() => refresh(option));
    return project.ready;
  }

  async function refresh(option) {
    const answer = await page.client.call('projectText', [{ entries: project.entries, groupNumbers: project.groupNumbers,
      settings: project.settings, changed: option, defPath: project.defPath }]);
    if (!answer.ok) {
      page.status(answer.error, true);
      return false;
    }
    project.text = answer.text;
    project.settings = answer.settings;
    settingsForm?.set(answer.settings);
    frameList.show(project.entries, answer.groups, project.missing);
    return true;
  }

  async function open(files) {
    if (files.length === 0) return;
    clearResult();
    const bytes = {};
    for (const { name, file } of files) bytes[name] = new Uint8Array(await file.arrayBuffer());
    // The frames go to the worker once; calls then hand over only the DefList.
    page.client.keepFiles(bytes);
    const answer = await page.client.call('openProject', [{ keptFiles: true }]);
    if (!answer.ok) {
      page.status(t('build.openFailed', answer.error), true);
      return;
    }
    Object.assign(project, { list: answer.list, original: answer.list ? bytes[answer.list] : null,
      edited: false, entries: answer.entries, groupNumbers: answer.groupNumbers, settings: answer.settings,
      defPath: answer.defPath, missing: answer.missing });
    $('#build-def-path').value = answer.defPath;
    project.ready = refresh();
    await project.ready;
    project.edited = false;
    const messages = [answer.list ? t('build.opened', answer.list, answer.entries.length) : t('build.openedFrames', files.length)];
    if (answer.otherLists.length > 0) messages.push(t('build.otherLists', answer.otherLists.join(', ')));
    messages.push(...answer.notes);
    if (answer.missing.length > 0) {
      page.status(t('build.missingFrames', answer.missing.join(', ')), true);
      showLines(messages, 'warning');
    } else {
      page.status(messages.join(' '));
    }
  }

  // The DefList the module builds: as given while the user changed nothing, else as the module
  // writes the page's project; beside the frames the worker keeps.
  function projectFiles() {
    const list = project.list || 'project.h3l';
    const text = project.original && !project.edited ? project.original : encoder.encode(project.text);
    return { list, files: { [list]: text }, keptFiles: true };
  }

  function defName() {
    const path = $('#build-def-path').value || project.defPath || 'frames.def';
    return path.split(/[\\/]/).pop();
  }

  function clearResult() {
    result.replaceChildren();
    $('.question').hidden = true;
    if (defUrl) URL.revokeObjectURL(defUrl);
    defUrl = null;
  }

  function showLines(lines, className, heading) {
    if (heading) {
      const title = document.createElement('h3');
      title.textContent = heading;
      result.append(title);
    }
    const list = document.createElement('ul');
    list.className = className;
    for (const line of lines) {
      const item = document.createElement('li');
      item.textContent = line;
      list.append(item);
    }
    result.append(list);
  }

  function buildOptions() {
    const options = {};
    for (const box of section.querySelectorAll('[data-build]')) options[box.dataset.build] = box.checked;
    const checked = $('#build-checked').value.trim();
    if (checked) options.checked = checked;
    return options;
  }

  // The project's files for a build or a check, with the last result cleared; null (and the
  // reason said) when there is no project, or the list could not be written.
  async function projectForCall() {
    if (project.entries.length === 0) {
      page.status(t('build.noProject'), true);
      return null;
    }
    clearResult();
    return (await project.ready) ? projectFiles() : null;
  }

  async function build(yes = false) {
    const started = await projectForCall();
    if (!started) return;
    progress.hidden = false;
    progress.value = 0;
    progressText.textContent = t('build.building');
    $('.build').disabled = true;
    $('.cancel').hidden = false;
    page.status(t('build.building'));
    // The worker reports every entry; the bar follows once per frame the browser draws.
    let shown = null;
    let running = true;
    const answer = await page.client.call('build', [{ ...started, ...buildOptions(), yes }], {
      onProgress: (done, total) => {
        if (shown === null) requestAnimationFrame(() => {
          if (!running) return;
          progress.max = shown.total;
          progress.value = shown.done;
          progressText.textContent = t('build.progress', Math.min(shown.done + 1, shown.total), shown.total);
          shown = null;
        });
        shown = { done, total };
      },
    });
    running = false;
    progress.hidden = true;
    progressText.textContent = '';
    $('.build').disabled = false;
    $('.cancel').hidden = true;
    if (answer.cancelled) {
      page.status(t('build.cancelled'));
      return;
    }
    if (!answer.ok) {
      if (answer.warnings?.length) showLines(answer.warnings, 'warning', t('build.warnings'));
      if (answer.paletteStop) {
        $('.question').hidden = false;
        page.status(t('build.paletteQuestion'));
        $('.anyway').focus();
        return;
      }
      page.status(t('build.failed', answer.error), true);
      return;
    }
    const name = defName();
    defUrl = URL.createObjectURL(new Blob([answer.def], { type: 'application/octet-stream' }));
    const link = document.createElement('a');
    link.className = 'download-def';
    link.href = defUrl;
    link.download = name;
    link.textContent = t('build.downloadDef', name);
    const summary = document.createElement('p');
    summary.className = 'summary';
    summary.textContent = t('build.built', name, counted('build.count.groups', answer.groups),
      counted('build.count.frames', answer.frames), counted('build.count.bytes', answer.size));
    const view = document.createElement('button');
    view.type = 'button';
    view.className = 'view-def';
    view.textContent = t('build.viewDef');
    view.addEventListener('click', () => openDef(answer.def, name));
    result.append(summary, link, ' ', view);
    if (answer.paletteReport) showLines([answer.paletteReport], 'report');
    if (answer.warnings.length > 0) showLines(answer.warnings, 'warning', t('build.warnings'));
    page.status(summary.textContent);
  }

  async function check() {
    const started = await projectForCall();
    if (!started) return;
    const answer = await page.client.call('check', [{ ...started, checked: buildOptions().checked }]);
    if (answer.findings.length === 0) {
      showLines([t('build.noFindings')], 'findings', t('build.findings'));
      return;
    }
    // As `spritel check` prints them: severity, the DefList and its line, the message.
    showLines(answer.findings.map((f) => `${t(`build.${f.severity}`)}: ${started.list}: `
      + `${f.line > 0 ? `${t('build.line', f.line)}: ` : ''}${f.message}`), 'findings', t('build.findings'));
  }

  $('#build-files').addEventListener('change', async (event) => { await open(filesOfInput(event.target.files)); event.target.value = ''; });
  $('#build-folder').addEventListener('change', async (event) => { await open(filesOfInput(event.target.files)); event.target.value = ''; });
  section.addEventListener('dragover', (event) => {
    if (event.dataTransfer.types.includes('Files')) {
      event.preventDefault();
      section.classList.add('dropping');
    }
  });
  section.addEventListener('dragleave', () => section.classList.remove('dropping'));
  section.addEventListener('drop', async (event) => {
    if (!event.dataTransfer.types.includes('Files')) return;
    event.preventDefault();
    section.classList.remove('dropping');
    await open(await filesOfDrop(event.dataTransfer));
  });
  $('.build').addEventListener('click', () => build());
  $('.cancel').addEventListener('click', () => page.client.cancel());
  $('.anyway').addEventListener('click', () => build(true));
  $('.dont').addEventListener('click', () => { $('.question').hidden = true; page.status(t('build.cancelled')); });
  $('.check').addEventListener('click', () => check());
  $('.save-list').addEventListener('click', async () => {
    if (!(await project.ready)) return;
    const { list, files } = projectFiles();
    offerDownload(files[list], list.split('/').pop());
  });
  $('#build-def-path').addEventListener('change', (event) => { project.defPath = event.target.value; changed(); });
  $('.add-separator').addEventListener('click', () => {
    project.entries.push({ text: '', checked: false, separator: true });
    changed();
  });
  $('.new-list').addEventListener('click', () => {
    if (project.entries.length === 0 || !window.confirm(t('build.list.newQuestion'))) return;
    project.entries.splice(0);
    project.groupNumbers = project.groupNumbers.map(() => 0);
    changed();
  });
  frameList.onChange = (entries) => { project.entries = entries; changed(); };
  onLanguageChange(() => { frameList.relabel(); settingsForm?.draw(); });
}
