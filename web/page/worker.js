// Runs the module's calls off the page's thread, one at a time, so that a long build never
// freezes the page. Messages in: {id, call, args}; out: {id, progress} while a call runs (for
// calls whose first argument is an options object, which gets a progress(done, total) function),
// then {id, result}. {keep: packed files} hands over files that later calls may ask for. An
// options object's files come packed (module-client.js, unpackFiles). A failed start answers
// every call with {ok: false, error}.
importScripts('spritel.js');

const loading = createSpritel();

function transferablesOf(value, into = []) {
  if (value instanceof Uint8Array) into.push(value.buffer);
  else if (value && typeof value === 'object') for (const part of Object.values(value)) transferablesOf(part, into);
  return into;
}

// The files module-client.js keepFiles() handed over, for calls that ask for them.
let keptFiles = {};

// {packedFiles: {names, ends, bytes}} (one buffer, handed over at no cost however many files it
// holds) becomes files: {name: Uint8Array}, each a view of its part of the buffer.
function unpacked({ names, ends, bytes }) {
  const files = {};
  names.forEach((name, i) => { files[name] = bytes.subarray(i === 0 ? 0 : ends[i - 1], ends[i]); });
  return files;
}

// An options object's files as the module takes them: {name: Uint8Array}, the kept ones first
// when it asks for them ({keptFiles: true}), its own (packed) over them.
function unpackFiles(options) {
  if (!options || typeof options !== 'object' || options instanceof Uint8Array) return;
  if (options.packedFiles) options.files = unpacked(options.packedFiles);
  if (options.keptFiles) options.files = { ...keptFiles, ...options.files };
  delete options.packedFiles;
  delete options.keptFiles;
}

self.onmessage = async ({ data: { id, call, args, keep } }) => {
  if (keep) {
    keptFiles = unpacked(keep);
    return;
  }
  let result;
  try {
    const spritel = await loading;
    unpackFiles(args[0]);
    if (args[0] && typeof args[0] === 'object' && !(args[0] instanceof Uint8Array))
      args[0].progress = (done, total) => self.postMessage({ id, progress: { done, total } });
    result = spritel[call](...args);
  } catch (error) {
    result = { ok: false, error: String(error?.message ?? error) };
  }
  self.postMessage({ id, result }, transferablesOf(result));
};
