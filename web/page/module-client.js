// The page's side of worker.js: call(name, args) answers with the module's result. cancel()
// stops the worker in the middle of whatever it runs (the module cannot be interrupted from
// outside) and starts a fresh one; the calls it was running answer {ok: false, cancelled: true}.

// {name: Uint8Array} packed into one new buffer (worker.js unpacks it): thousands of frames cost
// the page one copy and no cloning.
function packFiles(files) {
  const names = Object.keys(files);
  const ends = [];
  let size = 0;
  for (const name of names) ends.push(size += files[name].length);
  const bytes = new Uint8Array(size);
  names.forEach((name, i) => bytes.set(files[name], i === 0 ? 0 : ends[i - 1]));
  return { names, ends, bytes };
}

// The arguments as they go to the worker, and the buffers handed over (transferred) with them
// rather than cloned, which takes postMessage several times longer for tens of megabytes: an
// options object's `files` packed, any other Uint8Array copied. The caller's own arrays stay
// as they were.
function handOver(args) {
  const transfer = [];
  const handed = args.map((arg) => {
    if (arg instanceof Uint8Array) {
      const copy = arg.slice();
      transfer.push(copy.buffer);
      return copy;
    }
    if (arg?.files && typeof arg === 'object' && Object.keys(arg.files).length > 0) {
      const { files, ...rest } = arg;
      const packedFiles = packFiles(files);
      transfer.push(packedFiles.bytes.buffer);
      return { ...rest, packedFiles };
    }
    return arg;
  });
  return { handed, transfer };
}

export class ModuleClient {
  constructor(url = 'worker.js') {
    this.url = url;
    this.pending = new Map();
    this.nextId = 1;
    this.start();
  }

  start() {
    this.worker = new Worker(this.url);
    if (this.kept) this.handKeptFiles();
    this.worker.onmessage = ({ data }) => {
      const waiting = this.pending.get(data.id);
      if (!waiting) return;
      if (data.progress) {
        waiting.onProgress?.(data.progress.done, data.progress.total);
        return;
      }
      this.pending.delete(data.id);
      waiting.resolve(data.result);
    };
    this.worker.onerror = (event) => {
      event.preventDefault();
      this.finishAll({ ok: false, error: event.message || 'the module stopped' });
    };
  }

  call(name, args = [], { onProgress } = {}) {
    const id = this.nextId++;
    const { handed, transfer } = handOver(args);
    return new Promise((resolve) => {
      this.pending.set(id, { resolve, onProgress });
      this.worker.postMessage({ id, call: name, args: handed }, transfer);
    });
  }

  // Files every later call may use (a project's frames), handed to the worker once rather than
  // with each call: a call whose options say {keptFiles: true} sees them beside its own files.
  // A fresh worker (after cancel) gets them again.
  keepFiles(files) {
    this.kept = files;
    this.handKeptFiles();
  }

  handKeptFiles() {
    const packed = packFiles(this.kept);
    this.worker.postMessage({ keep: packed }, [packed.bytes.buffer]);
  }

  get busy() { return this.pending.size > 0; }

  cancel() {
    this.worker.terminate();
    this.finishAll({ ok: false, cancelled: true });
    this.start();
  }

  finishAll(result) {
    for (const waiting of this.pending.values()) waiting.resolve(result);
    this.pending.clear();
  }
}
