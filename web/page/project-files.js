// The user's files as the project sees them: [{name, file}], `name` the path inside what was
// given ("knight/walk01.bmp" for a file of a chosen or dropped folder, the file's name else).

export function filesOfInput(fileList) {
  return Array.from(fileList, (file) => ({ name: file.webkitRelativePath || file.name, file }));
}

function readEntries(reader) {
  return new Promise((resolve, reject) => reader.readEntries(resolve, reject));
}

async function filesOfEntry(entry, into) {
  if (entry.isFile) {
    const file = await new Promise((resolve, reject) => entry.file(resolve, reject));
    into.push({ name: entry.fullPath.replace(/^\/+/, ''), file });
  } else if (entry.isDirectory) {
    const reader = entry.createReader();
    // readEntries answers in batches until it answers none.
    for (let batch = await readEntries(reader); batch.length > 0; batch = await readEntries(reader))
      for (const child of batch) await filesOfEntry(child, into);
  }
}

// Files and folders dropped on the page, folders with everything inside them.
export async function filesOfDrop(dataTransfer) {
  const entries = Array.from(dataTransfer.items ?? [], (item) => item.webkitGetAsEntry?.()).filter(Boolean);
  if (entries.length === 0) return filesOfInput(dataTransfer.files);
  const files = [];
  for (const entry of entries) await filesOfEntry(entry, files);
  return files;
}
