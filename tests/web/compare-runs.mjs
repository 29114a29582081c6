// Compares two outputs of the same scenario run, the native one and the browser build's.
// Text must be the same byte for byte, with one allowance: a number may differ in its last digits
// when the two values differ (the float sine, cosine and arc functions of the browser's C library
// round differently from glibc's in the last bit, and an angle summed over many frames shows it).
// Two texts of one value must be the same text: a number printed differently is a fault.
// Usage: node compare-runs.mjs NATIVE_FILE OTHER_FILE; exit 0 when they agree, else 1 with the lines.
import { readFileSync } from 'node:fs';

const number = /-?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?/g;
// Relative drift allowed; float has 24 bits (about 6e-8), so this is some hundred ulps of summing.
const tolerance = 1e-5;

function split(line) {
  const words = [];
  const numbers = [];
  let last = 0;
  for (const m of line.matchAll(number)) {
    words.push(line.slice(last, m.index));
    numbers.push(m[0]);
    last = m.index + m[0].length;
  }
  words.push(line.slice(last));
  return { words, numbers };
}

function close(a, b) {
  const x = Number(a);
  const y = Number(b);
  if (x === y) return false;  // the same value printed two ways
  return Math.abs(x - y) <= tolerance * Math.max(1, Math.abs(x), Math.abs(y));
}

export function compare(nativeText, otherText) {
  const a = nativeText.split('\n');
  const b = otherText.split('\n');
  const faults = [];
  let drifted = 0;
  if (a.length !== b.length) faults.push(`line count ${a.length} vs ${b.length}`);
  for (let i = 0; i < Math.min(a.length, b.length) && faults.length < 20; ++i) {
    if (a[i] === b[i]) continue;
    const x = split(a[i]);
    const y = split(b[i]);
    let ok = x.words.length === y.words.length && x.words.every((w, k) => w === y.words[k]);
    for (let k = 0; ok && k < x.numbers.length; ++k) {
      if (x.numbers[k] === y.numbers[k]) continue;
      if (close(x.numbers[k], y.numbers[k])) drifted++;
      else ok = false;
    }
    if (!ok) faults.push(`line ${i + 1}:\n  native: ${a[i]}\n  other:  ${b[i]}`);
  }
  return { faults, drifted };
}

if (process.argv[1] && process.argv[1].endsWith('compare-runs.mjs')) {
  const [nativeFile, otherFile] = process.argv.slice(2);
  const { faults, drifted } = compare(readFileSync(nativeFile, 'utf8'), readFileSync(otherFile, 'utf8'));
  for (const f of faults) console.log(f);
  if (drifted && !faults.length) console.log(`${drifted} numbers differ in their last digits`);
  process.exit(faults.length ? 1 : 0);
}
