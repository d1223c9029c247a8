// The page's side of worker.js: call(name, args) answers with the module's result. cancel()
// stops the worker in the middle of whatever it runs (the module cannot be interrupted from
// outside) and starts a fresh one; the calls it was running answer {ok: false, cancelled: true}.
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

  // `transfer`: buffers handed to the worker rather than copied.
  call(name, args = [], { onProgress, transfer = [] } = {}) {
    const id = this.nextId++;
    return new Promise((resolve) => {
      this.pending.set(id, { resolve, onProgress });
      this.worker.postMessage({ id, call: name, args }, transfer);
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
