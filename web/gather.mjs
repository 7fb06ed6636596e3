// Gathers the page's files into the site folder. Every file but the page itself is named with a
// hash of what it holds ("xterm.1a2b3c4d5e6f.mjs"), so that a server may let browsers keep it for
// good: a new build gives a changed file a new name. The page, and the page's script for the
// modules it imports, are rewritten to those names.
//
//   node gather.mjs SITE_FOLDER PAGE_FOLDER FILE...    (FILE: the other files, from anywhere)
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import process from 'node:process';

const [site, pageFolder, ...others] = process.argv.slice(2);
if (site === undefined || pageFolder === undefined) {
  console.error('usage: node gather.mjs SITE_FOLDER PAGE_FOLDER FILE...');
  process.exit(2);
}

// A name with the hash of the content before its last extension.
function hashedName(name, content) {
  const hash = crypto.createHash('sha256').update(content).digest('hex').slice(0, 12);
  const dot = name.lastIndexOf('.');
  return `${name.slice(0, dot)}.${hash}${name.slice(dot)}`;
}

// Replaces each whole quoted name in the text by its new name.
function renamed(text, names) {
  let result = text;
  for (const [name, newName] of names) {
    result = result.replaceAll(`"${name}"`, `"${newName}"`).replaceAll(`'./${name}'`, `'./${newName}'`);
  }
  return result;
}

fs.rmSync(site, { recursive: true, force: true });
fs.mkdirSync(site, { recursive: true });
const names = new Map();
const put = (name, content) => {
  const newName = hashedName(name, content);
  fs.writeFileSync(path.join(site, newName), content);
  names.set(name, newName);
};
// What the page's script imports first, then the script, then the page that names them all.
const pageFiles = fs.readdirSync(pageFolder).filter((name) => name !== 'index.html' && name !== 'page.js');
for (const file of [...others, ...pageFiles.map((name) => path.join(pageFolder, name))]) {
  put(path.basename(file), fs.readFileSync(file));
}
put('page.js', renamed(fs.readFileSync(path.join(pageFolder, 'page.js'), 'utf8'), names));
const page = renamed(fs.readFileSync(path.join(pageFolder, 'index.html'), 'utf8'), names);
for (const [name] of names) {
  if (page.includes(`"${name}"`)) throw new Error(`gather.mjs: index.html still names ${name}`);
}
fs.writeFileSync(path.join(site, 'index.html'), page);
