// (filled in by its own change)
export function init(section, page) { void section; void page; }
