// The page's side of worker.js: call(name, args) answers with the module's result. cancel()
// stops the worker in the middle of whatever it runs (the module cannot be interrupted from
// outside) and starts a fresh one; the calls it was running answer {ok: false, cancelled: true}.
// `value` with every Uint8Array in it replaced by a copy whose buffer goes into `transfer`:
// handing over copies is several times faster than letting postMessage clone tens of megabytes
// of frames, and the caller's own arrays stay as they were.
function copiesToHandOver(value, transfer) {
  if (value instanceof Uint8Array) {
    const copy = value.slice();
    transfer.push(copy.buffer);
    return copy;
  }
  if (Array.isArray(value)) return value.map((part) => copiesToHandOver(part, transfer));
  if (value && typeof value === 'object' && Object.getPrototypeOf(value) === Object.prototype)
    return Object.fromEntries(Object.entries(value).map(([key, part]) => [key, copiesToHandOver(part, transfer)]));
  return value;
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
    const transfer = [];
    const handed = copiesToHandOver(args, transfer);
    return new Promise((resolve) => {
      this.pending.set(id, { resolve, onProgress });
      this.worker.postMessage({ id, call: name, args: handed }, transfer);
    });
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
