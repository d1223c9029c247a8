// The viewer's player: a group's frames on a <canvas>, one at a time, played at a speed or
// stepped by hand. The canvas holds the frame pixel for pixel (1x); zoom makes the element
// larger with sharp pixels, and the background shows through the transparent pixels. The
// frames come ready drawn from the module ({width, height, pixels: RGBA}).

export const ZOOMS = [1, 2, 3, 4];
export const BACKGROUNDS = ['checkerboard', 'black', 'white', 'magenta'];

export class FramePlayer {
  // `onChange()` is called whenever the frame shown or the playing state changes.
  constructor(canvas, onChange = () => {}) {
    this.canvas = canvas;
    this.context = canvas.getContext('2d');
    this.onChange = onChange;
    this.frames = [];
    this.index = -1;
    this.fps = 10;
    this.timer = null;
    this.setZoom(2);
    this.setBackground('checkerboard');
  }

  get playing() { return this.timer !== null; }
  get count() { return this.frames.length; }

  // A new group's frames, shown from `index`; playing goes on when it was on and there is more
  // than one frame.
  setFrames(frames, index = 0) {
    this.frames = frames;
    this.show(frames.length ? Math.min(index, frames.length - 1) : -1);
    if (this.playing) this.restart();
  }

  show(index) {
    this.index = index;
    const frame = this.frames[index];
    if (!frame) {
      this.canvas.width = 0;
      this.canvas.height = 0;
    } else {
      if (this.canvas.width !== frame.width) this.canvas.width = frame.width;
      if (this.canvas.height !== frame.height) this.canvas.height = frame.height;
      const pixels = new Uint8ClampedArray(frame.pixels.buffer, frame.pixels.byteOffset, frame.pixels.byteLength);
      this.context.putImageData(new ImageData(pixels, frame.width, frame.height), 0, 0);
    }
    this.resize();
    this.onChange();
  }

  next() { if (this.count) this.show((this.index + 1) % this.count); }
  previous() { if (this.count) this.show((this.index + this.count - 1) % this.count); }
  first() { if (this.count) this.show(0); }
  last() { if (this.count) this.show(this.count - 1); }

  setPlaying(on) {
    clearInterval(this.timer);
    this.timer = on && this.count > 1 ? setInterval(() => this.next(), 1000 / this.fps) : null;
    this.onChange();
  }

  restart() { this.setPlaying(this.count > 1); }

  setSpeed(fps) {
    this.fps = fps;
    if (this.playing) this.restart();
  }

  setZoom(zoom) {
    this.zoom = ZOOMS.includes(zoom) ? zoom : 1;
    this.resize();
  }

  setBackground(background) {
    this.background = BACKGROUNDS.includes(background) ? background : BACKGROUNDS[0];
    this.canvas.dataset.background = this.background;
  }

  resize() {
    this.canvas.style.width = `${this.canvas.width * this.zoom}px`;
    this.canvas.style.height = `${this.canvas.height * this.zoom}px`;
  }
}
